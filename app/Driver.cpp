/*
 * Plays a parsed script against the running app. The table ties each command word to a member
 * function, which feeds input, runs frames through the host, checks state or changes a setting in
 * the engine's shared services. Input is fed first and a frame is run after it, so that the app
 * can react before the next command. Functions report success or failure, and the first failure
 * ends the run. Commands share the place of the pointer and the quit flag.
 */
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

// Returns 1 at the first failed command, after printing the script name, line, source text and
// reason; the commands after it do not run. A script that reaches its end, or is cut short by a
// quit, returns 0.
int Driver::run(const std::vector<Command>& script, const std::string& scriptName) {
    for (const Command& c : script) {
        if (quit_ || host_.quitRequested()) break;
        // A command that did not come from parseScript has no entry of the table.
        const engine::Result<> passed =
            c.command ? (this->*c.command->run)(c) : engine::Failure{"not a command of the table"};
        if (!passed) {
            out_ << scriptName << ":" << c.line << ": " << c.source << "\n    " << passed.error() << "\n";
            return 1;
        }
    }
    return 0;
}

// A quit request is looked at before each frame, so fewer than n may run. With n at zero or below
// none do.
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

// Input needs an object that world.find returns; lookup, which also sees inactive ones, serves
// here only to word the failure as "not active" or "no object".
engine::Result<Vec2> Driver::positionOf(const std::string& name) const {
    SceneObject* o = host_.world().find(name);
    if (!o) return engine::Failure{lookup(name) ? "\"" + name + "\" is not active" : "no object \"" + name + "\""};
    auto p = screenPositionOf(*o);
    if (!p) return engine::Failure{"\"" + name + "\" has no place on the screen"};
    return *p;
}

// The functions index args without checking its size, so an entry's shape must yield as many words
// as its function reads: "WT" for one that uses args[1]. Where two entries share a function, as
// drag and drag-by do, the op tells them apart. The table is static, so the returned span stays
// valid after the call.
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

// Compares exactly: case and spaces count.
engine::Result<> Driver::expectEqual(const std::string& what, const std::string& expected, const std::string& seen) {
    if (expected == seen) return {};
    return engine::Failure{"expected " + what + " \"" + expected + "\", saw \"" + seen + "\""};
}

engine::Result<> Driver::wait(const Command& c) {
    if (!host_.realTime()) {
        // On the virtual clock the time becomes a frame count, rounded up so that no less than the
        // asked time passes: 0.51 s at 60 fps is 30.6, so 31 frames. Taking off 1e-9 keeps
        // rounding noise from adding a frame: 0.07 s at 100 fps can come out as 7.000000000000001,
        // which ceil alone would make 8.
        frames(static_cast<int>(std::ceil(c.number * host_.fps() - 1e-9)));
        return {};
    }
    // In a window the front end paces the frames; as many run as fit in the time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(c.number);
    while (std::chrono::steady_clock::now() < end && !host_.quitRequested()) host_.frame();
    return {};
}

engine::Result<> Driver::runFrames(const Command& c) {
    frames(static_cast<int>(c.number));
    return {};
}

// Press and release get a frame each. The position is read once, before the press, so the release
// lands on the same point even if the object moves in between.
engine::Result<> Driver::tap(const Command& c) {
    MEADOW_TRY_VALUE(at, positionOf(c.args[0]));
    pointer_ = at;
    InputFeed::pointerDown(at);
    frames(1);
    InputFeed::pointerUp(at);
    frames(1);
    return {};
}

// Leaves the pointer down and keeps its place in pointer_, which is where a later release lifts
// it.
engine::Result<> Driver::press(const Command& c) {
    MEADOW_TRY_VALUE(at, positionOf(c.args[0]));
    pointer_ = at;
    InputFeed::pointerDown(at);
    frames(1);
    return {};
}

// Uses the place last stored by tap, press or drag; type does not store one.
engine::Result<> Driver::release(const Command&) {
    InputFeed::pointerUp(pointer_);
    frames(1);
    return {};
}

