/*
 * Small puzzle components that keep a number or an index and push each change out to a text, a
 * sound, an event or a physics body. The digit box and the text counter change their value first
 * and then redraw, so the text follows the number. The countdown and the one-by-one drop run on
 * delayed calls: both do a step at once and leave the next to the scheduler. An empty reference
 * skips its output while the counting goes on.
 */
#include "gadgets/Counters.h"

#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Register.h"
#include "scripting/Check.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TileMap.h"
#include "foundation/Localization.h"
#include "foundation/SoundManager.h"
#include "foundation/Util.h"
#include "gadgets/GameLink.h"
#include "game/RunEnd.h"
#include "gadgets/NumberBox.h"

// ---------------------------------------------------------------- number box

void NumberBox::OnMouseDown() {
    // The digit steps before the event goes out, so a listener that reads curNumber gets the new
    // value.
    AddNumber();
    gadgets::PlaySound(SoundType::Switch);
    InvokeAsCause(this, m_MouseDownEvent);
}

void NumberBox::AddNumber() {
    // Wraps within 0..9: 8 gives 9, and 9 gives 0 because 10 is never stored. A loaded value above
    // 9 also falls to 0 on the next step.
    curNumber = curNumber + 1 >= 10 ? 0 : curNumber + 1;
    UpdateNumber();
}

void NumberBox::UpdateNumber() {
    if (eng::TextMesh* t = textMesh.get()) t->text = std::to_string(curNumber);
}

// ---------------------------------------------------------------- text counter

void UpdateCountMeshText::Start() {
    Localization* loc = Localization::Instance();
    // The format is looked up once here, so a later change of strKey does not reach the text. With
    // no Localization instance the format is empty.
    finalStr = loc ? loc->GetString(strKey) : std::string();
    curCount = startCount;
    UpdateTextMesh();
}

void UpdateCountMeshText::AddCount() {
    ++curCount;
    UpdateTextMesh();
}

void UpdateCountMeshText::ReduceCount() {
    --curCount;
    UpdateTextMesh();
}

void UpdateCountMeshText::UpdateTextMesh() {
    // A table text that is no valid format stays as it is.
    if (eng::TextMesh* t = textMesh.get()) t->text = Util::Format(finalStr, {std::to_string(curCount)});
}

// ---------------------------------------------------------------- countdown

void MoreTime::StartTimer() {
    // With delayTime 3 the direct TriggerEvent call shows 3 at once, and the repeats show 2, 1 and
    // 0 after one, two and three seconds.
    curTime = delayTime;
    // Scheduled before the direct call, because with delayTime 0 that call already ends the
    // countdown and must find the repeat to cancel it.
    InvokeRepeating("TriggerEvent", 1, 1, [this] { TriggerEvent(); });
    TriggerEvent();
    if (eng::GameObject* r = cdRoot.get()) r->SetActive(true);
}

// Stops the count without firing timeOutEvent. curTime keeps its value until StartTimer sets it
// again.
void MoreTime::ClearTimer() {
    CancelInvoke("TriggerEvent");
    if (eng::GameObject* r = cdRoot.get()) r->SetActive(false);
}

void MoreTime::TriggerEvent() {
    if (curTime >= 0) {
        if (eng::TextMesh* t = cdText.get()) t->text = std::to_string(curTime);
        gadgets::PlaySound(SoundType::CountDown);
    }
    // curTime falls below 0 in the same call that showed the 0, so the event comes with the last
    // number and not a second later. A negative delayTime shows nothing and fires on the first
    // call.
    --curTime;
    if (curTime < 0) {
        InvokeAsCause(this, timeOutEvent);
        CancelInvoke("TriggerEvent");
    }
}

// ---------------------------------------------------------------- drop group

void DropItem::Drop() {
    if (!m_body) m_body = gameObject()->GetComponent<eng::Rigidbody2D>();
    if (eng::Rigidbody2D* b = m_body.get()) b->SetBodyType(eng::RigidbodyType2D::Dynamic);
}

void DropItem::Des() { eng::W().Destroy(gameObject()); }

void DropGroup::Start() {
    Init();
    if (dropOnStart) DropItem();
}

void DropGroup::Init() {
    // The leading :: names the class, since inside DropGroup plain DropItem means the method.
    std::vector<::DropItem*> found;
    gameObject()->GetComponentsInChildren(found);
    items.assign(found.begin(), found.end());
    curIndex = 0;
}

void DropGroup::DropItem() {
    // Together, the loop leaves only through the bounds check, so the Invoke below is not reached.
    // One by one, it runs once and schedules the next call: three items at interval 0.5 drop at 0,
    // 0.5 and 1, and the call at 1.5 finds the index past the end and ends the chain.
    do {
        if (curIndex < 0 || size_t(curIndex) >= items.size()) return;
        // An empty reference is skipped but still uses up its turn.
        if (::DropItem* it = items[size_t(curIndex)].get()) it->Drop();
        ++curIndex;
    } while (dropTogether);
    Invoke("DropItem", singleDropTimeInterval, [this] { DropItem(); });
}

