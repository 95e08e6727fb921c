/*
 * Sets the object's size on each constrained axis from a single source: an enabled grid on the
 * object, else its text. With neither, the axis keeps its size.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Text.h"

namespace engine {

static const Registration<ContentSizeFitter> registration("ContentSizeFitter", [](TypeBuilder<ContentSizeFitter>& t) {
    t.field("horizontalFit", &ContentSizeFitter::horizontalFit).field("verticalFit", &ContentSizeFitter::verticalFit);
});

void ContentSizeFitter::fit(float canvasScale) {
    RectTransform* r = object().rect();
    // An object without a UI rectangle is left as it is; none is added.
    if (!r || (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained)) return;
    const GridLayoutGroup* grid = object().getComponent<GridLayoutGroup>();
    if (grid && !grid->isActiveAndEnabled()) grid = nullptr;
    const Text* text = grid ? nullptr : object().getComponent<Text>();

    // Width first: a flexible grid's height depends on how many columns the width holds.
    if (horizontalFit != FitMode::Unconstrained) {
        // MinSize and PreferredSize differ only for a grid's width; for a text, and for heights,
        // they give the same result.
        float w = r->size().x;
        if (grid)
            w = grid->requiredWidth(horizontalFit == FitMode::MinSize);
        else if (text)
            w = text->preferredSize(canvasScale).x;
        r->setSize({w, r->size().y});
    }
    if (verticalFit != FitMode::Unconstrained) {
        float h = r->size().y;
        if (grid)
            h = grid->requiredHeight();
        else if (text)
            h = text->preferredSize(canvasScale).y;
        // The width is read afresh, so the one set above is kept.
        r->setSize({r->size().x, h});
    }
}

} // namespace engine