// drag and drag-by.
engine::Result<> Driver::drag(const Command& c) {
    MEADOW_TRY_VALUE(from, positionOf(c.args[0]));
    // The offset serves drag-by; drag replaces the result with the second object's position. Both
    // ends are settled before the pointer goes down, so a name that cannot be found fails without
    // leaving it held.
    Vec2 to = from + Vec2(c.dx, c.dy);
    if (c.op == Op::Drag) {
        MEADOW_TRY_VALUE(target, positionOf(c.args[1]));
        to = target;
    }
    InputFeed::pointerDown(from);
    frames(1);
    const int steps = static_cast<int>(c.number);
    // Moves in equal parts: from x 100 to 300 in 10 steps, the first move goes to 120 and the last
    // to 300. With the press and the release that makes 12 frames. Zero steps skip the loop, and
    // its division, and release straight at the target.
    for (int i = 1; i <= steps; ++i) {
        InputFeed::pointerMove(from + (to - from) * (static_cast<float>(i) / steps));
        frames(1);
    }
    InputFeed::pointerUp(to);
    frames(1);
    pointer_ = to;
    return {};
}

// Takes three frames: press, release, text. The text is fed without naming an object, so it relies
// on the tap before it to have chosen the field.
engine::Result<> Driver::type(const Command& c) {
    MEADOW_TRY_VALUE(at, positionOf(c.args[0]));
    InputFeed::pointerDown(at);
    frames(1);
    InputFeed::pointerUp(at);
    frames(1);
    InputFeed::text(c.args[1]);
    frames(1);
    return {};
}

engine::Result<> Driver::key(const Command& c) {
    InputFeed::key(c.args[0]);
    frames(1);
    return {};
}

engine::Result<> Driver::screenshot(const Command& c) {
    const engine::Result<> written = host_.screenshot(c.args[0]);
    if (written) return {};
    return engine::Failure{"screenshot not written: " + written.error()};
}

engine::Result<> Driver::putPicture(const Command& c) {
    // A saved picture of the data folder, as a painting or a selfie would leave one: a bare
    // name that never replaces an earlier picture.
    const std::string name = c.args[0] + ".png";
    auto& folder = engine::DataFolder::current();
    if (!engine::DataFolder::isSafeName(name)) return engine::Failure{"\"" + c.args[0] + "\" is not a bare file name"};
    // Tested before the frame is rendered, so that a taken name gets its own message. KeepExisting
    // below asks the writer to hold to the same rule at the moment of writing.
    if (folder.exists(name)) return engine::Failure{"the data folder already has " + name};
    // The path is made absolute because AppHost::screenshot moves relative paths into
    // $MEADOW_SCREENSHOT_DIR when that is set, and the picture has to land in the data folder.
    const engine::Result<> written =
        host_.screenshot(std::filesystem::absolute(folder.path() / name).string(), engine::WriteMode::KeepExisting);
    if (!written) return engine::Failure{"picture not written: " + written.error()};
    return {};
}

engine::Result<> Driver::expectScene(const Command& c) {
    return expectEqual("scene", c.args[0], host_.world().activeSceneName());
}

// expect active and expect inactive.
engine::Result<> Driver::expectActive(const Command& c) {
    SceneObject* o = lookup(c.args[0]);
    if (!o) return engine::Failure{"no object \"" + c.args[0] + "\""};
    const bool wantActive = c.op == Op::ExpectActive;
    // Past this line the state is the opposite of the wanted one, which is why the message can
    // derive what it saw from wantActive.
    if (o->activeInHierarchy() == wantActive) return {};
    return engine::Failure{std::string("expected \"") + c.args[0] + "\" " + (wantActive ? "active" : "inactive") +
                           ", saw it " + (wantActive ? "inactive" : "active")};
}

engine::Result<> Driver::expectText(const Command& c) {
    SceneObject* o = lookup(c.args[0]);
    // Null both for a missing object and for one without a text; `o` then decides which of the two
    // the failure names. An inactive object can be checked too, since lookup finds it.
    auto* text = o ? o->getComponentInChildren<engine::Text>(true) : nullptr;
    if (!text) return engine::Failure{o ? "\"" + c.args[0] + "\" shows no text" : "no object \"" + c.args[0] + "\""};
    return expectEqual("text", c.args[1], text->text);
}

engine::Result<> Driver::expectPref(const Command& c) {
    auto& store = engine::PreferenceStore::current();
    if (!store.hasKey(c.args[0])) {
        return engine::Failure{"expected pref " + c.args[0] + " = \"" + c.args[1] + "\", saw no such key"};
    }
    // The key exists by now, so getting the fallback "\x01" back means that it holds no text. It
    // is then read as an integer and compared in decimal: a stored 5 matches "5" in the script.
    std::string seen = store.getString(c.args[0], "\x01");
    if (seen == "\x01") seen = std::to_string(store.getInt(c.args[0]));
    return expectEqual("pref " + c.args[0], c.args[1], seen);
}

