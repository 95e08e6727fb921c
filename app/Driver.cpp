#include "app/Driver.h"

#include <chrono>
#include <cmath>
#include <filesystem>

#include "app/ScreenPosition.h"
#include "engine/ar/ArCameraController.h"
#include "engine/core/Reflection.h"
#include "engine/platform/CameraChoice.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace app {

using engine::InputFeed;
using engine::SceneObject;
using engine::Vec2;

int Driver::run(const std::vector<Command>& script, const std::string& scriptName) {
    for (const Command& c : script) {
        if (quit_ || host_.quitRequested()) break;
        std::string failure;
        // A command that did not come from parseScript has no entry of the table.
        const bool passed = c.command ? (this->*c.command->run)(c, failure) : (failure = "not a command of the table", false);
        if (!passed) {
            out_ << scriptName << ":" << c.line << ": " << c.source << "\n    " << failure << "\n";
            return 1;
        }
    }
    return 0;
}

void Driver::frames(int n) {
    for (int i = 0; i < n && !host_.quitRequested(); ++i) host_.frame();
}

// An active object by name or path first; otherwise any object, so "expect inactive" can see it.
SceneObject* Driver::lookup(const std::string& name) const {
    auto& world = host_.world();
    if (SceneObject* o = world.find(name)) return o;
    SceneObject* found = nullptr;
    world.forEachObject(true, [&](SceneObject& o) {
        if (o.name() == name || o.path() == name) found = &o;
        return found == nullptr;
    });
    return found;
}

bool Driver::positionOf(const std::string& name, Vec2& at, std::string& failure) const {
    SceneObject* o = host_.world().find(name);
    if (!o) {
        failure = lookup(name) ? "\"" + name + "\" is not active" : "no object \"" + name + "\"";
        return false;
    }
    auto p = screenPositionOf(*o);
    if (!p) {
        failure = "\"" + name + "\" has no place on the screen";
        return false;
    }
    at = *p;
    return true;
}

std::span<const DriverCommand> driverCommands() {
    // Shapes: W a word, T the rest of the line, N seconds, I a whole number, > the word "to",
    // S an optional step count, F a number of pixels.
    static const DriverCommand table[] = {
        {"wait", Op::Wait, "SECONDS", "N", "runs frames for that much game time (real seconds in a window)", &Driver::wait},
        {"frames", Op::Frames, "N", "I", "runs N frames", &Driver::runFrames},
        {"tap", Op::Tap, "OBJECT", "W", "presses and releases at the object's screen position", &Driver::tap},
        {"press", Op::Press, "OBJECT", "W", "presses there and holds", &Driver::press},
        {"release", Op::Release, "", "", "releases where the pointer is", &Driver::release},
        {"drag", Op::Drag, "OBJECT to OBJECT [STEPS]", "W>WS",
         "presses on the first, moves in STEPS frames (default 10), releases on the second", &Driver::drag},
        {"drag-by", Op::DragBy, "OBJECT DX DY", "WFF", "the same, by a distance in pixels (y up), always in 10 steps",
         &Driver::drag},
        {"type", Op::Type, "OBJECT TEXT", "WT", "taps the field, then types the text", &Driver::type},
        {"key", Op::Key, "NAME", "W", "presses a key (\"Return\", \"Backspace\", \"Escape\" …)", &Driver::key},
        {"screenshot", Op::Screenshot, "PATH", "T", "writes the next rendered frame as a PNG", &Driver::screenshot},
        {"put-picture", Op::PutPicture, "NAME", "W",
         "writes the next rendered frame as NAME.png into the data folder, where saved pictures live (a bare name, never replacing a file)",
         &Driver::putPicture},
        {"expect scene", Op::ExpectScene, "NAME", "T", "the active scene", &Driver::expectScene},
        {"expect active", Op::ExpectActive, "OBJECT", "W", "the object is active in the tree", &Driver::expectActive},
        {"expect inactive", Op::ExpectInactive, "OBJECT", "W", "the object is inactive in the tree", &Driver::expectActive},
        {"expect text", Op::ExpectText, "OBJECT TEXT", "WT", "the text the object (or its first child with a text) shows",
         &Driver::expectText},
        {"expect pref", Op::ExpectPref, "KEY VALUE", "WT", "a stored preference (text, or an integer in decimal)",
         &Driver::expectPref},
        {"expect log", Op::ExpectLog, "TEXT", "T", "a diagnostic line containing TEXT was written", &Driver::expectLog},
        {"expect file", Op::ExpectFile, "GLOB", "T", "a file matching GLOB exists in the data folder", &Driver::expectFile},
        {"expect tracked", Op::ExpectTracked, "PAGE", "W", "the AR camera tracks the book page now (\"Pagina2\")",
         &Driver::expectTracked},
        {"expect lost", Op::ExpectLost, "PAGE", "W", "the AR camera does not track the page now (never seen yet, or seen and gone)",
         &Driver::expectTracked},
        {"set-pref", Op::SetPref, "KEY VALUE", "WT", "writes a text preference", &Driver::setPref},
        {"set-pref-int", Op::SetPrefInt, "KEY N", "WI", "writes an integer preference", &Driver::setPrefInt},
        {"dump-tree", Op::DumpTree, "", "", "prints the open scenes' objects with their screen positions (and a UI object's sides on screen, \"size WxH\")", &Driver::dumpTree},
        {"camera", Op::Camera, "SOURCE", "W",
         "switches the camera source from now on (as `--camera`: `none`, a device, a picture, a movie); a running camera picture follows at its next frame",
         &Driver::camera},
        {"clock", Op::Clock, "YYYY-MM-DD HH:MM:SS", "T",
         "fixes the local date and time the app reads (photo names); it runs on with the app's clock", &Driver::clock},
        {"quit", Op::Quit, "", "", "ends the run", &Driver::quit},
    };
    return table;
}

