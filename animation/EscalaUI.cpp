/*
 * Scales a tree's UI rectangles in place, so repeated calls multiply: 0.5 twice leaves a quarter
 * of position and size.
 */
#include "animation/EscalaUI.h"

#include "engine/core/SceneObject.h"

namespace meadow {

void escalaRetangulos(engine::SceneObject& raiz, float fator) {
    raiz.forEachInTree([fator](engine::SceneObject& o) {
        if (auto* r = o.rect()) {
            r->setAnchoredPosition(r->anchoredPosition() * fator);
            r->setSizeDelta(r->sizeDelta() * fator);
        }
    });
}

} // namespace meadow
