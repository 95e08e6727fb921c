/*
 * Moves the non-kinematic bodies under gravity, then finds overlapping trigger pairs and has
 * pairs_ report what changed. Movement has to come first, since the world boxes are taken once per
 * step and would otherwise show where things were before it.
 */
#include "engine/physics/Physics3D.h"

#include "engine/physics/TreeOrder.h"

namespace engine {
namespace {

const WorldSystemRegistration<Physics3D> registration;

void deliver(TriggerHandler& handler, TriggerReport report, BoxCollider& other) {
    switch (report) {
    case TriggerReport::Enter: handler.onTriggerEnter(other); break;
    case TriggerReport::Stay: handler.onTriggerStay(other); break;
    case TriggerReport::Exit: handler.onTriggerExit(other); break;
    }
}

struct Entry {
    BoxCollider* collider;
    Rigidbody* body;  // the attached body when enabled
    OrientedBox box;
};

} // namespace

Physics3D::Physics3D() : pairs_(&deliver) {}

void Physics3D::fixedStep(World& world) {
    const float dt = world.time().fixedDeltaTime;
    // In tree order, as in 2D.
    std::vector<Rigidbody*> moving;
    // Kinematic bodies are left where they are, but their colliders still carry a body into the
    // pair test.
    for (Rigidbody* body : bodies_.live())
        if (!body->isKinematic) moving.push_back(body);
    sortInTreeOrder(world, moving);
    for (Rigidbody* body : moving) World::guarded(*body, "integrate", [&] { body->integrate(dt, gravity); });

    std::vector<Entry> entries;
    for (BoxCollider* c : colliders_.live()) {
        Rigidbody* body = c->object().getComponentInParent<Rigidbody>();
        // A disabled body does not remove its collider; the box stays in the test as one without a
        // body.
        if (body && !body->isActiveAndEnabled()) body = nullptr;
        entries.push_back({c, body, c->worldBox()});
    }
    std::vector<TriggerPairs<BoxCollider, TriggerHandler>::Pair> now;
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            const Entry& x = entries[i];
            const Entry& y = entries[j];
            if (!x.collider->isTrigger && !y.collider->isTrigger) continue;
            // Having a body is enough, kinematic or not: a bodiless trigger pairs with a kinematic
            // box, while two bodiless boxes never pair.
            if (!x.body && !y.body) continue;
            if (x.body && x.body == y.body) continue;
            // Tested last as the costliest step, with up to 15 axes: three face normals from each
            // box and nine edge products.
            if (x.box.overlaps(y.box)) now.push_back({x.collider, y.collider});
        }
    pairs_.update(world, std::move(now));
}

void Physics3D::colliderDestroyed(BoxCollider& collider) {
    // Leaves the list first, so a later step cannot pair it again; then its current pairs are
    // ended.
    colliders_.remove(collider);
    pairs_.remove(collider, decltype(pairs_)::destroyWasAsked(collider));
}

} // namespace engine
