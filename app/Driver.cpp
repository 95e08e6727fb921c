#include "app/Driver.h"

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
        if (!step(c, failure)) {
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

bool Driver::step(const Command& c, std::string& failure) {
    auto expectEqual = [&](const std::string& what, const std::string& expected, const std::string& seen) {
        if (expected == seen) return true;
        failure = "expected " + what + " \"" + expected + "\", saw \"" + seen + "\"";
        return false;
    };
    switch (c.op) {
    case Op::Wait:
        frames(static_cast<int>(std::ceil(c.number * host_.fps() - 1e-9)));
        return true;
    case Op::Frames:
        frames(static_cast<int>(c.number));
        return true;
    case Op::Tap: {
        Vec2 at;
        if (!positionOf(c.args[0], at, failure)) return false;
        pointer_ = at;
        InputFeed::pointerDown(at);
        frames(1);
        InputFeed::pointerUp(at);
        frames(1);
        return true;
    }
    case Op::Press: {
        Vec2 at;
        if (!positionOf(c.args[0], at, failure)) return false;
        pointer_ = at;
        InputFeed::pointerDown(at);
        frames(1);
        return true;
    }
    case Op::Release:
        InputFeed::pointerUp(pointer_);
        frames(1);
        return true;
    case Op::Drag:
    case Op::DragBy: {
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
    case Op::Type: {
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
    case Op::Key:
        InputFeed::key(c.args[0]);
        frames(1);
        return true;
    case Op::Screenshot: {
        std::string error;
        if (!host_.screenshot(c.args[0], error)) {
            failure = "screenshot not written: " + error;
            return false;
        }
        return true;
    }
    case Op::PutPicture: {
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
        if (!host_.screenshot(std::filesystem::absolute(folder.path() / name).string(), error,
                              engine::WriteMode::KeepExisting)) {
            failure = "picture not written: " + error;
            return false;
        }
        return true;
    }
    case Op::ExpectScene:
        return expectEqual("scene", c.args[0], host_.world().activeSceneName());
    case Op::ExpectActive:
    case Op::ExpectInactive: {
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
    case Op::ExpectText: {
        SceneObject* o = lookup(c.args[0]);
        auto* text = o ? o->getComponentInChildren<engine::Text>(true) : nullptr;
        if (!text) {
            failure = o ? "\"" + c.args[0] + "\" shows no text" : "no object \"" + c.args[0] + "\"";
            return false;
        }
        return expectEqual("text", c.args[1], text->text);
    }
    case Op::ExpectPref: {
        auto& store = engine::PreferenceStore::current();
        if (!store.hasKey(c.args[0])) {
            failure = "expected pref " + c.args[0] + " = \"" + c.args[1] + "\", saw no such key";
            return false;
        }
        std::string seen = store.getString(c.args[0], "\x01");
        if (seen == "\x01") seen = std::to_string(store.getInt(c.args[0]));
        return expectEqual("pref " + c.args[0], c.args[1], seen);
    }
    case Op::ExpectLog:
        if (engine::Log::contains(c.args[0])) return true;
        failure = "expected a log line with \"" + c.args[0] + "\", saw none";
        return false;
    case Op::ExpectTracked:
    case Op::ExpectLost: {
        // "lost" is any page not tracked now: never seen yet, or seen and gone.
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
    case Op::ExpectFile:
        if (!engine::DataFolder::current().list(c.args[0]).empty()) return true;
        failure = "expected a file " + c.args[0] + " in " + engine::DataFolder::current().path().string() + ", saw none";
        return false;
    case Op::SetPref:
        engine::PreferenceStore::current().setString(c.args[0], c.args[1]);
        return true;
    case Op::SetPrefInt:
        engine::PreferenceStore::current().setInt(c.args[0], static_cast<int>(c.number));
        return true;
    case Op::DumpTree:
        dumpTree();
        return true;
    case Op::Quit:
        quit_ = true;
        return true;
    case Op::Camera:
        engine::CameraChoice::set(c.args[0]);
        return true;
    case Op::Clock: {
        const auto at = engine::LocalClock::parse(c.args[0]);
        if (!at) {
            failure = "\"" + c.args[0] + "\" is not a local time YYYY-MM-DD HH:MM:SS";
            return false;
        }
        engine::LocalClock::fix(*at);
        return true;
    }
    }
    return true;
}

void Driver::dumpTree() {
    auto& world = host_.world();
    std::function<void(const SceneObject&, int)> print = [&](const SceneObject& o, int depth) {
        out_ << std::string(static_cast<std::size_t>(depth) * 2, ' ') << o.name();
        if (!o.activeSelf()) out_ << " [inactive]";
        std::string components;
        for (auto& c : o.components()) components += (components.empty() ? "" : ", ") + c->type().name;
        if (!components.empty()) out_ << " (" << components << ")";
        if (auto p = screenPositionOf(o); p && o.activeInHierarchy()) out_ << " @" << p->x << "," << p->y;
        if (auto* t = o.getComponent<engine::Text>()) out_ << " \"" << t->text << "\"";
        out_ << "\n";
        for (auto& child : o.children()) print(*child, depth + 1);
    };
    for (auto& scene : world.scenes()) {
        out_ << "scene \"" << scene->name() << "\"\n";
        for (auto& root : scene->roots()) print(*root, 1);
    }
}

} // namespace app
