/*
 * Loads scenes and templates from JSON files and checks what comes out: field values, references,
 * event bindings, copies of templates and the build list. Each test makes a Fixture, which writes
 * the JSON texts below into a content folder and gives the World a SceneFileSource over it; the
 * test then opens a scene through the world or asks the source directly. The expected numbers come
 * straight from those texts, so both have to change together. Counter::awakes is shared by the
 * whole process, so tests compare it with a value taken beforehand instead of a fixed count.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/scene/SceneFileSource.h"
#include "tests/support/ContentFolder.h"
#include "tests/engine/scene/TestComponents.h"

using engine::ObjectRef;
using engine::SceneObject;
using engine::World;
using namespace scenetest;

namespace {

// Canvas comes first on purpose: it refers to Canvas/Panel/Last and to Scoreboard, which stand
// later in the text, so those references can't be resolved in a single pass. A "ref" here is a
// path from a scene root. The order of the onTap bindings matters too, since Add has to run before
// Twice for the total the binding test expects.
const char* kMenu = R"({
  "scene": "Menu",
  "objects": [
    { "name": "Canvas", "tag": "UI", "layer": 5,
      "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
      "components": [
        { "type": "TestPanel", "fields": {
            "on": true, "number": 7, "speed": 2, "text": "olá", "size": [10, 20], "where": [1, 2, 3],
            "colour": [0.5, 0.25, 1, 1], "background": "#FF000080", "mode": 2,
            "next": {"ref": "Canvas/Panel/Last"},
            "score": {"ref": "Scoreboard"},
            "model": {"template": "Card"},
            "modelScore": {"template": "Card"},
            "picture": "Imagens/Button",
            "sound": "Audios/Ping",
            "groups": [
              {"title": "a", "colour": "#00FF00", "entries": [
                {"label": "x", "value": 1, "target": {"ref": "Canvas/Panel"}, "marks": [1, 2, 3]},
                {"label": "y"}]},
              {"title": "b"}],
            "targets": [{"ref": "Canvas"}, null, {"ref": "Scoreboard"}],
            "grid": [[1, 2], [3]],
            "onTap": [
              {"target": {"ref": "Scoreboard"}, "component": "TestCounter", "op": "Add", "arg": 3},
              {"target": {"ref": "Scoreboard"}, "component": "TestCounter", "op": "Resize", "arg": 2},
              {"target": {"ref": "Scoreboard"}, "component": "TestCounter", "op": "Name", "arg": "hello"},
              {"target": {"ref": "Scoreboard"}, "component": "TestCounter", "op": "Mark", "arg": {"ref": "Canvas/Panel"}},
              {"target": {"ref": "Scoreboard"}, "component": "TestDoubleCounter", "op": "Twice"},
              {"target": {"ref": "Canvas/Panel"}, "op": "SetActive", "arg": false}]}},
        { "type": "TestCounter", "enabled": false }],
      "children": [
        { "name": "Panel",
          "transform": {"position": [0, 0, -1]},
          "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [10, -20], "sizeDelta": [300, 200]},
          "children": [
            { "name": "Last", "active": false,
              "transform": {"position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2, 2]} }] }] },
    { "name": "Scoreboard",
      "components": [{"type": "TestDoubleCounter", "fields": {"total": 1, "factor": 3}}] }
  ]
})";

// Inside a template a "ref" is relative to its root: "." is the root itself and "Face/Shine" a
// grandchild. The text also names its own template and "Back", which names "Card" in turn.
const char* kCard = R"({
  "template": "Card",
  "root": {
    "name": "Card", "rect": {"sizeDelta": [80, 120]},
    "components": [
      {"type": "TestCounter", "fields": {"total": 5}},
      {"type": "TestCard", "fields": {
        "face": {"ref": "Face"}, "own": {"ref": "."}, "self": {"template": "Card"}, "other": {"template": "Back"},
        "parts": [{"ref": "."}, {"ref": "Face/Shine"}],
        "onFlip": [
          {"target": {"ref": "Face"}, "op": "SetActive", "arg": false},
          {"target": {"ref": "."}, "component": "TestCounter", "op": "Add", "arg": 10},
          {"target": {"ref": "."}, "component": "TestCounter", "op": "Mark", "arg": {"ref": "Face/Shine"}}]}}],
    "children": [{"name": "Face", "children": [{"name": "Shine"}]}]
  }
})";

// Closes the circle Card, Back, Card. Loading that simply followed each template reference to its
// end would not finish on this pair.
const char* kBack = R"({"template": "Back", "root": {"name": "Back",
  "components": [{"type": "TestBackRef", "fields": {"origin": {"template": "Card"}}}]}})";

// Members are destroyed in reverse order, so the source handle and the world go before the content
// folder they were built on.
struct Fixture {
    ContentFolder content;
    World world;
    std::shared_ptr<engine::SceneFileSource> source;

    Fixture() {
        // With a null sink messages aren't printed, yet Log::contains still finds them, which the
        // build list test relies on.
        engine::Log::setSink(nullptr);
        // "Later" is listed but no file is written for it, so that a listed scene without a file
        // can be tested.
        content.write("scenes/build.json", R"({"scenes": ["Menu", "Later"]})");
        content.scene("Menu", kMenu);
        content.templateFile("Card", kCard);
        content.templateFile("Back", kBack);
        content.picture("Imagens/Button", 4, 3);
        // The loading test expects 0.1 s for these 800 samples, which means 8000 samples per
        // second.
        content.sound("Audios/Ping", 800);
        source = std::make_shared<engine::SceneFileSource>(content.path());
        world.setSceneSource(source);
    }
    // Runs even when an ASSERT leaves the test early, so a failing test doesn't silence the ones
    // after it.
    ~Fixture() { engine::Log::restoreDefaultSink(); }
};

// Every object a component's fields and bindings refer to.
class RefCollector final : public engine::FieldVisitor {
public:
    std::vector<SceneObject*> objects;
    void objectRef(std::string_view, ObjectRef& r) override { add(r.get()); }
    // A component reference is noted as the object that carries the component, so both kinds of
    // reference can be checked against a tree in the same way.
    void componentRef(std::string_view, engine::ComponentSlot& slot) override {
        if (auto* c = slot.get()) add(&c->object());
    }
    void event(std::string_view, engine::Event& e) override {
        for (auto& b : e.bindings) {
            add(b.target.get());
            // The argument is a variant; numbers and strings in it refer to no object and are
            // passed over.
            if (auto* arg = std::get_if<ObjectRef>(&b.argument)) add(arg->get());
        }
    }

private:
    void add(SceneObject* o) {
        // Empty references are dropped here, so callers may dereference every entry.
        if (o) objects.push_back(o);
    }
};

// Goes through the described fields of each component on the root and the objects below it. An
// object referred to twice appears twice, as Face does through both the face field and an onFlip
// binding.
std::vector<SceneObject*> referencesIn(SceneObject& root) {
    RefCollector collector;
    root.forEachInTree([&](SceneObject& o) {
        for (auto& c : o.components()) c->type().visitFields(collector, *c);
    });
    return collector.objects;
}

// The root is compared separately so that it counts as part of its own tree.
bool inTree(const SceneObject* o, const SceneObject& root) { return o == &root || o->isChildOf(root); }

} // namespace

TEST(SceneFile, LoadsEveryKindOfValueAndReference) {
    Fixture f;
    const int awakesBefore = Counter::awakes;
    ASSERT_TRUE(f.world.openSceneNow("Menu"));
    EXPECT_EQ(f.world.activeSceneName(), "Menu");

    SceneObject* canvas = f.world.find("Canvas");
    SceneObject* scoreboard = f.world.find("Scoreboard");
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(scoreboard, nullptr);
    SceneObject* panelObject = canvas->findChild("Panel");
    // Last is inactive in the file. It is reached with findChild because World::find passes over
    // inactive objects.
    SceneObject* last = canvas->findChild("Panel/Last");
    ASSERT_NE(panelObject, nullptr);
    ASSERT_NE(last, nullptr);

    // Object values.
    EXPECT_EQ(canvas->tag(), "UI");
    EXPECT_EQ(canvas->layer(), 5);
    EXPECT_FALSE(last->activeSelf());
    EXPECT_EQ(last->localPosition(), engine::Vec3(1, 2, 3));
    EXPECT_NEAR(last->localEulerAngles().z, 90, 1e-3);
    EXPECT_EQ(last->localScale(), engine::Vec3(2, 2, 2));
    ASSERT_NE(panelObject->rect(), nullptr);
    EXPECT_EQ(panelObject->rect()->anchorMin(), engine::Vec2(0, 1));
    EXPECT_EQ(panelObject->rect()->pivot(), engine::Vec2(0, 1));
    EXPECT_EQ(panelObject->rect()->anchoredPosition(), engine::Vec2(10, -20));
    EXPECT_EQ(panelObject->rect()->sizeDelta(), engine::Vec2(300, 200));
    // Panel has both a "transform" and a "rect" entry; the z of -1 from the transform must survive
    // the rect's placing.
    EXPECT_EQ(panelObject->localPosition().z, -1);

    auto* panel = canvas->getComponent<Panel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->on);
    EXPECT_EQ(panel->number, 7);
    EXPECT_EQ(panel->speed, 2.0f);
    EXPECT_EQ(panel->text, "olá");
    EXPECT_EQ(panel->size, engine::Vec2(10, 20));
    EXPECT_EQ(panel->where, engine::Vec3(1, 2, 3));
    EXPECT_EQ(panel->colour, engine::Color(0.5f, 0.25f, 1, 1));
    // The hex form ends in the alpha: in #FF000080 the red FF gives 1 and the alpha 80 is 128 of
    // 255, about 0.502.
    EXPECT_NEAR(panel->background.r, 1, 1e-6);
    EXPECT_NEAR(panel->background.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(panel->mode, Mode::Running);

    // References, forward ones included, and resources.
    EXPECT_EQ(panel->next.get(), last);
    // The file names just the object; the field's type picks the component. Scoreboard has a
    // DoubleCounter, which serves as the Counter asked for.
    EXPECT_EQ(panel->score.get(), scoreboard->getComponent<Counter>());
    ASSERT_NE(panel->model.get(), nullptr);
    EXPECT_EQ(panel->model->name(), "Card");
    EXPECT_EQ(panel->modelScore.get(), panel->model->getComponent<Counter>());
    ASSERT_TRUE(panel->picture);
    EXPECT_EQ(panel->picture.path, "Imagens/Button");
    EXPECT_EQ(panel->picture->width(), 4);
    // The same pointer, not merely an equal picture: the field and a direct load share one
    // texture.
    EXPECT_EQ(panel->picture.get(), engine::Resources::load<engine::Texture>("Imagens/Button").get());
    ASSERT_TRUE(panel->sound);
    EXPECT_NEAR(panel->sound->lengthSeconds(), 0.1, 1e-6);

    // Records in lists in records, lists of references, lists of lists.
    ASSERT_EQ(panel->groups.size(), 2u);
    EXPECT_EQ(panel->groups[0].title, "a");
    // Six hex digits carry no alpha, so it becomes 1.
    EXPECT_EQ(panel->groups[0].colour, engine::Color(0, 1, 0, 1));
    ASSERT_EQ(panel->groups[0].entries.size(), 2u);
    EXPECT_EQ(panel->groups[0].entries[0].value, 1);
    EXPECT_EQ(panel->groups[0].entries[0].target.get(), panelObject);
    EXPECT_EQ(panel->groups[0].entries[0].marks, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(panel->groups[0].entries[1].label, "y");
    EXPECT_EQ(panel->groups[1].colour, engine::Color(1, 1, 1, 1));  // left out: the default stays
    EXPECT_TRUE(panel->groups[1].entries.empty());
    ASSERT_EQ(panel->targets.size(), 3u);
    EXPECT_EQ(panel->targets[0].get(), canvas);
    // A JSON null keeps its place in the list as an empty reference, so the entries after it don't
    // move up.
    EXPECT_EQ(panel->targets[1].get(), nullptr);
    EXPECT_EQ(panel->targets[2].get(), scoreboard);
    EXPECT_EQ(panel->grid, (std::vector<std::vector<int>>{{1, 2}, {3}}));

    // Base fields through a derived type; the enabled flag; everything woke once it opened.
    auto* doubled = scoreboard->getComponent<DoubleCounter>();
    ASSERT_NE(doubled, nullptr);
    EXPECT_EQ(doubled->total, 1);
    EXPECT_EQ(doubled->factor, 3);
    auto counters = canvas->getComponents<Counter>();
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_FALSE(counters[0]->enabled());
    // The two are the Counter on Canvas, which wakes although it is disabled, and the
    // DoubleCounter on Scoreboard.
    EXPECT_EQ(Counter::awakes - awakesBefore, 2);  // the template's counter sleeps
}

TEST(SceneFile, EventBindingsCallTheirOperationsInOrder) {
    Fixture f;
    ASSERT_TRUE(f.world.openSceneNow("Menu"));
    auto* panel = f.world.find("Canvas")->getComponent<Panel>();
    auto* counter = f.world.find("Scoreboard")->getComponent<DoubleCounter>();
    // Taken before the event is raised, because its last binding deactivates the panel and the
    // path no longer resolves afterwards.
    SceneObject* panelObject = f.world.find("Canvas/Panel");
    ASSERT_EQ(panel->onTap.bindings.size(), 6u);

    panel->onTap.raise();
    // The total starts at 1, Add brings it to 4 and Twice multiplies by the factor 3, giving 12.
    // In the opposite order it would be 1 * 3 + 3 = 6.
    EXPECT_EQ(counter->total, (1 + 3) * 3);
    EXPECT_EQ(counter->scale, 2.0f);  // an integer argument to a float operation
    EXPECT_EQ(counter->last, "hello");
    EXPECT_EQ(counter->marked.get(), panelObject);
    EXPECT_FALSE(panelObject->activeSelf());
    EXPECT_EQ(f.world.find("Canvas/Panel"), nullptr);
}

TEST(SceneFile, TemplateStaysAsleepAndItsCopyPointsOnlyIntoItself) {
    Fixture f;
    ASSERT_TRUE(f.world.openSceneNow("Menu"));
    auto* panel = f.world.find("Canvas")->getComponent<Panel>();
    SceneObject& card = *panel->model;
    // A template root is inactive and belongs to no scene, so a search of the world doesn't find
    // it, though its components can be read through the pointer.
    EXPECT_FALSE(card.activeInHierarchy());
    EXPECT_EQ(card.scene(), nullptr);
    EXPECT_EQ(f.world.find("Card"), nullptr);

    // Templates that refer to each other both load; a template's self-reference is its root.
    auto* cardComponent = card.getComponent<Card>();
    ASSERT_NE(cardComponent, nullptr);
    EXPECT_EQ(cardComponent->self.get(), &card);
    ASSERT_NE(cardComponent->other.get(), nullptr);
    // Back leads to the very same Card root, not to a second one loaded on the way round.
    EXPECT_EQ(cardComponent->other->getComponent<BackRef>()->origin.get(), &card);

    const int awakesBefore = Counter::awakes;
    SceneObject& copy = f.world.instantiate(card, f.world.find("Canvas"));
    EXPECT_EQ(copy.name(), "Card(Clone)");
    EXPECT_TRUE(copy.activeInHierarchy());
    // The card holds a single Counter, and it first wakes in the copy.
    EXPECT_EQ(Counter::awakes - awakesBefore, 1);
    ASSERT_NE(copy.rect(), nullptr);
    EXPECT_EQ(copy.rect()->sizeDelta(), engine::Vec2(80, 120));

    auto* c = copy.getComponent<Card>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->face.get(), copy.findChild("Face"));
    EXPECT_EQ(c->own.get(), copy.getComponent<Counter>());
    // A template's reference to itself is turned to the copy, like the references to its children.
    EXPECT_EQ(c->self.get(), &copy);
    EXPECT_EQ(c->other.get(), cardComponent->other.get());  // another template stays what it is
    ASSERT_EQ(c->parts.size(), 2u);
    EXPECT_EQ(c->parts[1].get(), copy.findChild("Face/Shine"));
    // Covers binding targets and arguments as well as fields. The reference to Back passes because
    // Back lies outside the card's tree.
    for (SceneObject* o : referencesIn(copy)) EXPECT_FALSE(inTree(o, card)) << o->path();

    c->onFlip.raise();
    EXPECT_FALSE(copy.findChild("Face")->activeSelf());
    // The copy starts from the template's total of 5 and its own binding adds 10.
    EXPECT_EQ(copy.getComponent<Counter>()->total, 15);
    EXPECT_EQ(copy.getComponent<Counter>()->marked.get(), copy.findChild("Face/Shine"));
    // The template itself is untouched.
    EXPECT_TRUE(card.findChild("Face")->activeSelf());
    EXPECT_EQ(card.getComponent<Counter>()->total, 5);
}

TEST(SceneFile, TemplatesLoadOnceAndScenesReopen) {
    Fixture f;
    ASSERT_TRUE(f.world.openSceneNow("Menu"));
    SceneObject* first = f.world.find("Canvas")->getComponent<Panel>()->model.get();
    EXPECT_TRUE(f.source->hasCachedTemplate("Card"));
    EXPECT_TRUE(f.source->hasCachedTemplate("Back"));

    f.world.loadScene("Menu");
    // The frame has to run before the checks. Pointers into the scene opened earlier shouldn't be
    // used after it; the one kept in first belongs to a template, which outlives the reopening.
    f.world.frame(1.0 / 60);
    EXPECT_EQ(f.world.activeSceneName(), "Menu");
    EXPECT_EQ(f.world.find("Canvas")->getComponent<Panel>()->model.get(), first);
    EXPECT_EQ(f.source->templateRoot("Card").value(), first);
    const auto nothing = f.source->templateRoot("Nothing");
    ASSERT_FALSE(nothing);
    EXPECT_NE(nothing.error().find("unknown template \"Nothing\""), std::string::npos) << nothing.error();
}

TEST(SceneFile, BuildListGivesTheOrderAndTheFirstScene) {
    Fixture f;
    EXPECT_EQ(f.source->buildOrder(), (std::vector<std::string>{"Menu", "Later"}));
    EXPECT_EQ(f.source->firstScene(), "Menu");
    EXPECT_TRUE(f.source->has("Menu"));
    EXPECT_TRUE(f.source->has("Later"));  // listed, even without its file yet
    EXPECT_FALSE(f.source->has("Nowhere"));
    // Written after the source was made, so has() must also notice files that arrive later and
    // aren't in the build list.
    f.content.scene("Unlisted", R"({"objects": []})");
    EXPECT_TRUE(f.source->has("Unlisted"));
    // "../scenes/Menu" would lead back to a file that exists, so it is the form of the name that
    // is refused, not a missing file.
    for (const char* name : {"", ".", "..", "../scenes/Menu", "a/b", "a\\b"}) EXPECT_FALSE(f.source->has(name)) << name;

    EXPECT_FALSE(f.world.openSceneNow("Later"));  // listed but missing: a clear error, nothing opens
    EXPECT_TRUE(engine::Log::contains("Later.json: cannot read the file"));
    EXPECT_EQ(f.world.activeSceneName(), "");

    // A bad build list is reported and gives no first scene.
    f.content.write("scenes/build.json", R"({"scenes": ["Menu", "Menu", "../x", 3]})");
    engine::SceneFileSource broken(f.content.path());
    // One bad entry discards the whole list: "Menu" at index 0 is valid by itself and is still not
    // kept.
    EXPECT_TRUE(broken.buildOrder().empty());
    EXPECT_EQ(broken.firstScene(), "");
    EXPECT_TRUE(engine::Log::contains("build.json: scenes[1]: \"Menu\" is listed twice"));
    // Reading goes on after the first mistake, so a single load reports both. Indexes count from
    // 0.
    EXPECT_TRUE(engine::Log::contains("build.json: scenes[3]: expected a string"));
}
