/*
 * Pins down which callbacks a component gets, in which order and in which frame. Recorder
 * components write lines such as "r.awake" into a journal shared by the test, and the tests drive
 * the world with setActive, setEnabled, destroy and frame, then compare the journal. Activation
 * wakes and enables at once, start waits for the next frame and comes before update, and
 * destruction waits for the end of the frame. Tests often clear the journal between steps so that
 * each comparison covers one step.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/support/CoreFixtures.h"

using engine::World;
using testsupport::Recorder;

namespace {

// Keeps the entries that end in the suffix, in journal order. An entry equal to the suffix is
// dropped, as it would have no label before it.
std::vector<std::string> only(const std::vector<std::string>& journal, const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& j : journal)
        if (j.size() > suffix.size() && j.compare(j.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(j);
    return out;
}

} // namespace

TEST(Lifecycle, TreeActivatedAtOnceRunsParentFirstThenStartsBeforeFirstUpdate) {
    std::vector<std::string> journal;  // outlives the world, which journals as it closes
    World world;
    auto& root = world.createObject("Root");
    // Switched off before anything is added, so that no component wakes until the whole tree
    // stands.
    root.setActive(false);
    root.addComponent<Recorder>(&journal, "root1");
    root.addComponent<Recorder>(&journal, "root2");
    auto& a = world.createObject("A", &root);
    a.addComponent<Recorder>(&journal, "a");
    auto& b = world.createObject("B", &root);
    b.addComponent<Recorder>(&journal, "b");
    auto& a1 = world.createObject("A1", &a);
    a1.addComponent<Recorder>(&journal, "a1");
    auto& off = world.createObject("Off", &root);
    // Its own switch is off, so activating the root later must pass over it: "off" appears in none
    // of the expected lists.
    off.setActive(false);
    off.addComponent<Recorder>(&journal, "off");
    EXPECT_TRUE(journal.empty());

    root.setActive(true);
    // The walk goes depth first, with a1 before b, and each component gets both awake and enable
    // before the next one is touched.
    const std::vector<std::string> expected = {"root1.awake", "root1.enable", "root2.awake", "root2.enable",
                                               "a.awake",     "a.enable",     "a1.awake",    "a1.enable",
                                               "b.awake",     "b.enable"};
    EXPECT_EQ(journal, expected);

    journal.clear();
    world.frame(1.0 / 60);
    EXPECT_EQ(only(journal, ".start"), (std::vector<std::string>{"root1.start", "root2.start", "a.start", "a1.start", "b.start"}));
    // Every start comes before any update.
    auto firstUpdate = std::find_if(journal.begin(), journal.end(), [](auto& s) { return s.ends_with(".update"); });
    auto lastStart = std::find_if(journal.rbegin(), journal.rend(), [](auto& s) { return s.ends_with(".start"); });
    // base() of the reverse iterator points one past the last start, hence the + 1 on the other
    // side. With five starts at 0 to 4 and the first update at 5, this compares 5 < 6.
    EXPECT_LT(lastStart.base() - journal.begin(), firstUpdate - journal.begin() + 1);

    journal.clear();
    // The disable calls come from within setActive, parent first, without a frame in between.
    root.setActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"root1.disable", "root2.disable", "a.disable", "a1.disable", "b.disable"}));
    journal.clear();
    root.setActive(true);
    // Awake and start run once only.
    EXPECT_EQ(journal, (std::vector<std::string>{"root1.enable", "root2.enable", "a.enable", "a1.enable", "b.enable"}));
}

TEST(Lifecycle, DisabledComponentWakesButIsNotEnabledOrStartedUntilEnabled) {
    std::vector<std::string> journal;  // outlives the world, which journals as it closes
    World world;
    auto& o = world.createObject("O");
    o.setActive(false);
    auto& r = o.addComponent<Recorder>(&journal, "r");
    // The component has not been awake yet, so switching it off here journals nothing.
    r.setEnabled(false);
    o.setActive(true);
    world.frame(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.awake"}));
    r.setEnabled(true);
    // The first frame after enabling brings start and update but no fixed step, although 0.1 s is
    // longer than one.
    world.frame(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.awake", "r.enable", "r.start", "r.update"}));
}

TEST(Lifecycle, DestroyIsCarriedOutAtTheEndOfTheFrameAndHandlesReadEmpty) {
    std::vector<std::string> journal;  // outlives the world, which journals as it closes
    World world;
    auto& o = world.createObject("O");
    auto& child = world.createObject("Child", &o);
    auto& r = child.addComponent<Recorder>(&journal, "r");
    engine::ObjectRef handle(o);
    // The component sits on the child, so this handle shows that destroying the parent takes the
    // whole subtree with it.
    engine::Ref<Recorder> componentHandle(r);
    world.frame(0.1);
    journal.clear();

    world.destroy(o);
    // Until the frame ends the object is only marked: handles still lead to it and its child can
    // still be found.
    EXPECT_TRUE(handle);
    EXPECT_EQ(world.find("Child"), &child);
    world.frame(0.1);
    // The number of fixed steps does not matter here. What counts is that the component still gets
    // a last update before disable and destroy.
    std::erase(journal, "r.fixed");
    EXPECT_EQ(journal, (std::vector<std::string>{"r.update", "r.disable", "r.destroy"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(componentHandle);
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(world.find("O"), nullptr);
    // Following an empty handle throws, while get() merely returns null.
    EXPECT_THROW(handle->name(), engine::MissingReference);
}

TEST(Lifecycle, DestroyingOneComponentLeavesTheObject) {
    std::vector<std::string> journal;  // outlives the world, which journals as it closes
    World world;
    auto& o = world.createObject("O");
    auto& r = o.addComponent<Recorder>(&journal, "r");
    engine::Ref<Recorder> handle(r);
    world.destroy(r);
    world.frame(0.1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
    EXPECT_EQ(world.find("O"), &o);
}

namespace {
// Fails in each update by following an empty handle. The count goes up before the throw, so it
// tells how often update was entered.
class Thrower : public engine::Component {
public:
    int updates = 0;
    void update() override {
        ++updates;
        engine::ObjectRef empty;
        empty->setActive(false);  // following an empty handle
    }
};
} // namespace

TEST(Lifecycle, AnErrorInACallbackIsLoggedAndTheFrameGoesOn) {
    std::vector<std::string> journal;
    World world;
    engine::Log::setSink(nullptr);
    engine::Log::clear();
    auto& o = world.createObject("Faulty");
    auto& t = o.addComponent<Thrower>();
    world.createObject("Other").addComponent<Recorder>(&journal, "other");
    testsupport::runFrames(world, 2);
    // A throwing component is not switched off: it is called again in the second frame, and the
    // object created after it gets both its updates too.
    EXPECT_EQ(t.updates, 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "other.update"), 2);
    EXPECT_TRUE(engine::Log::contains("update on \"Faulty\""));
    engine::Log::restoreDefaultSink();
}

TEST(Lifecycle, FixedStepsFollowGameTime) {
    std::vector<std::string> journal;  // outlives the world, which journals as it closes
    World world;
    world.createObject("O").addComponent<Recorder>(&journal, "r");
    world.frame(0.1);  // start, then five fixed steps of 0.02 s from the next frame on
    journal.clear();
    world.frame(0.1);
    // 0.1 s of game time holds 0.1 / 0.02 = 5 steps.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.fixed"), 5);
    journal.clear();
    // At scale 0 the same 0.1 s of real time adds no game time, so no fixed step falls due.
    world.time().timeScale = 0;
    world.frame(0.1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.fixed"), 0);
    EXPECT_EQ(engine::Time::deltaTime(), 0.0f);
}

namespace {

// The journal without the per-frame callbacks.
std::vector<std::string> transitions(const std::vector<std::string>& journal) {
    std::vector<std::string> out;
    for (auto& j : journal)
        if (!j.ends_with(".update") && !j.ends_with(".fixed")) out.push_back(j);
    return out;
}

// Enables another component from its own awake.
class Waker : public engine::Component {
public:
    engine::Component* target = nullptr;
    // When this runs in the activation walk, the target may still be asleep, so setEnabled has to
    // wake it first.
    void awake() override { target->setEnabled(true); }
};

} // namespace

TEST(Lifecycle, AComponentAddedToAnActiveObjectWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    std::vector<std::string> journal;  // outlives the world, which journals as it closes
    World world;
    auto& o = world.createObject("O");
    world.frame(0.1);
    auto& r = o.addComponent<Recorder>(&journal, "r");
    EXPECT_EQ(journal, (std::vector<std::string>{"r.awake", "r.enable"}));
    // Enabled is reached inside addComponent; start is tracked apart from the life stage and waits
    // for the next frame.
    EXPECT_EQ(r.lifeStage(), engine::LifeStage::Enabled);
    EXPECT_FALSE(r.hasStarted());
    journal.clear();
    world.frame(0.1);  // no fixed step before the start
    EXPECT_EQ(journal, (std::vector<std::string>{"r.start", "r.update"}));

    journal.clear();
    // Built outside the object so that it can be disabled before it is attached. addComponent on
    // an active object would have enabled it at once.
    auto off = std::make_shared<Recorder>(&journal, "off");
    off->setEnabled(false);
    o.attachComponent(off);
    world.frame(0.1);
    // The other recorder goes on updating in this journal, so its per-frame lines are filtered out
    // first.
    EXPECT_EQ(transitions(journal), (std::vector<std::string>{"off.awake"}));
    EXPECT_EQ(off->lifeStage(), engine::LifeStage::Awake);
}

TEST(Lifecycle, AComponentEnabledBeforeItsOwnAwakeWakesFirstAndOnce) {
    std::vector<std::string> journal;  // outlives the world, which journals as it closes
    World world;
    auto& o = world.createObject("O");
    o.setActive(false);
    // Added before r so that its awake runs first and reaches r while r is still asleep. When the
    // walk then comes to r, it must not wake or enable it again.
    auto& waker = o.addComponent<Waker>();
    auto& r = o.addComponent<Recorder>(&journal, "r");
    r.setEnabled(false);
    waker.target = &r;
    o.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.awake", "r.enable"}));
}

TEST(Lifecycle, DestroyingAComponentRunsOnlyTheStepsItHadReached) {
    struct Case {
        const char* what;
        bool objectActive;
        bool enabled;
        engine::LifeStage before;
        // The callbacks expected from destruction alone, as the journal is cleared just before
        // destroy.
        std::vector<std::string> destroy;
    };
    const Case cases[] = {
        {"enabled on an active object", true, true, engine::LifeStage::Enabled, {"r.disable", "r.destroy"}},
        {"disabled on an active object", true, false, engine::LifeStage::Awake, {"r.destroy"}},
        {"on an object never active", false, true, engine::LifeStage::Asleep, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> journal;  // outlives the world, which journals as it closes
        World world;
        auto& o = world.createObject("O");
        o.setActive(c.objectActive);
        auto& r = o.addComponent<Recorder>(&journal, "r");
        // In the second case addComponent has already enabled the component, so this disables it
        // again and leaves it at Awake. It therefore gets destroy without another disable.
        r.setEnabled(c.enabled);
        world.frame(0.1);
        EXPECT_EQ(r.lifeStage(), c.before);
        engine::Ref<Recorder> handle(r);
        journal.clear();
        world.destroy(r);
        world.destroy(r);  // asked twice, carried out once
        // The component can still be read here, since the request is carried out in the next
        // frame.
        EXPECT_TRUE(r.isDestroyPending());
        world.frame(0.1);
        EXPECT_EQ(transitions(journal), c.destroy);
        EXPECT_FALSE(handle);
        EXPECT_TRUE(o.components().empty());
    }
}
