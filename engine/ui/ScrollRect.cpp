/*
 * Moves a content object behind a view by dragging, by the velocity left after a drag, or to a
 * normalized position. Drags and glides pass their intended step to clampOffset and add the
 * correction it returns before moveContent applies the sum. lateUpdate measures the velocity from
 * the content's positions while a drag lasts, then spends it once the drag ends. Pointer pixels
 * are added directly to world positions, so one pixel moves the content one world unit.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace engine {

static const Registration<ScrollRect> registration("ScrollRect", [](TypeBuilder<ScrollRect>& t) {
    t.field("content", &ScrollRect::content)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .field("viewport", &ScrollRect::viewport);
    t.op("SetHorizontal", &ScrollRect::setHorizontal).op("SetVertical", &ScrollRect::setVertical);
});

namespace {

// Offset along one axis that brings the content back over the view. Content smaller than the
// view counts as view-sized around its pivot, so it rests against the pivot's side.
float axisOffset(float contentMin, float contentSize, float viewMin, float viewSize, float pivot) {
    // With a view of 0..100, content 40 wide and pivot 0, content at 0 gets centre 20 + 30 = 50
    // and counts as 0..100, so it rests at the left. With pivot 1 the same content gets an offset
    // of 60 and rests at the right.
    if (contentSize < viewSize) {
        const float excess = viewSize - contentSize;
        const float centre = contentMin + contentSize / 2 - excess * (pivot - 0.5f);
        contentMin = centre - viewSize / 2;
        contentSize = viewSize;
    }
    const float minOffset = viewMin - contentMin;
    const float maxOffset = (viewMin + viewSize) - (contentMin + contentSize);
    // For a view of 0..100, content at 10..210 leaves a gap at the low side and returns -10, while
    // content at -150..50 returns 50. The small tolerance keeps rounding from causing endless
    // corrections.
    if (minOffset < -0.001f) return minOffset;
    if (maxOffset > 0.001f) return maxOffset;
    return 0;
}

} // namespace

SceneObject& ScrollRect::viewportObject() const {
    SceneObject* v = viewport.get();
    return v ? *v : object();
}

// Correction to add to a move of delta so that the content still covers the view; zero on an axis
// that does not scroll.
Vec2 ScrollRect::clampOffset(Vec2 delta) const {
    const SceneObject* c = content.get();
    const SceneObject& v = viewportObject();
    if (movementType == MovementType::Unrestricted || !c || !c->rect() || !v.rect()) return {0, 0};
    Rect cr = c->rect()->worldRect();
    cr.x += delta.x;
    cr.y += delta.y;
    const Rect vr = v.rect()->worldRect();
    const Vec2 pivot = c->rect()->pivot();
    Vec2 offset(0, 0);
    if (horizontal) offset.x = axisOffset(cr.x, cr.width, vr.x, vr.width, pivot.x);
    if (vertical) offset.y = axisOffset(cr.y, cr.height, vr.y, vr.height, pivot.y);
    return offset;
}

void ScrollRect::moveContent(Vec2 delta) {
    if (SceneObject* c = content.get(); c && (delta.x != 0 || delta.y != 0)) c->setPosition(c->position() + Vec3(delta, 0));
}

Vec2 ScrollRect::normalizedPosition() const {
    const SceneObject* c = content.get();
    const SceneObject& v = viewportObject();
    if (!c || !c->rect() || !v.rect()) return {0, 0};
    const Rect cr = c->rect()->worldRect(), vr = v.rect()->worldRect();
    Vec2 out(0, 0);
    // 0 when the low edges meet and 1 when the high edges meet: content 300 wide at -50 in a view
    // of 100 at 0 gives 50 / 200 = 0.25. Content no larger than the view reports 0.
    if (cr.width > vr.width) out.x = (vr.x - cr.x) / (cr.width - vr.width);
    if (cr.height > vr.height) out.y = (vr.y - cr.y) / (cr.height - vr.height);
    return out;
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
    SceneObject* c = content.get();
    const SceneObject& v = viewportObject();
    if (!c || !c->rect() || !v.rect()) return;
    const Rect cr = c->rect()->worldRect(), vr = v.rect()->worldRect();
    Vec2 delta(0, 0);
    // Inverse of normalizedPosition: p.x of 0.25 in that example puts the content back at -50. p
    // is not clamped here; a value outside 0..1 is pulled back by a later lateUpdate unless
    // movement is unrestricted.
    if (cr.width > vr.width) delta.x = (vr.x - p.x * (cr.width - vr.width)) - cr.x;
    if (cr.height > vr.height) delta.y = (vr.y - p.y * (cr.height - vr.height)) - cr.y;
    moveContent(delta * axes());
    stopMovement();
}

// Forgets the drag, velocity and previous position, so enabling it again does not resume an old
// glide.
void ScrollRect::onDisable() { *state_ = {}; }

void ScrollRect::onInitializePotentialDrag(PointerEventData&) { stopMovement(); }

void ScrollRect::onBeginDrag(PointerEventData&) {
    SceneObject* c = content.get();
    if (!c) return;
    state_->dragging = true;
    state_->contentStart = c->position();
}

void ScrollRect::onDrag(PointerEventData& event) {
    SceneObject* c = content.get();
    if (!state_->dragging || !c) return;
    // Follow the pointer from where it went down, as far as the content may go.
    const Vec2 wanted = Vec2(state_->contentStart) + (event.position - event.pressPosition) * axes();
    // Since wanted is measured from the drag's start, a pointer that went past the limit must come
    // back before the content follows again.
    const Vec2 delta = wanted - Vec2(c->position());
    moveContent(delta + clampOffset(delta));
}

void ScrollRect::onEndDrag(PointerEventData&) { state_->dragging = false; }

void ScrollRect::lateUpdate() {
    SceneObject* c = content.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    auto& s = *state_;
    if (!s.dragging) {
        const Vec2 offset = clampOffset({0, 0});
        // Content left outside its range, for example after a resize, returns in one step, and
        // only the corrected axis loses its velocity.
        if (offset.x != 0 || offset.y != 0) {
            moveContent(offset);
            if (offset.x != 0) s.velocity.x = 0;
            if (offset.y != 0) s.velocity.y = 0;
        } else if (inertia && dt > 0 && (s.velocity.x != 0 || s.velocity.y != 0)) {
            const Vec2 step = s.velocity * axes() * dt;
            const Vec2 back = clampOffset(step);
            moveContent(step + back);
            if (back.x != 0) s.velocity.x = 0;
            if (back.y != 0) s.velocity.y = 0;
            // The rate is the share of velocity left after one second, whatever the frame rate:
            // 0.25 over 0.5 s leaves half.
            s.velocity *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
            // The decay alone only approaches zero, so speeds below one unit per second are cut
            // off.
            if (std::abs(s.velocity.x) < 1) s.velocity.x = 0;
            if (std::abs(s.velocity.y) < 1) s.velocity.y = 0;
        }
        if (!inertia) s.velocity = {0, 0};
    } else if (inertia && dt > 0 && s.hasPrevious) {
        const Vec2 speed = Vec2(c->position() - s.previousPosition) / dt;
        // Blends in a tenth of a second's worth: a 0.02 s frame weighs 0.2, so one jerky frame
        // does not decide the glide, and holding still before release lets the speed die away.
        s.velocity = glm::mix(s.velocity, speed, std::min(1.0f, dt * 10));
    }
    // Recorded outside drags too, so the first dragging frame measures its speed from the frame
    // before it.
    s.previousPosition = c->position();
    s.hasPrevious = true;
}

} // namespace engine
