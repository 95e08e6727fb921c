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
        if (shown->activeSelf()) shown->setActive(false);
        return;
    }
    if (!shown->activeSelf()) shown->setActive(true);
    const LocalPose local = pageInCamera(report->rotation, report->translation, scale);
    const SceneObject& eye = camera->object();
    shown->setPosition(eye.position() + eye.rotation() * local.position);
    shown->setRotation(eye.rotation() * local.rotation);
}

} // namespace engine
