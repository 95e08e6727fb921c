/*
 * Pops its object from 0.8 to full scale with a short tween and remembers whether it is shown.
 */
#include "painting/ConfirmDialog.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace meadow {

static const engine::Registration<ConfirmDialog> registration("ConfirmDialog", [](engine::TypeBuilder<ConfirmDialog>&) {});

void ConfirmDialog::Show() {
    shown_ = true;
    object().setLocalScale({0.8f, 0.8f, 1});
    engine::Tweens::to(object(), engine::TweenProperty::LocalScale, {1, 1, 1}, 0.2f, engine::ease::BackOut);
}

// Clears only the flag; scale and active state stay as they are.
void ConfirmDialog::Hide() { shown_ = false; }

} // namespace meadow
