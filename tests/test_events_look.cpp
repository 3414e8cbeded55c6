// Events on level objects: names, colliders, tints, sounds.
#include "engine/physics/Physics2D.h"
#include "scripting/LookEvents.h"
#include "scripting/Triggers.h"
#include "test_trigger_helpers.h"

using namespace eng;
using namespace scripting_test;

namespace {

TEST(LookEvents, RenamingChangesWhichContactTriggersReact) {
    World w;
    LogCapture log;
    GameObject* box = w.CreateObject("Box");
    auto* rename = box->AddComponent<EventChangeName>();
    rename->targetName = "Unit";
    auto* plate = w.CreateObject("Plate")->AddComponent<TriggerCollision>();
    int fired = 0;
    Listen(plate->m_voidEvent, [&] { ++fired; });
    w.Frame();
    Collision2D c;
    c.gameObject = box;
    plate->OnCollisionEnter2D(c);
    EXPECT_EQ(fired, 0);
    rename->ChangeName();
    EXPECT_EQ(box->name(), "Unit");
    plate->OnCollisionEnter2D(c);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(EventChangeName().targetName, "targetName");  // the default name
}

}  // namespace
