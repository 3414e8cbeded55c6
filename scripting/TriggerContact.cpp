// Contact kinds: they compare the other object's name (exactly) and, for the sided kinds, pivots.
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Register.h"
#include "scripting/Triggers.h"

using namespace eng;

namespace {
// Turns physics contacts into firings and passes the other object's transform to Fire. Solid
// contacts arrive as a Collision2D and overlaps as a Collider2D, which OtherOf reduces to its
// GameObject, or to null for a null collider. Both then go through a name comparison and, in the
// sided kinds, a position or normal test. Only the counting kind keeps state from one contact to
// the next.
GameObject* OtherOf(Collider2D* c) { return c ? c->gameObject() : nullptr; }
// False for a null object, so callers may use its transform once this returns true. Either name is
// enough.
bool Named(const GameObject* go, const std::string& a, const std::string& b) {
    return go && (go->name() == a || go->name() == b);
}
// Builds "kind: other", plus " -> extra" when extra is not empty; a null object shows as "?". Kind
// "TriggerCollision", other "Unit" and extra "Door" give "TriggerCollision: Unit -> Door".
void Diag(std::string_view kind, const GameObject* other, std::string_view extra = {}) {
    std::string line(kind);
    line += ": ";
    line += other ? other->name() : std::string("?");
    if (!extra.empty()) {
        line += " -> ";
        line += extra;
    }
    Log::Error(line, false);
}
}  // namespace

void TriggerCollision::OnCollisionEnter2D(const Collision2D& c) {
    // Logged before the name test, so contacts that do not fire show up too.
    Diag("TriggerCollision", c.gameObject, name());
    if (Named(c.gameObject, targetName, targetName2)) Fire(c.gameObject->transform());
}

void TriggerCollision::OnTriggerEnter2D(Collider2D* other) {
    GameObject* go = OtherOf(other);
    if (Named(go, targetName, targetName2)) Fire(go->transform());
}

void TriggerCollisionExit::OnCollisionExit2D(const Collision2D& c) {
    Log::Info("TriggerCollisionExit: " + (c.gameObject ? c.gameObject->name() : std::string("?")));
    if (Named(c.gameObject, targetName, targetName2)) Fire(c.gameObject->transform());
}

void TriggerCollisionExit::OnTriggerExit2D(Collider2D* other) {
    GameObject* go = OtherOf(other);
    Log::Info("TriggerCollisionExit: " + (go ? go->name() : std::string("?")));
    if (Named(go, targetName, targetName2)) Fire(go->transform());
}

void TriggerCollisionCount::InitTrigger() {
    TriggerBase::InitTrigger();
    // Each initialisation restarts the count, whatever the registered field held before.
    curCount = 0;
}

void TriggerCollisionCount::Count(GameObject* other) {
    Diag("TriggerCollisionCount", other);
    if (!Named(other, targetName, targetName2)) return;
    ++curCount;
    // The test is >=, so firing goes on past the threshold: with needCount 3, matching contacts 1
    // and 2 only count, while 3, 4 and 5 each call Fire. With needCount 0 the first one already
    // does.
    if (curCount >= needCount) Fire(other->transform());
}

void TriggerCollisionCount::OnCollisionEnter2D(const Collision2D& c) { Count(c.gameObject); }
// Overlaps and solid contacts add to the same count.
void TriggerCollisionCount::OnTriggerEnter2D(Collider2D* other) { Count(OtherOf(other)); }

void TriggerCollisionTop::Test(GameObject* other) {
    if (!other || other->name() != targetName) return;
    // Compares the two pivots, not the touching points; equal heights do not fire.
    if (other->transform()->position().y > transform()->position().y) Fire(other->transform());
}

void TriggerCollisionTop::OnCollisionEnter2D(const Collision2D& c) { Test(c.gameObject); }
void TriggerCollisionTop::OnTriggerEnter2D(Collider2D* other) { Test(OtherOf(other)); }

void TriggerCollisionBottom::OnCollisionEnter2D(const Collision2D& c) {
    Diag("TriggerCollisionBottom", c.gameObject);
    // At least one contact point is needed for GetContact(0) below.
    if (!c.gameObject || c.gameObject->name() != targetName || c.contactCount < 1) return;
    // The normal points from the other object toward us: +y means we were hit from below.
    const Vec2 n = c.GetContact(0).normal;
    // These comparisons are exact, so a slanted normal such as (0.6, 0.8) takes no branch and
    // nothing fires.
    if (n.y == -1) {
        Log::Info("++++++++++++++从上方碰撞");
    } else if (n.y == 1) {
        Log::Info("++++++++++++++从下方碰撞");
        // The only branch that fires; the other three just log the side that was hit.
        Fire(c.gameObject->transform());
    } else if (n.x == -1) {
        Log::Info("++++++++++++++从左边碰撞");
    } else if (n.x == 1) {
        Log::Info("++++++++++++++从右边碰撞");
    }
}

void TriggerCollisionBottom::OnTriggerEnter2D(Collider2D* other) {
    GameObject* go = OtherOf(other);
    Diag("TriggerCollisionBottom", go);
    // An overlap brings no contact normal, so the pivot heights decide here.
    if (go && go->name() == targetName && go->transform()->position().y < transform()->position().y) Fire(go->transform());
}

// This kind and TriggerCollisionRight override only the overlap callback, so solid contacts are
// not compared.
void TriggerCollisionLeft::OnTriggerEnter2D(Collider2D* other) {
    GameObject* go = OtherOf(other);
    if (go && go->name() == targetName && go->transform()->position().x < transform()->position().x) Fire(go->transform());
}

void TriggerCollisionRight::OnTriggerEnter2D(Collider2D* other) {
    GameObject* go = OtherOf(other);
    if (go && go->name() == targetName && go->transform()->position().x > transform()->position().x) Fire(go->transform());
}

// The strings are the registered names and do not follow a renamed C++ member by themselves.
TARVO_REGISTER(RegisterContactTriggers) {
    TypeBuilder<TriggerCollision>("TriggerCollision")
        .Base<TriggerBase>()
        .Field("targetName", &TriggerCollision::targetName)
        .Field("targetName2", &TriggerCollision::targetName2);
    TypeBuilder<TriggerCollisionExit>("TriggerCollisionExit")
        .Base<TriggerBase>()
        .Field("targetName", &TriggerCollisionExit::targetName)
        .Field("targetName2", &TriggerCollisionExit::targetName2);
    TypeBuilder<TriggerCollisionCount>("TriggerCollisionCount")
        .Base<TriggerBase>()
        .Field("targetName", &TriggerCollisionCount::targetName)
        .Field("targetName2", &TriggerCollisionCount::targetName2)
        .Field("needCount", &TriggerCollisionCount::needCount)
        .Field("curCount", &TriggerCollisionCount::curCount);
    TypeBuilder<TriggerCollisionTop>("TriggerCollisionTop").Base<TriggerBase>().Field("targetName", &TriggerCollisionTop::targetName);
    TypeBuilder<TriggerCollisionBottom>("TriggerCollisionBottom")
        .Base<TriggerBase>()
        .Field("targetName", &TriggerCollisionBottom::targetName);
    TypeBuilder<TriggerCollisionLeft>("TriggerCollisionLeft").Base<TriggerBase>().Field("targetName", &TriggerCollisionLeft::targetName);
    TypeBuilder<TriggerCollisionRight>("TriggerCollisionRight")
        .Base<TriggerBase>()
        .Field("targetName", &TriggerCollisionRight::targetName);
}
