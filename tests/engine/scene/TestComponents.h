#pragma once
// Components the scene-file tests build from files: every kind of field a component may have.
// Registered as "Test..." so they never meet the app's own component names.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Texture.h"

namespace scenetest {

using engine::AssetRef;
using engine::Color;
using engine::ObjectRef;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;

enum class Mode { Idle = 0, Walking = 1, Running = 2 };

struct Entry {
    std::string label;
    int value = 0;
    ObjectRef target;
    std::vector<int> marks;
    static void describe(engine::RecordBuilder<Entry>& r);
};

struct Group {
    std::string title;
    Color colour{1, 1, 1, 1};
    std::vector<Entry> entries;
    static void describe(engine::RecordBuilder<Group>& r);
};

class Counter : public engine::Component {
public:
    static inline int awakes = 0;  // every awake of every Counter, to see that nothing woke

    int total = 0;
    float scale = 1;
    std::string last;
    ObjectRef marked;
    int resets = 0;

    void awake() override { ++awakes; }
    void add(int n) { total += n; }
    void resize(float f) { scale = f; }
    void name(std::string s) { last = std::move(s); }
    void mark(engine::SceneObject* o) { marked = ObjectRef(o); }
    void reset() {
        ++resets;
        total = 0;
    }
};

// Fields of its base come first.
class DoubleCounter : public Counter {
public:
    int factor = 2;
    void twice() { total *= factor; }
};

class Panel : public engine::Component {
public:
    bool on = false;
    int number = 0;
    float speed = 0;
    std::string text = "default";
    Vec2 size{0};
    Vec3 where{0};
    Color colour{0};
    Color background{0};
    Mode mode = Mode::Idle;
    ObjectRef next;
    Ref<Counter> score;
    ObjectRef model;
    Ref<Counter> modelScore;
    AssetRef<engine::Texture> picture;
    AssetRef<engine::AudioClip> sound;
    std::vector<Group> groups;
    std::vector<ObjectRef> targets;
    std::vector<std::vector<int>> grid;
    engine::Event onTap;
};

// The root component of the "Card" template: references inside it, to itself and to another template.
class Card : public engine::Component {
public:
    ObjectRef face;
    Ref<Counter> own;
    ObjectRef self;
    ObjectRef other;
    std::vector<ObjectRef> parts;
    engine::Event onFlip;
};

// On the "Back" template, pointing at "Card" again (templates may refer to each other).
class BackRef : public engine::Component {
public:
    ObjectRef origin;
};

} // namespace scenetest
