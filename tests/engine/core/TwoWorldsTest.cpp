#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/support/CoreFixtures.h"

using engine::World;
using testsupport::Recorder;

namespace {

class Ticker : public engine::Component {
public:
    int ticks = 0;
    engine::Sequence tick() {
        while (true) {
            ++ticks;
            co_await engine::nextFrame();
        }
    }
};

} // namespace

// An object reaches its world through its scene, so what happens to it lands there, whichever
// world was made last.
TEST(TwoWorlds, AnObjectsLifecycleAndSequencesStayInItsOwnWorld) {
    std::vector<std::string> journal;  // outlives the worlds, which journal as they close
    World a;
    auto& o = a.createObject("O");
    o.setActive(false);
    auto& r = o.addComponent<Recorder>(&journal, "r");
    auto& ticker = o.addComponent<Ticker>();
    World b;
    ASSERT_EQ(&World::current(), &b);
    EXPECT_EQ(o.world(), &a);
    EXPECT_EQ(ticker.world(), &a);
    EXPECT_NE(a.id(), b.id());

    o.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.awake", "r.enable"}));
    b.frame(0.1);
    EXPECT_FALSE(r.hasStarted());  // its start waits in a's queue
    a.frame(0.1);
    EXPECT_TRUE(r.hasStarted());

    ticker.startSequence(ticker.tick());
    EXPECT_EQ(a.sequences().count(), 1u);
    EXPECT_EQ(b.sequences().count(), 0u);
    EXPECT_EQ(ticker.runningSequences(), 1u);
    b.frame(0.1);
    EXPECT_EQ(ticker.ticks, 1);
    a.frame(0.1);
    EXPECT_EQ(ticker.ticks, 2);

    auto& p = b.createObject("P");
    EXPECT_EQ(p.world(), &b);
    EXPECT_EQ(a.find("P"), nullptr);
    EXPECT_EQ(engine::find("P"), &p);  // the short forms speak to the current world

    o.setActive(false);
    EXPECT_EQ(a.sequences().count(), 0u);
    engine::Ref<Recorder> handle(r);
    a.destroy(o);
    b.frame(0.1);
    EXPECT_TRUE(handle);
    a.frame(0.1);
    EXPECT_FALSE(handle);
}

TEST(TwoWorlds, ASceneKnowsTheWorldThatOpenedIt) {
    auto source = std::make_shared<testsupport::LambdaSceneSource>();
    source->add("Game", [](engine::Scene& scene, std::string&) {
        scene.addRoot(engine::SceneObject::create("Root"));
        return true;
    });
    World a;
    a.setSceneSource(source);
    World b;
    ASSERT_TRUE(a.openSceneNow("Game"));
    EXPECT_EQ(a.activeScene()->world(), &a);
    EXPECT_EQ(a.find("Root")->world(), &a);
    EXPECT_EQ(b.activeScene()->world(), &b);
    EXPECT_EQ(engine::Scene("Loose").world(), nullptr);
    EXPECT_EQ(engine::SceneObject::create("Loose")->world(), nullptr);
}

namespace {
// Notes which world is current while its object is torn down.
class NotesCurrent : public engine::Component {
public:
    explicit NotesCurrent(std::uint64_t* out) : out_(out) {}
    void onDestroy() override { *out_ = World::current().id(); }

private:
    std::uint64_t* out_;
};
} // namespace

TEST(TwoWorlds, WorldsMayEndInAnyOrderAndTheNewestLiveOneStaysCurrent) {
    auto a = std::make_unique<World>();
    auto b = std::make_unique<World>();
    auto c = std::make_unique<World>();
    std::uint64_t currentWhileClosing = 0;
    b->createObject("B").addComponent<NotesCurrent>(&currentWhileClosing);
    const std::uint64_t idA = a->id(), idB = b->id(), idC = c->id();

    b.reset();  // one in the middle
    EXPECT_EQ(currentWhileClosing, idB);
    EXPECT_EQ(World::current().id(), idC);
    a.reset();  // an older one while a newer lives
    ASSERT_TRUE(World::exists());
    EXPECT_EQ(World::current().id(), idC);
    auto d = std::make_unique<World>();
    c.reset();
    EXPECT_EQ(World::current().id(), d->id());
    d.reset();
    EXPECT_FALSE(World::exists());
    EXPECT_NE(idA, idC);
}
