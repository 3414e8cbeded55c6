// Hints for misspelt names in assets.
#include <gtest/gtest.h>

#include "engine/reflect/NameHint.h"
#include "engine/reflect/TypeRegistry.h"

using namespace eng;

// Checks that a misspelt name gets a close suggestion and that an unlike one gets none. The first
// test searches a plain list of names, and the second checks the messages built from the
// registered type TriggerCollision.
TEST(NameHint, TheNearestNameIsATyposDistanceAway) {
    const std::vector<std::string> fields = {"targetName", "targetName2", "delay", "triggerMaxCount", "m_MaxCount", "isDebug"};
    struct Case {
        const char* typed;
        const char* nearest;
    };
    // "targetName3" is one edit from "targetName" (drop the 3) and one from "targetName2" (change
    // it), so the order of the list above decides that row; reordering the fields would change its
    // answer.
    const Case cases[] = {
        {"m_Maxcount", "m_MaxCount"},            // letter case
        {"TRIGGERMAXCOUNT", "triggerMaxCount"},
        {"isDbug", "isDebug"},                   // a letter left out
        {"delya", "delay"},                      // two letters swapped
        {"targetNme2", "targetName2"},
        {"triggerMaxCont", "triggerMaxCount"},
        {"targetName3", "targetName"},           // as near to both: the first listed
        {"speed", ""},                           // nothing like it
        {"dl", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(NearestName(c.typed, fields), c.nearest) << c.typed;
    EXPECT_EQ(NearestName("delay", {}), "");
}

TEST(NameHint, AnUnknownFieldListsEveryFieldOfTheTypeAndItsBases) {
    const TypeInfo* t = TypeRegistry::Get().Find("TriggerCollision");
    ASSERT_NE(t, nullptr);
    std::string msg = UnknownFieldMessage(*t, "triggermaxcount");
    // rfind with position 0 can match only at the very start, so a result of 0 means the message
    // begins with this text and the list of fields follows it.
    EXPECT_EQ(msg.rfind("TriggerCollision has no field \"triggermaxcount\" (did you mean \"triggerMaxCount\"?); TriggerCollision has: ", 0), 0u)
        << msg;
    for (const char* f : {"targetName", "delay", "conditionList", "m_voidEvent", "enabled"})
        EXPECT_NE(msg.find(f), std::string::npos) << f << " in " << msg;
    std::string far = UnknownFieldMessage(*t, "zzz");
    EXPECT_EQ(far.find("did you mean"), std::string::npos) << far;
    EXPECT_EQ(TypeNameHint("TrigerCollision"), "; did you mean \"TriggerCollision\"?");
    EXPECT_EQ(TypeNameHint("Nothing"), "");
}
