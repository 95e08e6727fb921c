#pragma once
// The automation driver: plays a script against the running app through the real input path,
// on the virtual clock (offscreen) or in real time (in a window), and checks what a pupil would see.
#include <ostream>
#include <string>
#include <vector>

#include "app/Script.h"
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
    virtual bool screenshot(const std::string& path, std::string& error,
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
    bool positionOf(const std::string& name, engine::Vec2& at, std::string& failure) const;
    bool expectEqual(const std::string& what, const std::string& expected, const std::string& seen, std::string& failure);

    bool wait(const Command& c, std::string& failure);
    bool runFrames(const Command& c, std::string& failure);
    bool tap(const Command& c, std::string& failure);
    bool press(const Command& c, std::string& failure);
    bool release(const Command& c, std::string& failure);
    bool drag(const Command& c, std::string& failure);
    bool type(const Command& c, std::string& failure);
    bool key(const Command& c, std::string& failure);
    bool screenshot(const Command& c, std::string& failure);
    bool putPicture(const Command& c, std::string& failure);
    bool expectScene(const Command& c, std::string& failure);
    bool expectActive(const Command& c, std::string& failure);
    bool expectText(const Command& c, std::string& failure);
    bool expectPref(const Command& c, std::string& failure);
    bool expectLog(const Command& c, std::string& failure);
    bool expectFile(const Command& c, std::string& failure);
    bool expectTracked(const Command& c, std::string& failure);
    bool setPref(const Command& c, std::string& failure);
    bool setPrefInt(const Command& c, std::string& failure);
    bool dumpTree(const Command& c, std::string& failure);
    bool quit(const Command& c, std::string& failure);
    bool camera(const Command& c, std::string& failure);
    bool clock(const Command& c, std::string& failure);

    DriverHost& host_;
    std::ostream& out_;
    engine::Vec2 pointer_{0, 0};
    bool quit_ = false;
};

} // namespace app
