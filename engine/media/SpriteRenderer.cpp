/*
 * Registers the sprite component's fields for reflection and draws it as one textured quad. draw()
 * takes the size from localSize(), carries the four corners through the object's transform and the
 * camera to the screen, and adds them to the draw list.
 */
#include "engine/media/SpriteRenderer.h"

#include <utility>

namespace engine {

static const Registration<SpriteRenderer> registration("SpriteRenderer", [](TypeBuilder<SpriteRenderer>& t) {
    t.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY);
});

Vec2 SpriteRenderer::localSize() const {
    if (!sprite) return {0, 0};
    // A value of zero or below counts as 100, which also avoids dividing by zero: 200 pixels then
    // make 2 units.
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return {sprite->width() / ppu, sprite->height() / ppu};
}

void SpriteRenderer::draw(const CameraView& view, DrawList& list) const {
    if (!sprite || color.a <= 0) return;
    const Vec2 half = localSize() * 0.5f;
    const Mat4 toWorld = object().localToWorld();
    const Vec2 local[4] = {{-half.x, -half.y}, {-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) {
        const Vec3 screen = view.worldToScreenPoint(Vec3(toWorld * Vec4(local[i], 0, 1)));
        // One corner outside the depth range drops the whole sprite; nothing is clipped.
        if (screen.z < view.nearClip || screen.z > view.farClip) return;  // not wholly in view depth
        corners[i] = {screen.x, screen.y};
    }
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    // Flipping swaps texture coordinates, so the corners stay where they are.
    if (flipX) std::swap(uvMin.x, uvMax.x);
    if (flipY) std::swap(uvMin.y, uvMax.y);
    list.addQuad(sprite.value, corners, color, uvMin, uvMax);
}

} // namespace engine
