// The level designer's guide stays true to the registry: every example names real types, fields
// and operations, and every scripting component is described.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "TestSupport.h"
#include "engine/reflect/TypeRegistry.h"

using namespace eng;

namespace {

// Holds the guide, docs/levels.md, against the type registry in both directions. The JSON examples
// are pulled out of the guide and their types, fields and operations are looked up in the
// registry. Then class names from the headers, and the fields of two basic types, are looked for
// in the guide's text. Components and Calls gather what to look up from a parsed example. Each
// test also requires a minimum number of checks, so a pattern or directory that matches nothing
// cannot pass unnoticed. The paths start from the source assets, so the source tree must be
// present.
std::string Guide() { return testsupport::ReadFile(std::string(TARVO_SOURCE_ASSETS) + "/../docs/levels.md"); }

// Every component object ({"type": ...}) inside a JSON value.
void Components(const nlohmann::json& j, std::vector<const nlohmann::json*>& out) {
    if (j.is_object()) {
        // The pointers lead into j, so they are good only while the parsed document lives
        // unchanged. The walk goes on inside a match, so nested components are found too.
        if (j.contains("type") && j["type"].is_string()) out.push_back(&j);
        for (auto& [k, v] : j.items()) Components(v, out);
    } else if (j.is_array()) {
        for (auto& v : j) Components(v, out);
    }
}

// "Path:Type.Operation" strings of bindings inside a component's fields; an object's SetActive
// written without its argument is collected as it is, to be reported.
void Calls(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // ".SetActive" is 10 characters long, and the size test keeps size() - 10 from wrapping
        // below zero. "Door.SetActive" is collected here and then fails the colon check in the
        // test.
        if (s.size() > 10 && s.compare(s.size() - 10, 10, ".SetActive") == 0 && s.find(':') == std::string::npos) out.push_back(s);
        // The last dot must come after the first colon: "A:B.C" has them at 3 and 1 and is taken,
        // while "1.5:2" has them at 1 and 3 and is not.
        if (s.find(':') != std::string::npos && s.rfind('.') != std::string::npos && s.rfind('.') > s.find(':')) out.push_back(s);
    } else if (j.is_object()) {
        // With an argument, a call without a colon, such as "Door.SetActive", is complete and
        // names no type to look up, so it is left out.
        if (j.contains("call") && j.contains("arg")) {
            const std::string c = j["call"].get<std::string>();
            if (c.find(':') != std::string::npos) out.push_back(c);
        } else if (j.contains("call")) {
            Calls(j["call"], out);
        }
        // "call" was dealt with above; visiting it again would collect the same string twice.
        for (auto& [k, v] : j.items())
            if (k != "call") Calls(v, out);
    } else if (j.is_array()) {
        for (auto& v : j) Calls(v, out);
    }
}

TEST(LevelGuide, EveryExampleUsesRegisteredTypesFieldsAndOperations) {
    const std::string text = Guide();
    ASSERT_FALSE(text.empty());
    // The lazy *? ends each match at the nearest closing fence; a greedy one would run on to the
    // last fence in the guide. [\s\S] is used because a dot does not match a line break.
    std::regex block("```json\\n([\\s\\S]*?)```");
    int examples = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), block); it != std::sregex_iterator(); ++it) {
        const std::string body = (*it)[1];
        // The last two arguments turn exceptions off and allow comments. Bad JSON therefore comes
        // back as a discarded value, which the next line reports together with its text.
        nlohmann::json j = nlohmann::json::parse(body, nullptr, false, true);
        ASSERT_FALSE(j.is_discarded()) << "not JSON:\n" << body;
        std::vector<const nlohmann::json*> comps;
        Components(j, comps);
        for (const nlohmann::json* c : comps) {
            const std::string type = (*c)["type"].get<std::string>();
            const TypeInfo* info = TypeRegistry::Get().Find(type);
            ASSERT_NE(info, nullptr) << "unknown type " << type;
            // "type" and "enabled" may stand on a component without being among its registered
            // fields.
            for (auto& [k, v] : c->items())
                if (k != "type" && k != "enabled") EXPECT_NE(info->FindField(k), nullptr) << type << " has no field " << k;
            ++examples;
        }
        std::vector<std::string> calls;
        Calls(j, calls);
        for (const std::string& call : calls) {
            ASSERT_NE(call.find(':'), std::string::npos) << call << " needs its argument: {\"call\": ..., \"arg\": true}";
            // For "A:B.C" the colon is at 1 and the dot at 3, so the type is "B" and the operation
            // "C".
            const size_t colon = call.rfind(':'), dot = call.rfind('.');
            const std::string type = call.substr(colon + 1, dot - colon - 1), op = call.substr(dot + 1);
            const TypeInfo* info = TypeRegistry::Get().Find(type);
            ASSERT_NE(info, nullptr) << "unknown type in " << call;
            std::vector<const MethodInfo*> ms;
            // Gathers the methods of that name; one is enough, as the arguments are not compared.
            info->FindMethods(op, ms);
            EXPECT_FALSE(ms.empty()) << type << " has no operation " << op;
        }
    }
    EXPECT_GT(examples, 60);
}

