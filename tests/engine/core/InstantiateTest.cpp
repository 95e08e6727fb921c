/*
 * Checks how copying a scene object treats references, placement and models that copy themselves,
 * and how events and signals reach their receivers. Small components registered under test names
 * supply the fields and the operation that bindings look up by text. Templates are built outside a
 * World with SceneObject::create, then instantiated into one, where awake and onEnable run on the
 * copy. The log outlives a test, so those that silence its sink restore it at their end.
 */
#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

using engine::ObjectRef;
using engine::Ref;
using engine::SceneObject;
using engine::World;

namespace {

class Target : public engine::Component {
public:
    int hits = 0;
    void Bate(int n) { hits += n; }
};

struct Slot {
    std::string Nome;
    ObjectRef Alvo;
    static void describe(engine::RecordBuilder<Slot>& r) { r.field("Nome", &Slot::Nome).field("Alvo", &Slot::Alvo); }
};

class Holder : public engine::Component {
public:
    int Valor = 0;
    ObjectRef Filho;
    ObjectRef Fora;
    Ref<Target> Alvo;
    std::vector<Slot> Slots;
    engine::Event AoTocar;
    int awakeCount = 0;  // run-time state
    void awake() override { ++awakeCount; }
};

const engine::Registration<Target> targetRegistration("TestTarget", [](engine::TypeBuilder<Target>& t) {
    t.op("Bate", &Target::Bate);
});
const engine::Registration<Holder> holderRegistration("TestHolder", [](engine::TypeBuilder<Holder>& t) {
    t.field("Valor", &Holder::Valor)
        .field("Filho", &Holder::Filho)
        .field("Fora", &Holder::Fora)
        .field("Alvo", &Holder::Alvo)
        .field("Slots", &Holder::Slots)
        .field("AoTocar", &Holder::AoTocar);
});

} // namespace

// Filho, Alvo, the first slot and the binding point inside the prefab, so the copy's must point to
// their counterparts in the copy; Fora and the second slot point outside it and must stay as they
// are.
TEST(Instantiate, CopyNeverPointsBackIntoTheTemplate) {
    World world;
    auto outside = engine::SceneObject::create("Outside");
    auto prefab = engine::SceneObject::create("Prefab");
    auto child = engine::SceneObject::create("Child");
    child->setParent(prefab.get(), false);
    auto& target = child->addComponent<Target>();
    auto& holder = prefab->addComponent<Holder>();
    holder.Valor = 7;
    holder.Filho = ObjectRef(*child);
    holder.Fora = ObjectRef(*outside);
    holder.Alvo = Ref<Target>(target);
    holder.Slots = {{"a", ObjectRef(*child)}, {"b", ObjectRef(*outside)}};
    holder.AoTocar.bindings.push_back({ObjectRef(*child), &engine::typeOf<Target>(), "Bate", 3});
    EXPECT_EQ(holder.awakeCount, 0);  // a template never wakes

    auto& parent = world.createObject("Canvas");
    auto& copy = world.instantiate(*prefab, &parent);
    EXPECT_EQ(copy.name(), "Prefab(Clone)");
    EXPECT_EQ(copy.parent(), &parent);
    SceneObject* copiedChild = copy.findChild("Child");
    ASSERT_NE(copiedChild, nullptr);
    auto* h = copy.getComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Valor, 7);
    EXPECT_EQ(h->awakeCount, 1);
    EXPECT_EQ(h->Filho.get(), copiedChild);
    EXPECT_EQ(h->Fora.get(), outside.get());  // outside references stay
    EXPECT_EQ(h->Alvo.get(), copiedChild->getComponent<Target>());
    EXPECT_EQ(h->Slots[0].Alvo.get(), copiedChild);
    EXPECT_EQ(h->Slots[1].Alvo.get(), outside.get());
    EXPECT_EQ(h->AoTocar.bindings[0].target.get(), copiedChild);

    h->AoTocar.raise();
    EXPECT_EQ(copiedChild->getComponent<Target>()->hits, 3);
    EXPECT_EQ(target.hits, 0);
}



// B stands at 5 + 1 = 6 and 0 + 2 = 2 in the world. The copy has no parent to supply A's share, so
// its own placement has to carry the whole sum.
TEST(Instantiate, WithoutParentLandsInTheActiveSceneAtTheOriginalsWorldPlacement) {
    World world;
    auto& a = world.createObject("A");
    a.setLocalPosition({5, 0, 0});
    auto& b = world.createObject("B", &a);
    b.setLocalPosition({1, 2, 0});
    auto& copy = world.instantiate(b);
    EXPECT_EQ(copy.parent(), nullptr);
    EXPECT_EQ(copy.scene(), world.activeScene());
    EXPECT_NEAR(copy.position().x, 6, 1e-4);
    EXPECT_NEAR(copy.position().y, 2, 1e-4);
}