bool Driver::expectEqual(const std::string& what, const std::string& expected, const std::string& seen, std::string& failure) {
    if (expected == seen) return true;
    failure = "expected " + what + " \"" + expected + "\", saw \"" + seen + "\"";
    return false;
}

bool Driver::wait(const Command& c, std::string&) {
    if (!host_.realTime()) {
        frames(static_cast<int>(std::ceil(c.number * host_.fps() - 1e-9)));
        return true;
    }
    // In a window the front end paces the frames; as many run as fit in the time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(c.number);
    while (std::chrono::steady_clock::now() < end && !host_.quitRequested()) host_.frame();
    return true;
}

bool Driver::runFrames(const Command& c, std::string&) {
    frames(static_cast<int>(c.number));
    return true;
}

bool Driver::tap(const Command& c, std::string& failure) {
    Vec2 at;
    if (!positionOf(c.args[0], at, failure)) return false;
    pointer_ = at;
    InputFeed::pointerDown(at);
    frames(1);
    InputFeed::pointerUp(at);
    frames(1);
    return true;
}

bool Driver::press(const Command& c, std::string& failure) {
    Vec2 at;
    if (!positionOf(c.args[0], at, failure)) return false;
    pointer_ = at;
    InputFeed::pointerDown(at);
    frames(1);
    return true;
}

bool Driver::release(const Command&, std::string&) {
    InputFeed::pointerUp(pointer_);
    frames(1);
    return true;
}

// drag and drag-by.
bool Driver::drag(const Command& c, std::string& failure) {
    Vec2 from, to;
    if (!positionOf(c.args[0], from, failure)) return false;
    if (c.op == Op::Drag) {
        if (!positionOf(c.args[1], to, failure)) return false;
    } else {
        to = from + Vec2(c.dx, c.dy);
    }
    InputFeed::pointerDown(from);
    frames(1);
    const int steps = static_cast<int>(c.number);
    for (int i = 1; i <= steps; ++i) {
        InputFeed::pointerMove(from + (to - from) * (static_cast<float>(i) / steps));
        frames(1);
    }
    InputFeed::pointerUp(to);
    frames(1);
    pointer_ = to;
    return true;
}

bool Driver::type(const Command& c, std::string& failure) {
    Vec2 at;
    if (!positionOf(c.args[0], at, failure)) return false;
    InputFeed::pointerDown(at);
    frames(1);
    InputFeed::pointerUp(at);
    frames(1);
    InputFeed::text(c.args[1]);
    frames(1);
    return true;
}

bool Driver::key(const Command& c, std::string&) {
    InputFeed::key(c.args[0]);
    frames(1);
    return true;
}

bool Driver::screenshot(const Command& c, std::string& failure) {
    std::string error;
    if (host_.screenshot(c.args[0], error)) return true;
    failure = "screenshot not written: " + error;
    return false;
}

bool Driver::putPicture(const Command& c, std::string& failure) {
    // A saved picture of the data folder, as a painting or a selfie would leave one: a bare
    // name that never replaces an earlier picture.
    const std::string name = c.args[0] + ".png";
    auto& folder = engine::DataFolder::current();
    if (!engine::DataFolder::isSafeName(name)) {
        failure = "\"" + c.args[0] + "\" is not a bare file name";
        return false;
    }
    if (folder.exists(name)) {
        failure = "the data folder already has " + name;
        return false;
    }
    std::string error;
    if (!host_.screenshot(std::filesystem::absolute(folder.path() / name).string(), error, engine::WriteMode::KeepExisting)) {
        failure = "picture not written: " + error;
        return false;
    }
    return true;
}

bool Driver::expectScene(const Command& c, std::string& failure) {
    return expectEqual("scene", c.args[0], host_.world().activeSceneName(), failure);
}

// expect active and expect inactive.
bool Driver::expectActive(const Command& c, std::string& failure) {
    SceneObject* o = lookup(c.args[0]);
    if (!o) {
        failure = "no object \"" + c.args[0] + "\"";
        return false;
    }
    const bool wantActive = c.op == Op::ExpectActive;
    if (o->activeInHierarchy() == wantActive) return true;
    failure = std::string("expected \"") + c.args[0] + "\" " + (wantActive ? "active" : "inactive") + ", saw it " +
              (wantActive ? "inactive" : "active");
    return false;
}

