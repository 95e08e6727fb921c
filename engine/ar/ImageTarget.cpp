#include "engine/ar/ImageTarget.h"

#include "engine/ar/ArCameraController.h"
#include "engine/ar/PageAxes.h"
#include "engine/core/World.h"
#include "engine/view/Camera.h"

namespace engine {

static const Registration<ImageTarget> registration("ImageTarget", [](TypeBuilder<ImageTarget>& t) {
    t.field("page", &ImageTarget::page)
        .field("content", &ImageTarget::content)
        .field("width", &ImageTarget::width)
        .field("scale", &ImageTarget::scale);
});

std::string ImageTarget::pageName() const {
    if (!page) return {};
    return page->name();
}

void ImageTarget::lateUpdate() {
    SceneObject* shown = content.get();
    if (!shown) return;
    if (!controller_) controller_ = World::current().findObjectOfType<ArCameraController>();
    const Camera* camera = Camera::mainIn(World::current());
    const PageReport* report = controller_ ? controller_->report(pageName()) : nullptr;
    if (!report || report->state != PageState::Tracked || !camera) {
        takeBackMoves();
        if (shown->activeSelf()) shown->setActive(false);
        return;
    }
    if (!shown->activeSelf()) shown->setActive(true);
    const LocalPose local = pageInCamera(report->rotation, report->translation, scale);
    const SceneObject& eye = camera->object();
    shown->setPosition(eye.position() + eye.rotation() * local.position);
    shown->setRotation(eye.rotation() * local.rotation);
    followSurface(*shown, report->surface);
}

// Each object is moved by the surface's offset at the spot of the page under it, and last frame's
// move is taken off first, unless the game has set the position since (a drag, a snap): then what
// it set is the object's own position.
void ImageTarget::followSurface(SceneObject& shown, const PageSurface& surface) {
    if (surface.flat() && moved_.empty()) return;
    const Vec3 units = shown.localScale() / scale;  // metres per local unit
    std::vector<Moved> moved;
    for (const auto& child : shown.children()) {
        SceneObject& object = *child;
        Vec3 own = object.localPosition();
        for (const Moved& m : moved_)
            if (m.object == &object && own == m.shownAt) own -= m.by;
        // The content's x runs to the page's right and its z to the top edge; the page's y runs down.
        const auto o = surface.offsetAt(own.x * units.x, -own.z * units.z);
        // The page's (x, y, z) is the content's (x, -z, -y).
        const Vec3 by = Vec3(static_cast<float>(o[0]), static_cast<float>(-o[2]), static_cast<float>(-o[1])) / units;
        object.setLocalPosition(own + by);
        if (by != Vec3(0)) moved.push_back({Ref<SceneObject>(object), by, object.localPosition()});
    }
    moved_ = std::move(moved);
}

void ImageTarget::takeBackMoves() {
    for (const Moved& m : moved_)
        if (SceneObject* o = m.object.get(); o && o->localPosition() == m.shownAt) o->setLocalPosition(m.shownAt - m.by);
    moved_.clear();
}

} // namespace engine