// ---------------------------------------------------------------- tints

void SetSpriteColor::Start() {
    sr = gameObject()->GetComponent<eng::SpriteRenderer>();
    if (eng::SpriteRenderer* s = sr.get()) s->color = spriteColor;
}

void SetSpriteColor::SetColor(float r, float g, float b, float a) {
    // SetColor may be called before Start has looked the sprite up.
    if (!sr) sr = gameObject()->GetComponent<eng::SpriteRenderer>();
    if (eng::SpriteRenderer* s = sr.get()) s->color = {r, g, b, a};
}

void SetTileMapColorOnStart::Start() {
    if (eng::TileMap* t = tm.get()) t->SetColor(targetColor);
}

// ---------------------------------------------------------------- load-time checks

void NumberBox::Validate(eng::LoadContext& ctx) const { scripting::Checker(ctx).Required("textMesh", textMesh); }
void UpdateCountMeshText::Validate(eng::LoadContext& ctx) const { scripting::Checker(ctx).Required("textMesh", textMesh); }

void MoreTime::Validate(eng::LoadContext& ctx) const {
    scripting::Checker check(ctx);
    check.Required("cdRoot", cdRoot);
    check.Required("cdText", cdText);
}

void SetTileMapColorOnStart::Validate(eng::LoadContext& ctx) const { scripting::Checker(ctx).Required("tm", tm); }

TARVO_REGISTER(RegisterCounters) {
    eng::TypeBuilder<NumberBox>("NumberBox")
        .Doc("A digit box: a press steps 0..9 with the Switch sound and m_MouseDownEvent; conditions read curNumber.")
        .Field("textMesh", &NumberBox::textMesh)
        .Field("curNumber", &NumberBox::curNumber)
        .Field("m_MouseDownEvent", &NumberBox::m_MouseDownEvent)
        .Method<&NumberBox::AddNumber>("AddNumber")
        .Method<&NumberBox::UpdateNumber>("UpdateNumber");
    // finalStr and curCount are not registered, since Start derives them from strKey and
    // startCount.
    eng::TypeBuilder<UpdateCountMeshText>("UpdateCountMeshText")
        .Doc("A counter shown through the localized format of strKey, starting at startCount.")
        .Field("textMesh", &UpdateCountMeshText::textMesh)
        .Field("strKey", &UpdateCountMeshText::strKey)
        .Field("startCount", &UpdateCountMeshText::startCount)
        .Method<&UpdateCountMeshText::AddCount>("AddCount")
        .Method<&UpdateCountMeshText::ReduceCount>("ReduceCount")
        .Method<&UpdateCountMeshText::UpdateTextMesh>("UpdateTextMesh");
    eng::TypeBuilder<MoreTime>("MoreTime")
        .Doc("A countdown of delayTime seconds shown in cdText; timeOutEvent comes with the 0.")
        .Field("delayTime", &MoreTime::delayTime)
        .Field("timeOutEvent", &MoreTime::timeOutEvent)
        .Field("cdRoot", &MoreTime::cdRoot)
        .Field("cdText", &MoreTime::cdText)
        .Method<&MoreTime::StartTimer>("StartTimer")
        .Method<&MoreTime::ClearTimer>("ClearTimer")
        .Method<&MoreTime::TriggerEvent>("TriggerEvent");
    // items and curIndex stay out, since Init fills them from the hierarchy.
    eng::TypeBuilder<DropGroup>("DropGroup")
        .Doc("Drops the DropItems below it: together or one every singleDropTimeInterval seconds.")
        .Field("dropTogether", &DropGroup::dropTogether)
        .Field("dropOnStart", &DropGroup::dropOnStart)
        .Field("singleDropTimeInterval", &DropGroup::singleDropTimeInterval)
        .Method<&DropGroup::Init>("Init")
        .Method<&DropGroup::DropItem>("DropItem");
    eng::TypeBuilder<DropItem>("DropItem")
        .Doc("A piece of a drop group: Drop makes its body dynamic, Des destroys it.")
        .Field("m_body", &DropItem::m_body)
        .Method<&DropItem::Drop>("Drop")
        .Method<&DropItem::Des>("Des")
        .Method<&DropItem::HitSomething>("HitSomething");
    eng::TypeBuilder<SetSpriteColor>("SetSpriteColor")
        .Doc("Tints its own sprite with spriteColor when it starts.")
        .Field("spriteColor", &SetSpriteColor::spriteColor);
    eng::TypeBuilder<SetTileMapColorOnStart>("SetTileMapColorOnStart")
        .Doc("Tints the tile map tm with targetColor when it starts.")
        .Field("targetColor", &SetTileMapColorOnStart::targetColor)
        .Field("tm", &SetTileMapColorOnStart::tm);
}
