// `tarvo --validate-assets --assets DIR` on a folder with one bad file: exit 1 and the file's problem
// printed; the same folder without it: exit 0.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/test_badinput_support.h"

using namespace badinput;

namespace {

// An assets folder with a scene using an engine type, a prefab, a level instancing it and the level's replay.
void WriteGoodAssets(const TempDir& dir) {
    WriteFile(dir.path() / "Scenes/Main.json", R"({"kind": "scene", "objects": [{"name": "Canvas", "layer": "UI", "children": [
        {"name": "Label", "components": [{"type": "Text", "text": "ok", "fontSize": 44}]}]}]})");
    WriteFile(dir.path() / "Prefabs/Good.json", R"({"kind": "prefab", "root": {"name": "Good", "children": [{"name": "Tip"}]}})");
    WriteFile(dir.path() / "WLevel/Level_Good.json",
              R"({"kind": "level", "root": {"name": "Level", "children": [{"prefab": "Prefabs/Good", "name": "G", "pos": [1, 2]}]}})");
    WriteFile(dir.path() / "WLevel/Level_Good.replay", "# fine\n0.5 key down Right\n1 key up Right\n");
}

RunResult Validate(const TempDir& dir) {
    auto r = RunTarvo({"--validate-assets", "--assets", dir.path().string()});
    EXPECT_FALSE(HasSanitizerReport(r.err)) << r.err;
    return r;
}

TEST(BadAssetsFolder, AGoodFolderValidates) {
    TempDir dir;
    WriteGoodAssets(dir);
    auto r = Validate(dir);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "4 assets checked, 0 problems\n");
}

TEST(BadAssetsFolder, EachBadFileFailsTheValidationNamingItsProblem) {
    TempDir outside;
    WriteFile(outside.path() / "secret.json", R"({"kind": "prefab", "root": {"name": "Secret"}})");
    struct Bad {
        const char* what;
        std::string file;     // below the assets folder
        std::string content;  // empty: a link to a file outside the folder
        std::string problem;  // the line printed
    };
    const std::vector<Bad> cases = {
        {"unknown type", "WLevel/Level_Bad.json", R"({"kind": "level", "root": {"name": "Level", "components": [{"type": "Nope"}]}})",
         "WLevel/Level_Bad.json: object 'Level': component Nope: unknown component type \"Nope\""},
        {"field of a real type misspelt", "Prefabs/Bad.json",
         R"({"kind": "prefab", "root": {"name": "B", "children": [{"name": "T", "components": [{"type": "Text", "fontSise": 4}]}]}})",
         "Prefabs/Bad.json: object 'T': component Text: field 'fontSise': Text has no field \"fontSise\" (did you mean \"fontSize\"?); Text has: "
         "text, fontSize, alignment, lineSpacing, supportRichText, horizontalOverflow, verticalOverflow, resizeTextForBestFit, "
         "resizeTextMinSize, resizeTextMaxSize, outlineWidth, outlineColor, color, raycastTarget, enabled"},
        {"invalid JSON", "Prefabs/Bad.json", "{\"kind\": \"prefab\",\n \"root\": }",
         "Prefabs/Bad.json: invalid JSON: [json.exception.parse_error.101] parse error at line 2, column 10: syntax error while parsing value - "
         "unexpected '}'; expected '[', '{', or a literal"},
        {"number too large", "Prefabs/Bad.json", R"({"kind": "prefab", "root": {"name": "B", "pos": [1e999, 0]}})",
         "Prefabs/Bad.json: invalid JSON: [json.exception.out_of_range.406] number overflow parsing '1e999'"},
        {"bad replay line", "WLevel/Level_Good2.replay", "0.5 key down Right\n0.4 key up Right\n", "WLevel/Level_Good2.replay:2: times must not go backwards"},
        {"prefab name leaving the folder", "WLevel/Level_Bad.json",
         R"({"kind": "level", "root": {"name": "Level", "children": [{"prefab": "../outside/secret", "name": "S"}]}})",
         "WLevel/Level_Bad.json: object 'S': prefab \"../outside/secret\" could not be loaded: \"../outside/secret\": not a valid resource name"},
        {"palette with a bad entry", "Palettes/Bad.json", R"({"kind": "palette", "legend": ["#=Art/a", "#=Art/b"]})",
         "Palettes/Bad.json: legend[1]: '#' is given twice"},
        {"link leading out of the folder", "Prefabs/Link.json", "", "Prefabs/Link.json: leads out of the assets folder"},
        {"scene instancing itself", "Scenes/Loop.json", R"({"kind": "scene", "objects": [{"name": "A", "prefab": "Scenes/Loop"}]})",
         "Scenes/Loop.json: object 'A': prefab \"Scenes/Loop\" could not be loaded: Scenes/Loop.json: prefab includes itself"},
        {"value nested 100000 deep", "WLevel/Level_Bad.json",
         R"({"kind": "level", "root": {"name": "Level", "layer": )" + std::string(100000, '[') + std::string(100000, ']') + "}}",
         "WLevel/Level_Bad.json: object 'Level': unknown layer (a list)"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteGoodAssets(dir);
        if (c.content.empty()) {
            std::filesystem::create_directories((dir.path() / c.file).parent_path());
            std::filesystem::create_symlink(outside.path() / "secret.json", dir.path() / c.file);
        } else {
            WriteFile(dir.path() / c.file, c.content);
        }
        auto r = Validate(dir);
        EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
        EXPECT_EQ(r.out, c.problem + "\n5 assets checked, 1 problem\n");
    }
}

}  // namespace