namespace {

// Copies its model under itself whenever it is enabled, as a gallery places its thumbnails.
class Copier : public engine::Component {
public:
    ObjectRef Modelo;
    // Not among the registered fields, yet the chain rests on it: a copied Seed goes on growing
    // only because the flag comes over with the copy.
    bool freshModel = false;  // copies a new object of its own each time instead
    // Runs inside instantiate, as the copy is enabled, so a model that holds a Copier starts the
    // next copy before the first call has returned.
    void onEnable() override {
        if (freshModel) {
            // A new Seed each time is no copy of anything above it, so the check for a copy inside
            // itself does not catch this chain; the depth limit ends it.
            auto seed = SceneObject::create("Seed");
            seed->addComponent<Copier>().freshModel = true;
            engine::instantiate(*seed, &object());
        } else if (Modelo) {
            for (int i = 0; i < 3; ++i) engine::instantiate(*Modelo, &object());
        }
    }
};
const engine::Registration<Copier> copierRegistration("TestCopier", [](engine::TypeBuilder<Copier>& t) {
    t.field("Modelo", &Copier::Modelo);
});

std::size_t objectsIn(const World& world) {
    std::size_t n = 0;
    world.forEachObject(true, [&](SceneObject&) { return ++n, true; });
    return n;
}

} // namespace

// Templates that copy themselves, directly or through another, or a chain of copies that never
// ends: each is cut off with one log line, and the frame ends.
TEST(Instantiate, RefusesACopyInsideACopyOfItselfAndChainsTooDeep) {
    engine::Log::setSink(nullptr);
    auto self = SceneObject::create("Self");  // its model is itself
    self->addComponent<Copier>().Modelo = ObjectRef(*self);
    auto a = SceneObject::create("A");  // A's model is B, whose model is A
    auto b = SceneObject::create("B");
    a->addComponent<Copier>().Modelo = ObjectRef(*b);
    b->addComponent<Copier>().Modelo = ObjectRef(*a);
    auto grower = SceneObject::create("Grower");
    grower->addComponent<Copier>().freshModel = true;

    // The counts add up from the copies: Root and one Self make 2; Root, A and three of B make 5;
    // Root, one Grower and 62 nested Seeds make 64. Each B tries A three times, nine refusals in
    // all, and still one line is expected.
    const struct {
        const SceneObject* model;
        std::size_t objects;  // in the world afterwards, the root included
        const char* line;
    } cases[] = {
        // The copy's model is the copy itself, which it may not hold.
        {self.get(), 2, "cannot instance \"Self(Clone)\": it would go inside a copy of itself (\"Root/Self(Clone)\")"},
        // A holds three of B; none of them may hold an A again.
        {a.get(), 2 + 3, "cannot instance \"A\": it would go inside a copy of itself (\"Root/A(Clone)\")"},
        {grower.get(), 64, "cannot instance \"Seed\": it would lie over 64 objects deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model->name());
        engine::Log::clear();
        World world;
        auto& root = world.createObject("Root");
        world.instantiate(*c.model, &root);
        // Frames run after the refusals must add neither objects nor log lines.
        for (int i = 0; i < 3; ++i) world.frame(1.0 / 60);
        EXPECT_EQ(objectsIn(world), c.objects);
        EXPECT_EQ(engine::Log::count(), 1u) << testing::PrintToString(engine::Log::lines());
        EXPECT_TRUE(engine::Log::contains(c.line)) << testing::PrintToString(engine::Log::lines());
    }
    engine::Log::restoreDefaultSink();
}

// One raise covers bindings that work and bindings that don't: 1 + 10 gives 11 hits, text given
// for an int and an unknown operation are logged, and the listener is still called.
TEST(Events, BindingsRaiseInOrderWithTheirFixedArgument) {
    World world;
    engine::Log::setSink(nullptr);
    auto& o = world.createObject("O");
    auto& t = o.addComponent<Target>();
    auto& panel = world.createObject("Panel");
    engine::Event e;
    e.bindings.push_back({ObjectRef(o), &engine::typeOf<Target>(), "Bate", 1});
    e.bindings.push_back({ObjectRef(o), &engine::typeOf<Target>(), "Bate", 10});
    e.bindings.push_back({ObjectRef(panel), nullptr, "SetActive", false});
    e.bindings.push_back({ObjectRef(o), &engine::typeOf<Target>(), "Bate", std::string("wrong")});
    e.bindings.push_back({ObjectRef(o), &engine::typeOf<Target>(), "Missing", {}});
    int listened = 0;
    e.addListener(t, [&] { ++listened; });
    e.raise();
    EXPECT_EQ(t.hits, 11);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(listened, 1);
    EXPECT_TRUE(engine::Log::contains("takes int, given text"));
    EXPECT_TRUE(engine::Log::contains("has no operation Missing"));

    // A listener whose owner is gone is never called.
    world.destroy(o);
    // The destroyed object goes in the frame, not in destroy, so this has to run before the raise;
    // o and t are dangling references from here on.
    world.frame(0.01);
    e.raise();
    EXPECT_EQ(listened, 1);
    engine::Log::restoreDefaultSink();
}

TEST(Events, SignalListenersMayDisconnectWhileCalled) {
    engine::Signal<int> signal;
    std::vector<int> got;
    engine::Signal<int>::Id second = 0;
    signal.connect([&](int v) {
        got.push_back(v);
        signal.disconnect(second);
    });
    second = signal.connect([&](int v) { got.push_back(v * 100); });
    // The first listener drops the second before its turn, so 200 is not recorded even in this
    // call; the next call disconnects the same id again, which must do no harm.
    signal(2);
    signal(3);
    EXPECT_EQ(got, (std::vector<int>{2, 3}));
}
