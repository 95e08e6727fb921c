/*
 * Runs a fixed step in two stages: dynamic bodies are moved, then the trigger pairs are rebuilt
 * from the new positions. The whole set of overlapping pairs is computed afresh and handed to
 * pairs_, which compares it with the previous set and reports through deliver. Colliders and
 * bodies come from the lists they keep by enabling and disabling themselves, so the step never
 * searches the world for them.
 */
#include "engine/physics/Physics2D.h"

#include "engine/physics/TreeOrder.h"

namespace engine {
namespace {

const WorldSystemRegistration<Physics2D> registration;

void deliver(TriggerHandler2D& handler, TriggerReport report, BoxCollider2D& other) {
    switch (report) {
    case TriggerReport::Enter: handler.onTriggerEnter2D(other); break;
    case TriggerReport::Stay: handler.onTriggerStay2D(other); break;
    case TriggerReport::Exit: handler.onTriggerExit2D(other); break;
    }
}

struct Entry {
    BoxCollider2D* collider;
    Rigidbody2D* body;  // the attached body when it is in physics
    Quad2D quad;
};

// The cheap tests come first and the overlap last. A trigger without a body pairs with a box on a
// kinematic body, but two triggers without bodies do not pair.
bool makesPair(const Entry& x, const Entry& y) {
    if (!x.collider->isTrigger && !y.collider->isTrigger) return false;
    const bool xMoving = x.body && x.body->isMoving();
    const bool yMoving = y.body && y.body->isMoving();
    if (!xMoving && !yMoving) return false;
    if (x.body && x.body == y.body) return false;
    return x.quad.overlaps(y.quad);
}

} // namespace

Physics2D::Physics2D() : pairs_(&deliver) {}

void Physics2D::fixedStep(World& world) {
    const float dt = world.time().fixedDeltaTime;
    // In tree order: a body under a turning body ends up elsewhere if it moves first.
    std::vector<Rigidbody2D*> moving;
    // Kinematic bodies are not moved here, yet they still count as moving for trigger pairs.
    for (Rigidbody2D* body : bodies_.live())
        if (body->isSimulating() && body->bodyType == RigidbodyType2D::Dynamic) moving.push_back(body);
    sortInTreeOrder(world, moving);
    for (Rigidbody2D* body : moving) World::guarded(*body, "integrate", [&] { body->integrate(dt, gravity); });
    updateTriggers(world);
}

void Physics2D::updateTriggers(World& world) {
    std::vector<Entry> entries;
    for (BoxCollider2D* c : colliders_.live()) {
        Rigidbody2D* body = c->attachedRigidbody();
        if (body && !body->isActiveAndEnabled()) body = nullptr;  // a disabled body is no body
        // An enabled body that is not simulated takes its colliders out altogether, whereas a
        // disabled one merely leaves them without a body.
        if (body && !body->simulated) continue;
        entries.push_back({c, body, c->worldQuad()});
    }
    std::vector<TriggerPairs<BoxCollider2D, TriggerHandler2D>::Pair> now;
    // Starting j after i visits each couple once: three entries give 0-1, 0-2 and 1-2.
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = i + 1; j < entries.size(); ++j)
            if (makesPair(entries[i], entries[j])) now.push_back({entries[i].collider, entries[j].collider});
    pairs_.update(world, std::move(now));
}

void Physics2D::colliderDestroyed(BoxCollider2D& collider) {
    // Does nothing if the collider has already left the list by being disabled.
    colliders_.remove(collider);
    pairs_.remove(collider, decltype(pairs_)::destroyWasAsked(collider));
}

} // namespace engine
