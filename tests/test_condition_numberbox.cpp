// The number-box condition, through an asset as levels use it.
#include <gtest/gtest.h>

#include "engine/assets/AssetLoader.h"
#include "engine/core/World.h"
#include "gadgets/NumberBox.h"
#include "scripting/TriggerBase.h"

// Builds a prefab from JSON text, makes a copy of it in a World and checks that the condition
// follows the box's curNumber. The loader has to turn the path "Box" into a reference to the
// NumberBox, and the copy's condition has to look at the copy's own box.
TEST(ConditionNumberBox, AnswersWhetherTheBoxShowsTheNumber) {
    eng::World w;
    std::vector<std::string> errors;
    eng::GameObject* proto = eng::AssetLoader::Build(R"({"kind":"prefab","root":{"name":"P","children":[
        {"name":"Box","components":[{"type":"NumberBox"}]},
        {"name":"If3","components":[{"type":"ConditionNumberBox","targetBox":"Box","targetNumber":3}]}]}})",
                                                     "WLevel/T.json", errors);
    ASSERT_NE(proto, nullptr) << (errors.empty() ? "" : errors.front());
    eng::GameObject* p = w.Instantiate(proto);
    auto* box = p->transform()->Find("Box")->gameObject()->GetComponent<NumberBox>();
    // Asked for by its base class, so the lookup must accept a derived component.
    auto* cond = p->transform()->Find("If3")->gameObject()->GetComponent<BaseCondition>();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(cond, nullptr);
    EXPECT_FALSE(cond->IsSatisfy());
    // No frame runs between the change and the question, so the answer is worked out when asked.
    box->curNumber = 3;
    EXPECT_TRUE(cond->IsSatisfy());
    // Without a box the level is refused at load.
    errors.clear();
    EXPECT_EQ(eng::AssetLoader::Build(R"({"kind":"level","root":{"name":"L","components":[{"type":"ConditionNumberBox"}]}})", "WLevel/L.json", errors), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("field 'targetBox'"), std::string::npos) << errors.front();
}
