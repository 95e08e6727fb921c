/*
 * Moves a component from one life stage to another and runs the callback belonging to that move.
 * Requests that do not fit the current stage are ignored, so callers may repeat them. Except in
 * destruction, the state is written before the callback, so a callback that leads back into apply
 * sees the new stage.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// hasObject comes before object(), which throws when there is none.
bool mayBeEnabled(const Component& c) {
    return c.enabled() && c.hasObject() && c.object().activeInHierarchy();
}

} // namespace

void Lifecycle::apply(Component& c, To target) const {
    LifeState& life = c.life_;
    if (life.stage == LifeStage::Destroyed) return;
    switch (target) {
    case To::Awake:
        if (life.stage != LifeStage::Asleep) return;
        life.stage = LifeStage::Awake;
        World::guarded(c, "awake", [&] { c.awake(); });
        return;
    case To::Enabled:
        if (!mayBeEnabled(c)) return;
        // Awake may have changed the component or its object.
        if (life.stage == LifeStage::Asleep) {
            apply(c, To::Awake);
            if (life.stage == LifeStage::Destroyed || !mayBeEnabled(c)) return;
        }
        if (life.stage == LifeStage::Enabled) return;
        life.stage = LifeStage::Enabled;
        World::guarded(c, "onEnable", [&] { c.onEnable(); });
        // Disabling and enabling again before the first update queues the component twice; the
        // started flag drops the second entry.
        if (!life.started) starts_.push_back(c.weak_from_this());
        return;
    case To::Disabled:
        if (life.stage != LifeStage::Enabled) return;
        life.stage = LifeStage::Awake;
        World::guarded(c, "onDisable", [&] { c.onDisable(); });
        return;
    case To::Inactive:
        apply(c, To::Disabled);
        // Runs even if the component was already disabled, since its sequences survive that.
        sequences_.stopAll(c);
        return;
    case To::Started:
        if (life.stage != LifeStage::Enabled || life.started) return;
        life.started = true;
        World::guarded(c, "start", [&] { c.start(); });
        return;
    case To::Destroyed: {
        const bool woke = life.stage != LifeStage::Asleep;
        apply(c, To::Disabled);
        // A component of an inactive object has no sequences: they stopped as it left the tree.
        if (c.hasObject() && c.object().activeInHierarchy()) sequences_.stopAll(c);
        if (woke) World::guarded(c, "onDestroy", [&] { c.onDestroy(); });
        // The stage is not yet Destroyed during onDestroy, so a sequence could be started there;
        // this stops it.
        sequences_.stopAll(c);
        life.stage = LifeStage::Destroyed;
        return;
    }
    }
}

} // namespace engine
