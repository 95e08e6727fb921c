#pragma once
// A camera on a world object: how the world is seen on the screen, for drawing sprites and
// lines and for presses on colliders. The camera looks along its local +z with +y up; a camera
// at (0, 0, -10) without rotation sees the x/y plane with x to the right.
//
// Its screen part is `viewport` (parts of the screen: x, y, width, height) of the screen size
// from Input::screenSize(), or a pixel viewport set in code; the aspect follows from it.
// Camera::main() is the first active, enabled camera in tree order whose object is tagged
// "MainCamera".
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/view/CameraView.h"

namespace engine {

class World;

class Camera : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60;      // vertical, degrees (perspective)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float orthographicSize = 5;  // half the view's height in world units (orthographic)
    Color clearColor{0, 0, 0, 1};
    float depth = 0;             // drawing rank among cameras: lower first
    Vec4 viewport{0, 0, 1, 1};

    static constexpr const char* MainCameraTag = "MainCamera";
    static Camera* main();
    static Camera* mainIn(const World& world);

    // Pixel viewport that replaces `viewport` × screen size (offscreen targets, tests).
    void setPixelViewport(Rect pixels) { pixelViewport_ = pixels; }
    void clearPixelViewport() { pixelViewport_.reset(); }

    Rect pixelRect() const;
    Rect pixelRect(Vec2 screenSize) const;
    float aspect() const { return view().aspect(); }

    // The projection now (screen size from Input) or for a given screen size.
    CameraView view() const;
    CameraView view(Vec2 screenSize) const;

    Vec3 worldToScreenPoint(Vec3 world) const { return view().worldToScreenPoint(world); }
    Vec3 screenToWorldPoint(Vec3 screen) const { return view().screenToWorldPoint(screen); }
    Ray screenPointToRay(Vec2 screen) const { return view().screenPointToRay(screen); }

private:
    std::optional<Rect> pixelViewport_;
};

} // namespace engine
