/*
 * Drawing starts from a shape in 0..1 coordinates, either the full square or a fill polygon, and
 * maps each point both into the drawn rectangle and into the sprite's part of the texture.
 * drawnRect() and spriteUv() supply those two mappings, and hitTest() uses them the other way
 * round to find the pixel under the pointer.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

static const Registration<UiImage> registration("Image", [](TypeBuilder<UiImage>& t) {
    t.base<Graphic>()
        .field("sprite", &UiImage::sprite)
        .field("spriteRect", &UiImage::spriteRect)
        .field("type", &UiImage::type)
        .field("fillMethod", &UiImage::fillMethod)
        .field("fillAmount", &UiImage::fillAmount)
        .field("fillOrigin", &UiImage::fillOrigin)
        .field("fillClockwise", &UiImage::fillClockwise)
        .field("preserveAspect", &UiImage::preserveAspect)
        .field("alphaHitTestMinimumThreshold", &UiImage::alphaHitTestMinimumThreshold);
    t.op("SetNativeSize", &UiImage::setNativeSize).op("SetFillAmount", &UiImage::setFillAmount);
});

Vec2 UiImage::spriteSize() const {
    if (!sprite) return {0, 0};
    // spriteRect holds x, y, width and height in pixels; unless both sizes are positive, the whole
    // texture counts as the sprite.
    if (spriteRect.z > 0 && spriteRect.w > 0) return {spriteRect.z, spriteRect.w};
    return {static_cast<float>(sprite->width()), static_cast<float>(sprite->height())};
}

std::pair<Vec2, Vec2> UiImage::spriteUv() const {
    if (!sprite || spriteRect.z <= 0 || spriteRect.w <= 0 || sprite->width() == 0 || sprite->height() == 0)
        return {{0, 0}, {1, 1}};
    const Vec2 size(static_cast<float>(sprite->width()), static_cast<float>(sprite->height()));
    // In a texture 256 wide, a part at x = 64 with a width of 128 runs from 0.25 to 0.75. Clamping
    // keeps a part that reaches past the edge inside the texture.
    const Vec2 lo = glm::clamp(Vec2(spriteRect.x, spriteRect.y) / size, Vec2(0), Vec2(1));
    const Vec2 hi = glm::clamp(Vec2(spriteRect.x + spriteRect.z, spriteRect.y + spriteRect.w) / size, Vec2(0), Vec2(1));
    return {lo, hi};
}

void UiImage::setNativeSize() {
    if (!sprite) return;
    object().addRect().setSize(spriteSize());
}

void UiImage::setFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

std::optional<Rect> UiImage::drawnRect() const {
    auto r = localRect();
    if (!r || !preserveAspect) return r;
    const Vec2 s = spriteSize();
    if (s.x <= 0 || s.y <= 0 || r->width <= 0 || r->height <= 0) return r;
    // Fit inside, shrinking the side that is too long; the pivot stays where it is.
    const Vec2 pivot = object().rect()->pivot();
    const float aspect = s.x / s.y;
    // In a 200 by 100 rectangle a square sprite has aspect 1, less than 2, so the width shrinks to
    // 100; a pivot of 0.5 moves the left edge by 50 and keeps the picture centred.
    if (r->width / r->height > aspect) {
        const float w = r->height * aspect;
        r->x += (r->width - w) * pivot.x;
        r->width = w;
    } else {
        const float h = r->width / aspect;
        r->y += (r->height - h) * pivot.y;
        r->height = h;
    }
    return r;
}

void UiImage::populate(DrawList& list, const UiDrawState& state) {
    const auto r = drawnRect();
    if (!r) return;
    std::vector<Vec2> shape;
    if (type == ImageType::Filled)
        shape = fillPolygon(fillMethod, fillOrigin, fillClockwise, fillAmount);
    else
        shape = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    if (shape.empty()) return;
    const auto [uvLo, uvHi] = spriteUv();
    std::vector<Vec2> local, uvs;
    for (Vec2 p : shape) {
        local.push_back(pointIn(*r, p));
        // The same point picks position and texture coordinate, so a partial fill cuts the sprite
        // off instead of squeezing it.
        uvs.push_back(uvLo + p * (uvHi - uvLo));
    }
    addFan(list, sprite.value, object().localToWorld(), local, uvs, drawColor(state), state.clip);
}

bool UiImage::hitTest(Vec2 screenPoint) const {
    const auto r = localRect();
    if (!r) return false;
    const auto local = screenToLocal(object(), screenPoint);
    if (!local || !r->contains(*local)) return false;
    // Without an alpha threshold the whole rectangle takes hits, including margins left by
    // preserveAspect. With one, only the drawn part can, and its pixel decides.
    if (alphaHitTestMinimumThreshold <= 0 || !sprite) return true;
    const auto drawn = drawnRect();
    if (!drawn || drawn->width <= 0 || drawn->height <= 0 || !drawn->contains(*local)) return false;
    const Vec2 inRect = (*local - drawn->min()) / Vec2(drawn->width, drawn->height);
    const auto [uvLo, uvHi] = spriteUv();
    const Vec2 uv = uvLo + glm::clamp(inRect, Vec2(0), Vec2(1)) * (uvHi - uvLo);
    const Image& pixels = sprite->image();
    // An empty image has no pixel to read, and its upper clamp limits would be -1.
    if (pixels.empty()) return false;
    // Image rows run from the top.
    const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(pixels.width())), 0, pixels.width() - 1);
    // At a height of 64, uv.y = 1 reads row 0, while uv.y = 0 computes 64 and is clamped to the
    // last row, 63.
    const int y = std::clamp(static_cast<int>((1 - uv.y) * static_cast<float>(pixels.height())), 0, pixels.height() - 1);
    return static_cast<float>(pixels.pixel(x, y).a) / 255.0f >= alphaHitTestMinimumThreshold;
}

} // namespace engine