engine::Result<> Driver::expectLog(const Command& c) {
    if (engine::Log::contains(c.args[0])) return {};
    return engine::Failure{"expected a log line with \"" + c.args[0] + "\", saw none"};
}

engine::Result<> Driver::expectFile(const Command& c) {
    if (!engine::DataFolder::current().list(c.args[0]).empty()) return {};
    return engine::Failure{"expected a file " + c.args[0] + " in " + engine::DataFolder::current().path().string() +
                           ", saw none"};
}

// expect tracked and expect lost; "lost" is any page not tracked now: never seen yet, or seen and gone.
engine::Result<> Driver::expectTracked(const Command& c) {
    auto* ar = host_.world().findObjectOfType<engine::ArCameraController>();
    if (!ar) return engine::Failure{"no AR camera in the open scenes"};
    const engine::PageReport* report = ar->report(c.args[0]);
    // Once there is a picture, a page without a report is an unknown name and fails both commands,
    // so a misspelt page cannot pass as lost. Before the first picture a missing report proves
    // nothing about the name: "expect lost" passes and "expect tracked" fails, saying that there
    // is no picture yet.
    if (!report && ar->hasPicture()) return engine::Failure{"the AR camera knows no page \"" + c.args[0] + "\""};
    const bool tracked = report && report->state == engine::PageState::Tracked;
    // One comparison serves both commands: tracked must be true for "expect tracked" and false for
    // "expect lost".
    if (tracked == (c.op == Op::ExpectTracked)) return {};
    return engine::Failure{"expected page \"" + c.args[0] + "\" " + (tracked ? "lost, saw it tracked" : "tracked, saw it ") +
                           (tracked ? "" : (report ? engine::pageStateName(report->state) : "with no camera picture yet"))};
}

engine::Result<> Driver::setPref(const Command& c) {
    engine::PreferenceStore::current().setString(c.args[0], c.args[1]);
    return {};
}

engine::Result<> Driver::setPrefInt(const Command& c) {
    engine::PreferenceStore::current().setInt(c.args[0], static_cast<int>(c.number));
    return {};
}

// Only raises the flag; run sees it before the next command and returns 0.
engine::Result<> Driver::quit(const Command&) {
    quit_ = true;
    return {};
}

engine::Result<> Driver::camera(const Command& c) {
    engine::CameraChoice::set(c.args[0]);
    return {};
}

engine::Result<> Driver::clock(const Command& c) {
    const auto at = engine::LocalClock::parse(c.args[0]);
    // A text that does not parse fails here, before the clock is touched.
    if (!at) return engine::Failure{"\"" + c.args[0] + "\" is not a local time YYYY-MM-DD HH:MM:SS"};
    engine::LocalClock::fix(*at);
    return {};
}

engine::Result<> Driver::dumpTree(const Command&) {
    auto& world = host_.world();
    // A std::function, since the lambda calls itself by name for the children. Roots start at
    // depth 1, two spaces in, below their scene's line.
    std::function<void(const SceneObject&, int)> print = [&](const SceneObject& o, int depth) {
        out_ << std::string(static_cast<std::size_t>(depth) * 2, ' ') << o.name();
        if (!o.activeSelf()) out_ << " [inactive]";
        std::string components;
        for (auto& c : o.components()) components += (components.empty() ? "" : ", ") + c->type().name;
        if (!components.empty()) out_ << " (" << components << ")";
        // An inactive object, or one without a place on the screen, is printed without position
        // and size; its children are still visited.
        if (auto p = screenPositionOf(o); p && o.activeInHierarchy()) {
            out_ << " @" << p->x << "," << p->y;
            // A UI object's sides on screen (turned with it), for checks of how large a control
            // is to a finger.
            if (const engine::RectTransform* r = o.rect()) {
                engine::Vec3 c[4];
                r->worldCorners(c);
                // Distances between corners give the true side lengths of a turned object, where
                // differences in x or y alone would not: corners 30 apart in x and 40 in y make a
                // side of 50.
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
    return {};
}

} // namespace app
