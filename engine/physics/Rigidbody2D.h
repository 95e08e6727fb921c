#pragma once
// A 2D physics body. Colliders on its object and below it move with it and count as moving
// for the trigger rule (see Physics2D.h).
//
// Dynamic bodies integrate their velocity (and gravity × gravityScale) at each fixed step,
// leaving frozen axes as they are. Kinematic bodies are moved by code through their
// transforms (a dragged picture); static bodies do not move. Constraints act on the
// simulation only: code that sets the transform still moves a frozen body.
//
// gravityScale defaults to 0, not 1: our bodies are UI pictures that trigger targets and
// must stay where they are put unless an activity makes them fall.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// Bits of Rigidbody2D::constraints.
struct RigidbodyConstraints2D {
    static constexpr int None = 0;
    static constexpr int FreezePositionX = 1;
    static constexpr int FreezePositionY = 2;
    static constexpr int FreezePosition = FreezePositionX | FreezePositionY;
    static constexpr int FreezeRotation = 4;
    static constexpr int FreezeAll = FreezePosition | FreezeRotation;
};

class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 0;
    int constraints = RigidbodyConstraints2D::None;
    // A body that is not simulated takes no part in physics, nor do its colliders.
    bool simulated = true;
    Vec2 velocity{0, 0};     // world units per second
    float angularVelocity = 0;  // degrees per second about z

    bool isFrozen(int constraint) const { return (constraints & constraint) == constraint; }
    // In physics now: active, enabled and simulated.
    bool isSimulating() const { return isActiveAndEnabled() && simulated; }
    // Static bodies and no body at all count as resting.
    bool isMoving() const { return isSimulating() && bodyType != RigidbodyType2D::Static; }

    // One fixed step of a dynamic body (Physics2D calls this).
    void integrate(float dt, Vec2 gravity);

    // List and unlist the body with its world's physics.
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
