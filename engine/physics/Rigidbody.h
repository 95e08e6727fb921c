#pragma once
// A 3D physics body. Colliders on its object and below it count as moving for the 3D trigger
// rule (see Physics3D.h). A body that is not kinematic integrates its velocity (and gravity,
// when useGravity is set) at each fixed step; a kinematic one is moved by code through its
// transform, as a dragged AR object is.
//
// useGravity defaults to false, not true: our 3D objects are posed on the book page by the
// tracker and dragged by the pupil; nothing of ours falls.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody : public Component {
public:
    bool isKinematic = false;
    bool useGravity = false;
    Vec3 velocity{0, 0, 0};  // world units per second

    // One fixed step (Physics3D calls this).
    void integrate(float dt, Vec3 gravity);

    // List and unlist the body with its world's physics.
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