TEST(LevelGuide, DescribesEveryScriptingComponent) {
    const std::string text = Guide();
    const std::string dir = std::string(TARVO_SOURCE_ASSETS) + "/../scripting";
    // Matches only declarations written as "class Name : public" on one line. A component declared
    // in another form is not checked.
    std::regex decl("class (\\w+) : public");
    int checked = 0;
    // Looks at this directory alone and does not go into subdirectories.
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
        if (f.path().extension() != ".h") continue;
        const std::string src = testsupport::ReadFile(f.path().string());
        for (auto it = std::sregex_iterator(src.begin(), src.end(), decl); it != std::sregex_iterator(); ++it) {
            const std::string name = (*it)[1];
            const TypeInfo* t = TypeRegistry::Get().Find(name);
            if (!t || !t->create) continue;  // helper bases are not placed by designers
            // The backticks are part of the search, so a longer name that contains this one does
            // not count as its description.
            EXPECT_NE(text.find("`" + name + "`"), std::string::npos) << name << " is not in docs/levels.md";
            ++checked;
        }
    }
    EXPECT_GT(checked, 80);
}

TEST(LevelGuide, DescribesEveryGadget) {
    const std::string text = Guide();
    std::regex decl("class (\\w+) : public");
    int checked = 0;
    for (const auto& f : std::filesystem::directory_iterator(std::string(TARVO_SOURCE_ASSETS) + "/../gadgets")) {
        if (f.path().extension() != ".h") continue;
        const std::string src = testsupport::ReadFile(f.path().string());
        for (auto it = std::sregex_iterator(src.begin(), src.end(), decl); it != std::sregex_iterator(); ++it) {
            const std::string name = (*it)[1];
            const TypeInfo* t = TypeRegistry::Get().Find(name);
            // The goal and its dialog come with the game, not with a level.
            if (!t || !t->create || name == "TargetCtrl" || name == "DialogSpriteCtrl") continue;
            EXPECT_NE(text.find("`" + name + "`"), std::string::npos) << name << " (" << f.path().filename().string() << ") is not in docs/levels.md";
            ++checked;
        }
    }
    EXPECT_GT(checked, 40);
}

// The level's root and the tile map are the first things a newcomer writes: every field they take
// has its row in the guide.
TEST(LevelGuide, DescribesEveryFieldOfTheLevelRootAndTheTileMap) {
    // The first cells of the guide's table rows.
    std::string cells;
    std::istringstream lines(Guide());
    // Keeps only rows that start with a backticked name. In "| `width` | number |" the search for
    // " |" starts at 2, past the opening bar, and finds 9, so "| `width`" is kept. A field
    // mentioned only in prose or in a later cell does not count.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("| `", 0) == 0) cells += line.substr(0, line.find(" |", 2)) + "\n";
    int checked = 0;
    for (const char* type : {"GameLevel", "TileMap"}) {
        const TypeInfo* info = TypeRegistry::Get().Find(type);
        ASSERT_NE(info, nullptr) << type;
        for (const FieldInfo& f : info->fields) {
            EXPECT_NE(cells.find("`" + f.name + "`"), std::string::npos) << type << "." << f.name << " has no row in docs/levels.md";
            ++checked;
        }
    }
    EXPECT_GT(checked, 15);
}

}  // namespace