bool Driver::expectText(const Command& c, std::string& failure) {
    SceneObject* o = lookup(c.args[0]);
    auto* text = o ? o->getComponentInChildren<engine::Text>(true) : nullptr;
    if (!text) {
        failure = o ? "\"" + c.args[0] + "\" shows no text" : "no object \"" + c.args[0] + "\"";
        return false;
    }
    return expectEqual("text", c.args[1], text->text, failure);
}

bool Driver::expectPref(const Command& c, std::string& failure) {
    auto& store = engine::PreferenceStore::current();
    if (!store.hasKey(c.args[0])) {
        failure = "expected pref " + c.args[0] + " = \"" + c.args[1] + "\", saw no such key";
        return false;
    }
    std::string seen = store.getString(c.args[0], "\x01");
    if (seen == "\x01") seen = std::to_string(store.getInt(c.args[0]));
    return expectEqual("pref " + c.args[0], c.args[1], seen, failure);
}

bool Driver::expectLog(const Command& c, std::string& failure) {
    if (engine::Log::contains(c.args[0])) return true;
    failure = "expected a log line with \"" + c.args[0] + "\", saw none";
    return false;
}

bool Driver::expectFile(const Command& c, std::string& failure) {
    if (!engine::DataFolder::current().list(c.args[0]).empty()) return true;
    failure = "expected a file " + c.args[0] + " in " + engine::DataFolder::current().path().string() + ", saw none";
    return false;
}

// expect tracked and expect lost; "lost" is any page not tracked now: never seen yet, or seen and gone.
bool Driver::expectTracked(const Command& c, std::string& failure) {
    auto* ar = host_.world().findObjectOfType<engine::ArCameraController>();
    if (!ar) {
        failure = "no AR camera in the open scenes";
        return false;
    }
    const engine::PageReport* report = ar->report(c.args[0]);
    if (!report && ar->hasPicture()) {
        failure = "the AR camera knows no page \"" + c.args[0] + "\"";
        return false;
    }
    const bool tracked = report && report->state == engine::PageState::Tracked;
    if (tracked == (c.op == Op::ExpectTracked)) return true;
    failure = "expected page \"" + c.args[0] + "\" " + (tracked ? "lost, saw it tracked" : "tracked, saw it ") +
              (tracked ? "" : (report ? engine::pageStateName(report->state) : "with no camera picture yet"));
    return false;
}

bool Driver::setPref(const Command& c, std::string&) {
    engine::PreferenceStore::current().setString(c.args[0], c.args[1]);
    return true;
}

bool Driver::setPrefInt(const Command& c, std::string&) {
    engine::PreferenceStore::current().setInt(c.args[0], static_cast<int>(c.number));
    return true;
}

bool Driver::quit(const Command&, std::string&) {
    quit_ = true;
    return true;
}

bool Driver::camera(const Command& c, std::string&) {
    engine::CameraChoice::set(c.args[0]);
    return true;
}

bool Driver::clock(const Command& c, std::string& failure) {
    const auto at = engine::LocalClock::parse(c.args[0]);
    if (!at) {
        failure = "\"" + c.args[0] + "\" is not a local time YYYY-MM-DD HH:MM:SS";
        return false;
    }
    engine::LocalClock::fix(*at);
    return true;
}

bool Driver::dumpTree(const Command&, std::string&) {
    auto& world = host_.world();
    std::function<void(const SceneObject&, int)> print = [&](const SceneObject& o, int depth) {
        out_ << std::string(static_cast<std::size_t>(depth) * 2, ' ') << o.name();
        if (!o.activeSelf()) out_ << " [inactive]";
        std::string components;
        for (auto& c : o.components()) components += (components.empty() ? "" : ", ") + c->type().name;
        if (!components.empty()) out_ << " (" << components << ")";
        if (auto p = screenPositionOf(o); p && o.activeInHierarchy()) {
            out_ << " @" << p->x << "," << p->y;
            // A UI object's sides on screen (turned with it), for checks of how large a control
            // is to a finger.
            if (const engine::RectTransform* r = o.rect()) {
                engine::Vec3 c[4];
                r->worldCorners(c);
                out_ << " size " << glm::distance(c[0], c[3]) << "x" << glm::distance(c[0], c[1]);
            }
        }
        if (auto* t = o.getComponent<engine::Text>()) out_ << " \"" << t->text << "\"";
        out_ << "\n";
        for (auto& child : o.children()) print(*child, depth + 1);
    };
    for (auto& scene : world.scenes()) {
        out_ << "scene \"" << scene->name() << "\"\n";
        for (auto& root : scene->roots()) print(*root, 1);
    }
    // Whole, before any later log line: a reader follows the tree by its indentation.
    out_.flush();
    return true;
}

} // namespace app
