#pragma once
// The automation driver: plays a script against the running app through the real input path,
// on the virtual clock, and checks what a pupil would see.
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
};

class Driver {
public:
    Driver(DriverHost& host, std::ostream& out) : host_(host), out_(out) {}
    // 0 when every line passed, 1 at the first failure (which is reported).
    int run(const std::vector<Command>& script, const std::string& scriptName);

private:
    bool step(const Command& c, std::string& failure);
    void frames(int n);
    engine::SceneObject* lookup(const std::string& name) const;
    bool positionOf(const std::string& name, engine::Vec2& at, std::string& failure) const;
    void dumpTree();

    DriverHost& host_;
    std::ostream& out_;
    engine::Vec2 pointer_{0, 0};
    bool quit_ = false;
};

} // namespace app
