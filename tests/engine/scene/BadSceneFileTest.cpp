/*
 * Gives SceneFileSource scene files with faults and checks that the error names the file, the
 * object and the field, and that nothing opens. badCases pairs scene texts with parts of the
 * expected error; the first test writes each one as the scene "Bad", builds it directly to read
 * the error, then opens it through a World to see that the world stays empty. The other tests
 * cover several faults in one file, a failed load while another scene is open, and a template that
 * is mended after failing. The Fixture supplies the content folder they share, holding a good
 * scene, a damaged picture and a broken template.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/scene/SceneFileSource.h"
#include "tests/support/ContentFolder.h"
#include "tests/engine/scene/TestComponents.h"

using engine::World;
using namespace scenetest;

namespace {

// A scene whose Root carries a TestPanel with the given fields, beside Root/Child and Scoreboard.
std::string withPanel(const std::string& fields) {
    // `fields` is pasted in as it is, so it must be a complete JSON value, though it may hold the
    // fault under test. The two children named Twin make the reference "Root/Twin" ambiguous, and
    // Scoreboard carries the TestCounter that bindings aim at.
    return R"({"objects": [
      {"name": "Root", "components": [{"type": "TestPanel", "fields": )" + fields + R"(}],
       "children": [{"name": "Child"}, {"name": "Twin"}, {"name": "Twin"}]},
      {"name": "Scoreboard", "components": [{"type": "TestCounter"}]}]})";
}

// `rest` is the inside of one onTap entry without its braces. As it is the sole entry, errors in
// it are reported at onTap[0].
std::string binding(const std::string& rest) { return withPanel(R"({"onTap": [{)" + rest + "}]}"); }

// Objects nested `levels` deep, each the only child of the one before.
std::string nested(int levels) {
    // Both halves grow together, and the closing pieces are all alike, so their order does not
    // matter. nested(2) gives L0 holding L1, whose own list of children is empty.
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
        close += "]}";
    }
    return R"({"objects": [)" + open + close + "]}";
}

// Taken from the builder so that the deep scene below follows the limit. The expected message
// spells out 128, so a change of the limit needs a change there too.
constexpr int kMaxDepth = engine::ObjectTreeBuilder::kMaxDepth;

struct BadCase {
    // Shown with a failure through SCOPED_TRACE, to tell which case it was.
    const char* what;
    std::string scene;
    std::vector<std::string> expected;  // each must appear in the error
};

// The table is a local static, built on the first call and then handed out by reference.
const std::vector<BadCase>& badCases() {
    // An expected text is a part of the error, so a case may start at the file, the object or the
    // field. Objects are named by their path, such as Root/Child, or by position, as in
    // Root/children[0], when the name itself is absent. Fields are followed through records and
    // lists: in groups[0].entries[1].value the empty record at position 0 is accepted and the
    // fault lies in the second. The deepest scene nests kMaxDepth + 2 levels, 130 for a limit of
    // 128.
    static const std::vector<BadCase> cases = {
        {"unknown component type",
         R"({"objects": [{"name": "Root", "children": [{"name": "Child", "components": [{"type": "Nothing"}]}]}]})",
         {"Bad.json: Root/Child: components[0]: unknown component type \"Nothing\""}},
        {"unknown field", withPanel(R"({"numbr": 1})"), {"Bad.json: Root: TestPanel.numbr: no such field on TestPanel"}},
        {"unknown field of a record", withPanel(R"({"groups": [{"title": "a", "entris": []}]})"),
         {"Root: TestPanel.groups[0].entris: no such field in this record"}},
        {"text for an int", withPanel(R"({"number": "3"})"),
         {"Root: TestPanel.number: expected an integer, got a string (\"3\")"}},
        {"float for an int", withPanel(R"({"number": 2.5})"), {"TestPanel.number: expected an integer, got a number (2.5)"}},
        {"bool deep in records and lists", withPanel(R"({"groups": [{"entries": [{}, {"value": true}]}]})"),
         {"TestPanel.groups[0].entries[1].value: expected an integer, got a bool (true)"}},
        {"vector of the wrong length", withPanel(R"({"size": [1, 2, 3]})"),
         {"TestPanel.size: expected a list of 2 numbers, got a list of 3"}},
        {"bad colour", withPanel(R"({"colour": "#GG0000"})"), {"TestPanel.colour: expected a colour"}},
        {"list for a record", withPanel(R"({"groups": [[]]})"), {"TestPanel.groups[0]: expected a record"}},
        {"object for a list", withPanel(R"({"grid": {}})"), {"TestPanel.grid: expected a list, got an object"}},
        {"plain text for an object reference", withPanel(R"({"next": "Root/Child"})"),
         {"TestPanel.next: expected {\"ref\": path}, {\"template\": name} or null, got a string"}},
        {"dangling reference", withPanel(R"({"next": {"ref": "Root/Nobody"}})"),
         {"Bad.json: Root: TestPanel.next: reference \"Root/Nobody\" leads nowhere: \"Root\" has no object \"Nobody\""}},
        {"dangling reference in a record in a list", withPanel(R"({"groups": [{"entries": [{"target": {"ref": "Nowhere"}}]}]})"),
         {"TestPanel.groups[0].entries[0].target: reference \"Nowhere\" leads nowhere: the scene has no object \"Nowhere\""}},
        {"ambiguous reference", withPanel(R"({"targets": [{"ref": "Root/Twin"}]})"),
         {"TestPanel.targets[0]: reference \"Root/Twin\" leads nowhere: \"Root\" has 2 objects named \"Twin\""}},
        {"component reference to an object without it", withPanel(R"({"score": {"ref": "Root/Child"}})"),
         {"TestPanel.score: \"Root/Child\" has no TestCounter component"}},
        {"unknown operation", binding(R"("target": {"ref": "Scoreboard"}, "component": "TestCounter", "op": "Foo")"),
         {"Bad.json: Root: TestPanel.onTap[0]: no operation \"Foo\" on TestCounter"}},
        {"argument of the wrong kind", binding(R"("target": {"ref": "Scoreboard"}, "component": "TestCounter", "op": "Add", "arg": "three")"),
         {"TestPanel.onTap[0]: TestCounter.Add takes int, given text"}},
        {"missing argument", binding(R"("target": {"ref": "Scoreboard"}, "component": "TestCounter", "op": "Add")"),
         {"TestPanel.onTap[0]: TestCounter.Add takes int, given none"}},
        {"argument for an operation without one",
         binding(R"("target": {"ref": "Scoreboard"}, "component": "TestCounter", "op": "Reset", "arg": true)"),
         {"TestCounter.Reset takes none, given bool"}},
        {"binding to an object without the component",
         binding(R"("target": {"ref": "Root/Child"}, "component": "TestCounter", "op": "Reset")"),
         {"TestPanel.onTap[0]: \"Root/Child\" has no TestCounter component"}},
        {"binding to an unknown type", binding(R"("target": {"ref": "Root"}, "component": "Nope", "op": "Reset")"),
         {"TestPanel.onTap[0]: unknown component type \"Nope\""}},
        {"binding with a dangling target", binding(R"("target": {"ref": "Gone"}, "op": "SetActive", "arg": true)"),
         {"TestPanel.onTap[0]: target: reference \"Gone\" leads nowhere"}},
        {"object operation other than SetActive", binding(R"("target": {"ref": "Root"}, "op": "Destroy")"),
         {"TestPanel.onTap[0]: no operation \"Destroy\" on the object itself"}},
        {"SetActive without its bool", binding(R"("target": {"ref": "Root"}, "op": "SetActive", "arg": 1)"),
         {"TestPanel.onTap[0]: SetActive takes bool, given int"}},
        {"unknown template", withPanel(R"({"model": {"template": "Nothing"}})"),
         {"Bad.json: Root: TestPanel.model: unknown template \"Nothing\""}},
        {"missing resource", withPanel(R"({"picture": "Imagens/Nothing"})"),
         {"Bad.json: Root: TestPanel.picture: missing resource \"Imagens/Nothing\" (texture)"}},
        {"damaged picture", withPanel(R"({"picture": "Imagens/Damaged"})"),
         {"Bad.json: Root: TestPanel.picture: damaged resource \"Imagens/Damaged\" (texture): ", "Damaged.png cannot be read"}},
        {"resource path out of the folder", withPanel(R"({"sound": "../../etc/passwd"})"),
         {"TestPanel.sound: missing resource \"../../etc/passwd\" (audio)"}},
        {"fields that are not an object", R"({"objects": [{"name": "Root", "components": [{"type": "TestPanel", "fields": [1]}]}]})",
         {"Root: TestPanel: fields: expected an object, got a list of 1"}},
        {"component that is not an object", R"({"objects": [{"name": "Root", "components": ["TestPanel"]}]})",
         {"Root: components[0]: expected a component"}},
        {"objects nested too deep", nested(kMaxDepth + 2), {"objects nest deeper than 128 levels"}},
        {"malformed JSON", R"({"objects": [{"name": "Root",, }]})", {"Bad.json: not valid JSON: parse error at line 1, column"}},
        {"duplicate key", R"({"objects": [{"name": "Root", "name": "Two"}]})", {"Bad.json: duplicate key \"name\" in \"objects\""}},
        {"unknown object key", R"({"objects": [{"name": "Root", "actve": false}]})",
         {"Bad.json: Root: unknown key \"actve\" in an object"}},
        {"object without a name", R"({"objects": [{"name": "Root", "children": [{"active": true}]}]})",
         {"Bad.json: Root/children[0]: an object needs a \"name\""}},
        {"wrong active flag", R"({"objects": [{"name": "Root", "active": "yes"}]})", {"Root: active: expected true or false"}},
        {"rect object placed by position",
         R"({"objects": [{"name": "Root", "transform": {"position": [5, 0, 0]}, "rect": {}}]})",
         {"Root: transform.position: an object with a rect is placed by rect.anchoredPosition"}},
        {"unknown rect value", R"({"objects": [{"name": "Root", "rect": {"size": [1, 1]}}]})", {"Root: rect.size: no such rect value"}},
        {"scene that calls itself otherwise", R"({"scene": "Other", "objects": []})",
         {"Bad.json: \"scene\": the file of \"Bad\" says \"Other\""}},
        {"no object list", R"({"scene": "Bad"})", {"Bad.json: a scene file needs \"objects\""}},
        {"error inside a template it uses", withPanel(R"({"model": {"template": "Broken"}})"),
         {"templates/Broken.json: Broken/Face: TestCounter.total: expected an integer",
          "Bad.json: Root: TestPanel.model: template \"Broken\" has errors"}},
    };
    return cases;
}

struct Fixture {
    // Declared before `source`, so the folder is still there when the source is destroyed.
    ContentFolder content;
    std::shared_ptr<engine::SceneFileSource> source;

    Fixture() {
        engine::Log::setSink(nullptr);
        engine::Log::clear();
        // Names both scenes, although Bad has no file yet; the tests write it before they use it.
        content.write("scenes/build.json", R"({"scenes": ["Good", "Bad"]})");
        content.scene("Good", R"({"objects": [{"name": "Stays", "components": [{"type": "TestCounter"}]}]})");
        // The PNG signature followed by text. The file is there but cannot be decoded, which has
        // to be reported as damaged and not as missing.
        content.write("Resources/Imagens/Damaged.png", std::string("\x89PNG\r\n\x1a\n", 8) + "cut short");
        // The fault sits in a child of the template: `total` is an integer field and gets a text.
        // The scene using it must report both the template's own error and its own.
        content.templateFile("Broken", R"({"template": "Broken", "root": {"name": "Broken",
            "children": [{"name": "Face", "components": [{"type": "TestCounter", "fields": {"total": "x"}}]}]}})");
        source = std::make_shared<engine::SceneFileSource>(content.path());
    }
    ~Fixture() { engine::Log::restoreDefaultSink(); }
};

} // namespace

TEST(BadSceneFile, EachFaultIsReportedWithFileObjectAndFieldAndNothingOpens) {
    Fixture f;
    for (const auto& c : badCases()) {
        SCOPED_TRACE(c.what);
        // Overwrites the file of the case before. The one source serves the whole loop, so it has
        // to read the scene anew on each build.
        f.content.scene("Bad", c.scene);
        // The counter is static and shared with other tests, so the check below compares with this
        // value and not with zero.
        const int awakesBefore = Counter::awakes;

        // Built straight into a scene first, because this way returns the error text to compare.
        engine::Scene scene("Bad");
        const auto built = f.source->build("Bad", scene);
        // Fatal, because error() is read below and there is an error only when the build failed.
        ASSERT_FALSE(built);
        // Parts of the file that are in order must not stay behind either: in withPanel scenes
        // Scoreboard has no fault, yet it is not added.
        EXPECT_TRUE(scene.roots().empty());
        for (const auto& expected : c.expected) EXPECT_NE(built.error().find(expected), std::string::npos) << built.error();

        // A new World for each case, so that no scene opened earlier can hide a half-opened one.
        World world;
        world.setSceneSource(f.source);
        EXPECT_FALSE(world.openSceneNow("Bad"));
        EXPECT_EQ(world.activeSceneName(), "");
        // The world counts one scene even though none was opened; a failed opening must not add a
        // second.
        EXPECT_EQ(world.scenes().size(), 1u);
        EXPECT_EQ(world.find("Root"), nullptr);
        // No component may wake before the whole file has proved good. Scoreboard's TestCounter
        // would raise this number if objects were started as they were read.
        EXPECT_EQ(Counter::awakes, awakesBefore);
        EXPECT_TRUE(engine::Log::contains("scene \"Bad\" not opened: "));
    }
    // One of the cases used this template. A failed template must stay out of the cache, or later
    // scenes would get it without its error.
    EXPECT_FALSE(f.source->hasCachedTemplate("Broken"));
}

TEST(BadSceneFile, EveryErrorOfAFileIsReportedAtOnce) {
    Fixture f;
    // Four faults in three objects: two in the fields of A, an unknown component in B and a layer
    // in C that is not a number. Reading must go on after the first and also reach the references.
    f.content.scene("Bad", R"({"objects": [
      {"name": "A", "components": [{"type": "TestPanel", "fields": {"number": "x", "next": {"ref": "Nope"}}}]},
      {"name": "B", "components": [{"type": "Missing"}]},
      {"name": "C", "layer": "top"}]})");
    engine::Scene scene("Bad");
    const auto built = f.source->build("Bad", scene);
    ASSERT_FALSE(built);
    const std::string& error = built.error();
    for (const char* expected : {"A: TestPanel.number: expected an integer", "A: TestPanel.next: reference \"Nope\" leads nowhere",
                                 "B: components[0]: unknown component type \"Missing\"", "C: layer: expected an integer"})
        EXPECT_NE(error.find(expected), std::string::npos) << expected << "\n" << error;
    // Errors are joined by line breaks with none at the end, so three breaks mean exactly the four
    // errors and no follow-up ones.
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 3);
}

TEST(BadSceneFile, FailedLoadLeavesTheOpenSceneAsItWas) {
    Fixture f;
    World world;
    world.setSceneSource(f.source);
    // Opened at once, so that there is a live scene to lose when the next load fails.
    ASSERT_TRUE(world.openSceneNow("Good"));
    f.content.scene("Bad", withPanel(R"({"next": {"ref": "Nowhere"}})"));
    world.loadScene("Bad");
    // The failed load has had its frame by the time the open scene is checked.
    world.frame(1.0 / 60);
    EXPECT_EQ(world.activeSceneName(), "Good");
    ASSERT_NE(world.find("Stays"), nullptr);
    // Finding the object is not enough: its component must still be active and enabled, so the old
    // scene may not be shut down before the new one is known to be good.
    EXPECT_TRUE(world.find("Stays")->getComponent<Counter>()->isActiveAndEnabled());
}

TEST(BadSceneFile, BrokenTemplateIsNotCachedAndLoadsOnceMended) {
    Fixture f;
    f.content.scene("Bad", withPanel(R"({"model": {"template": "Broken"}})"));
    engine::Scene first("Bad");
    // This failing build comes first, so that a broken template kept by the source would show up
    // in the second one.
    ASSERT_FALSE(f.source->build("Bad", first));
    EXPECT_FALSE(f.source->hasCachedTemplate("Broken"));

    // Same template name and same file, now with a number for `total`. The source is not told of
    // the change, so the second build succeeds only if it reads the file again.
    f.content.templateFile("Broken", R"({"template": "Broken", "root": {"name": "Broken",
        "children": [{"name": "Face", "components": [{"type": "TestCounter", "fields": {"total": 4}}]}]}})");
    engine::Scene second("Bad");
    const auto built = f.source->build("Bad", second);
    ASSERT_TRUE(built) << built.error();
    // Root and Scoreboard. Objects made from the template are not among the roots.
    ASSERT_EQ(second.roots().size(), 2u);
    auto* panel = second.roots()[0]->getComponent<Panel>();
    ASSERT_NE(panel, nullptr);
    // The panel's model is the template's object, and its Face has the 4 from the mended file.
    EXPECT_EQ(panel->model->findChild("Face")->getComponent<Counter>()->total, 4);
}
