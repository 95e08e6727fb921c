/*
 * Draws the chosen part of a texture as one four-cornered fan over the rectangle, and can resize
 * that rectangle to the part's pixel size.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

static const Registration<RawImage> registration("RawImage", [](TypeBuilder<RawImage>& t) {
    t.base<Graphic>().field("texture", &RawImage::texture).field("uvRect", &RawImage::uvRect);
    t.op("SetNativeSize", &RawImage::setNativeSize);
});

void RawImage::setNativeSize() {
    if (!texture) return;
    // A 200 by 100 texture with uvRect (0, 0, 0.5, 1) gives 100 by 100.
    const Vec2 size(static_cast<float>(texture->width()) * uvRect.z, static_cast<float>(texture->height()) * uvRect.w);
    object().addRect().setSize(size);
}

void RawImage::populate(DrawList& list, const UiDrawState& state) {
    const auto r = localRect();
    if (!r) return;
    const Vec2 local[4] = {pointIn(*r, {0, 0}), pointIn(*r, {0, 1}), pointIn(*r, {1, 1}), pointIn(*r, {1, 0})};
    const Vec2 lo(uvRect.x, uvRect.y), hi(uvRect.x + uvRect.z, uvRect.y + uvRect.w);
    // Same corner order as local; a mismatch would twist the picture.
    const Vec2 uvs[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
    addFan(list, texture.value, object().localToWorld(), local, uvs, drawColor(state), state.clip);
}

} // namespace engine
