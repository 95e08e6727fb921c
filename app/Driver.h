#pragma once
// The automation driver: plays a script against the running app through the real input path,
// on the virtual clock (offscreen) or in real time (in a window), and checks what a pupil would see.
#include <ostream>
#include <string>
#include <vector>

#include "app/Script.h"
#include "engine/core/Result.h"
#include "engine/core/World.h"
#include "engine/platform/AtomicFile.h"

namespace app {

// What the driver needs of the running app.
class DriverHost {
public:
    virtual ~DriverHost() = default;
    virtual engine::World& world() = 0;
    // Settles the queued input and runs one frame, rendering included.
    virtual void frame() = 0;
    // Writes the next rendered frame to a PNG file; with KeepExisting it never replaces one, even
    // when another process takes the name between a look and the write.
    virtual engine::Result<> screenshot(const std::string& path,
                                        engine::WriteMode mode = engine::WriteMode::ReplaceExisting) = 0;
    virtual int fps() const = 0;
    virtual bool quitRequested() const = 0;
    // A window on the real clock: waits are real seconds, however many frames they hold.
    virtual bool realTime() const { return false; }
};

class Driver {
public:
    Driver(DriverHost& host, std::ostream& out) : host_(host), out_(out) {}
    // 0 when every line passed, 1 at the first failure (which is reported).
    int run(const std::vector<Command>& script, const std::string& scriptName);

private:
    friend std::span<const DriverCommand> driverCommands();

    void frames(int n);
    engine::SceneObject* lookup(const std::string& name) const;
    engine::Result<engine::Vec2> positionOf(const std::string& name) const;
    engine::Result<> expectEqual(const std::string& what, const std::string& expected, const std::string& seen);

    engine::Result<> wait(const Command& c);
    engine::Result<> runFrames(const Command& c);
    engine::Result<> tap(const Command& c);
    engine::Result<> press(const Command& c);
    engine::Result<> release(const Command& c);
    engine::Result<> drag(const Command& c);
    engine::Result<> type(const Command& c);
    engine::Result<> key(const Command& c);
    engine::Result<> screenshot(const Command& c);
    engine::Result<> putPicture(const Command& c);
    engine::Result<> expectScene(const Command& c);
    engine::Result<> expectActive(const Command& c);
    engine::Result<> expectText(const Command& c);
    engine::Result<> expectPref(const Command& c);
    engine::Result<> expectLog(const Command& c);
    engine::Result<> expectFile(const Command& c);
    engine::Result<> expectTracked(const Command& c);
    engine::Result<> setPref(const Command& c);
    engine::Result<> setPrefInt(const Command& c);
    engine::Result<> dumpTree(const Command& c);
    engine::Result<> quit(const Command& c);
    engine::Result<> camera(const Command& c);
    engine::Result<> clock(const Command& c);

    DriverHost& host_;
    std::ostream& out_;
    engine::Vec2 pointer_{0, 0};
    bool quit_ = false;
};

} // namespace app
