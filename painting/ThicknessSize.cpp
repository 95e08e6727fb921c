/*
 * Marks a thickness button as selected through its image's alpha alone, 0.5 selected and 1.0 not;
 * the colour channels stay untouched, and without a UiImage nothing happens.
 */
#include "painting/ThicknessSize.h"

#include "engine/ui/UiImage.h"

namespace meadow {

static const engine::Registration<ThicknessSize> registration("ThicknessSize", [](engine::TypeBuilder<ThicknessSize>& t) {
    t.field("value", &ThicknessSize::value);
});

void ThicknessSize::EnableSelection() { setAlpha(0.5f); }
void ThicknessSize::DisableSelection() { setAlpha(1.0f); }

void ThicknessSize::setAlpha(float alpha) {
    if (auto* image = object().getComponent<engine::UiImage>()) image->color.a = alpha;
}

} // namespace meadow
