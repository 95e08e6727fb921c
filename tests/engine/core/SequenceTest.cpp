/*
 * Checks coroutine sequences that belong to a component: when they run, when they resume and when
 * they are freed. startSequence runs the body up to its first wait, and each frame of the world
 * then resumes those whose wait is over. Steps writes a log line around its waits, so the log
 * shows how far a sequence came, and FrameCounter shows whether its coroutine frame still exists.
 * Deactivating or destroying the object stops its sequences, while disabling the component does
 * not.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/support/CoreFixtures.h"

using engine::Sequence;
using engine::World;

namespace {

// Counts live coroutine frames so a test can see that a stopped sequence was freed.
struct FrameCounter {
    static inline int live = 0;
    FrameCounter() { ++live; }
    // Copies count as well, so that each destructor call has a matching increment.
    FrameCounter(const FrameCounter&) { ++live; }
    ~FrameCounter() { --live; }
};

class Steps : public engine::Component {
public:
    std::vector<std::string> log;
    double now() const { return engine::Time::time(); }

    Sequence waits(float seconds, std::string label) {
        // A local of the coroutine lives in its frame, so it goes when the body ends or when the
        // suspended frame is destroyed.
        FrameCounter alive;
        log.push_back(label + ".begin");
        co_await engine::waitSeconds(seconds);
        log.push_back(label + ".end");
    }
    Sequence frames(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back("frame" + std::to_string(engine::Time::frameCount()));
            co_await engine::nextFrame();
        }
    }
    Sequence parent() {
        log.push_back("parent.begin");
        // The child runs up to its own first wait at once, and the parent goes on only after the
        // child has ended.
        co_await waits(0.1f, "child");
        log.push_back("parent.end");
    }
    Sequence deactivatesItself() {
        FrameCounter alive;
        log.push_back("self.begin");
        // This stops the very sequence that is running.
        object().setActive(false);
        log.push_back("self.after");  // still runs: the frame is freed only once it suspends
        co_await engine::nextFrame();
        log.push_back("self.never");
    }
    // The flag is read again through the pointer while waiting, so it has to outlive the sequence.
    Sequence untilFlag(bool* flag) {
        co_await engine::waitUntil([flag] { return *flag; });
        log.push_back("flag");
    }
    Sequence operation(engine::AsyncOperationPtr op) {
        co_await op;
        log.push_back("op.done");
    }
    Sequence endOfFrame() {
        co_await engine::endOfFrame();
        log.push_back("eof");
    }
};

class Flag : public engine::AsyncOperation {
public:
    bool done = false;
    bool isDone() const override { return done; }
};

} // namespace

TEST(Sequence, WaitsSecondsOfGameTimeRunningAtOnceUntilTheFirstWait) {
    World world;
    auto& s = world.createObject("O").addComponent<Steps>();
    s.startSequence(s.waits(0.5f, "w"));
    EXPECT_EQ(s.log, (std::vector<std::string>{"w.begin"}));
    // 29 / 60 is about 0.483 s, still short of 0.5.
    testsupport::runFrames(world, 29);
    EXPECT_EQ(s.log.size(), 1u);
    testsupport::runFrames(world, 1);  // 30 frames of 1/60 s
    EXPECT_EQ(s.log, (std::vector<std::string>{"w.begin", "w.end"}));
    EXPECT_EQ(s.runningSequences(), 0u);
}

TEST(Sequence, GameTimeScaleZeroHoldsWaits) {
    World world;
    auto& s = world.createObject("O").addComponent<Steps>();
    s.startSequence(s.waits(0.1f, "w"));
    world.time().timeScale = 0;
    // A hundred frames at scale 0 add no game time, so the wait of 0.1 s makes no progress.
    testsupport::runFrames(world, 100);
    EXPECT_EQ(s.log.size(), 1u);
    world.time().timeScale = 1;
    // 7 / 60 is about 0.117 s. Six frames would land right on 0.1, where rounding could decide.
    testsupport::runFrames(world, 7);
    EXPECT_EQ(s.log.back(), "w.end");
}

TEST(Sequence, OneFrameWaitsResumeOncePerFrame) {
    World world;
    auto& s = world.createObject("O").addComponent<Steps>();
    s.startSequence(s.frames(3));
    testsupport::runFrames(world, 5);
    // The first entry is written inside startSequence, before any frame has run, hence frame0. The
    // next two come from one resumption in each of the first two frames.
    EXPECT_EQ(s.log, (std::vector<std::string>{"frame0", "frame1", "frame2"}));
}

TEST(Sequence, ParentWaitsForItsChild) {
    World world;
    auto& s = world.createObject("O").addComponent<Steps>();
    s.startSequence(s.parent());
    EXPECT_EQ(s.log, (std::vector<std::string>{"parent.begin", "child.begin"}));
    // 12 / 60 = 0.2 s, well past the child's 0.1 s and with frames to spare for the parent to go
    // on.
    testsupport::runFrames(world, 12);
    EXPECT_EQ(s.log, (std::vector<std::string>{"parent.begin", "child.begin", "child.end", "parent.end"}));
}

TEST(Sequence, DeactivatedMidWaitNeverResumesAndIsFreedEvenAfterReactivation) {
    World world;
    auto& o = world.createObject("O");
    auto& s = o.addComponent<Steps>();
    s.startSequence(s.waits(0.2f, "w"));
    s.startSequence(s.parent());
    // One counter is in waits and one in the child that parent started; parent itself has none.
    EXPECT_EQ(FrameCounter::live, 2);
    testsupport::runFrames(world, 3);
    o.setActive(false);
    // Both are freed inside setActive, the nested child along with its parent, before another
    // frame runs.
    EXPECT_EQ(FrameCounter::live, 0);
    EXPECT_EQ(s.runningSequences(), 0u);
    testsupport::runFrames(world, 5);
    o.setActive(true);
    // A full second, so either wait would have ended by now had it been kept.
    testsupport::runFrames(world, 60);
    EXPECT_EQ(s.log, (std::vector<std::string>{"w.begin", "parent.begin", "child.begin"}));
}

TEST(Sequence, DestroyedOwnerNeverResumes) {
    World world;
    auto& o = world.createObject("O");
    auto& s = o.addComponent<Steps>();
    s.startSequence(s.waits(0.05f, "w"));
    // Carried out at the end of the first frame, about 0.017 s in, so the owner is gone before the
    // wait of 0.05 s is over.
    world.destroy(o);
    testsupport::runFrames(world, 10);
    EXPECT_EQ(FrameCounter::live, 0);
    EXPECT_EQ(world.sequences().count(), 0u);
}

TEST(Sequence, SequenceThatDeactivatesItsOwnObjectIsFreedSafely) {
    World world;
    auto& o = world.createObject("O");
    auto& s = o.addComponent<Steps>();
    s.startSequence(s.deactivatesItself());
    // The body reached its first wait inside startSequence, already stopped by then, so its frame
    // is gone when that call returns.
    EXPECT_EQ(FrameCounter::live, 0);
    o.setActive(true);
    testsupport::runFrames(world, 3);
    EXPECT_EQ(s.log, (std::vector<std::string>{"self.begin", "self.after"}));
}

TEST(Sequence, DisablingTheComponentKeepsItsSequences) {
    World world;
    auto& s = world.createObject("O").addComponent<Steps>();
    s.startSequence(s.waits(0.05f, "w"));
    s.setEnabled(false);
    // 4 / 60 is about 0.067 s, enough for a wait of 0.05 s.
    testsupport::runFrames(world, 4);
    EXPECT_EQ(s.log.back(), "w.end");
}

TEST(Sequence, StopOneOrAll) {
    World world;
    auto& s = world.createObject("O").addComponent<Steps>();
    auto first = s.startSequence(s.waits(0.05f, "a"));
    s.startSequence(s.waits(0.05f, "b"));
    // The sequence has already written a.begin, so stopping it only keeps a.end from appearing.
    s.stopSequence(first);
    testsupport::runFrames(world, 4);
    EXPECT_EQ(s.log, (std::vector<std::string>{"a.begin", "b.begin", "b.end"}));
    s.startSequence(s.waits(0.05f, "c"));
    s.stopAllSequences();
    testsupport::runFrames(world, 4);
    EXPECT_EQ(s.log.back(), "c.begin");
}

TEST(Sequence, ConditionOperationAndEndOfFrame) {
    World world;
    auto& s = world.createObject("O").addComponent<Steps>();
    bool flag = false;
    auto op = std::make_shared<Flag>();
    s.startSequence(s.untilFlag(&flag));
    s.startSequence(s.operation(op));
    // Neither body writes before its wait, so the log stays empty while both conditions are false.
    testsupport::runFrames(world, 3);
    EXPECT_TRUE(s.log.empty());
    flag = true;
    op->done = true;
    world.frame(0.01);
    EXPECT_EQ(s.log, (std::vector<std::string>{"flag", "op.done"}));

    // The end of the frame comes after rendering, in the same frame.
    struct Render : engine::WorldSystem {
        Steps* s;
        void render(World&) override { s->log.push_back("render"); }
    };
    auto render = std::make_shared<Render>();
    render->s = &s;
    world.addSystem(render);
    s.log.clear();
    s.startSequence(s.endOfFrame());
    world.frame(0.01);
    EXPECT_EQ(s.log, (std::vector<std::string>{"render", "eof"}));
}

TEST(Sequence, ResumeInTheOrderTheyBeganWaiting) {
    World world;
    auto& a = world.createObject("A").addComponent<Steps>();
    auto& b = world.createObject("B").addComponent<Steps>();
    std::vector<std::string> order;
    // The captured reference lives in the lambda object, not in the coroutine frame, so tagged has
    // to stay alive until its sequences end. The name is a parameter and is copied into the frame.
    auto tagged = [&order](std::string name) -> Sequence {
        co_await engine::nextFrame();
        order.push_back(name);
    };
    // Started before a's, although A was created first: the order of waiting decides, not the
    // order of the objects.
    b.startSequence(tagged("b"));
    a.startSequence(tagged("a"));
    world.frame(0.01);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
}

TEST(Sequence, NotStartedOnAnInactiveObject) {
    World world;
    auto& o = world.createObject("O");
    auto& s = o.addComponent<Steps>();
    o.setActive(false);
    engine::Log::setSink(nullptr);
    // The result is 0 when nothing was started. The body has not run even up to its first wait, so
    // there is neither a log line nor a live counter.
    EXPECT_EQ(s.startSequence(s.waits(0.1f, "w")), 0u);
    engine::Log::restoreDefaultSink();
    EXPECT_TRUE(s.log.empty());
    EXPECT_EQ(FrameCounter::live, 0);
}

// Many owners waiting side by side: leaving the tree stops one owner's sequences and no other's,
// and the rest keep the order they began waiting in, also across waits begun again.
TEST(Sequence, OneOwnerStopsAmongManyAndTheOthersKeepTheirOrder) {
    World world;
    std::vector<Steps*> owners;
    for (int i = 0; i < 6; ++i) owners.push_back(&world.createObject("O" + std::to_string(i)).addComponent<Steps>());
    std::vector<std::string> order;
    auto twice = [&order](std::string name) -> Sequence {
        for (int round = 0; round < 2; ++round) {
            co_await engine::nextFrame();
            order.push_back(name + std::to_string(round));
        }
    };
    // Started from 5 down to 0, so that the expected order differs from the order of creation.
    for (int i = 5; i >= 0; --i) owners[static_cast<std::size_t>(i)]->startSequence(twice(std::to_string(i)));
    // A second sequence for the same owner, with a wait far longer than the test, so it can only
    // end by being stopped.
    owners[2]->startSequence(owners[2]->waits(10, "long"));
    EXPECT_EQ(owners[2]->runningSequences(), 2u);
    owners[2]->object().setActive(false);
    EXPECT_EQ(owners[2]->runningSequences(), 0u);
    EXPECT_EQ(owners[3]->runningSequences(), 1u);
    testsupport::runFrames(world, 3);
    // The first digit is the owner and the second the round. Owner 2 is missing from both rounds,
    // and the second round keeps the order of the first.
    EXPECT_EQ(order, (std::vector<std::string>{"50", "40", "30", "10", "00", "51", "41", "31", "11", "01"}));
    EXPECT_EQ(world.sequences().count(), 0u);
}
