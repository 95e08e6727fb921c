/*
 * Draws one UI graphic, then applies the blend and shadow components on its object to the draw
 * commands it has just added. Those components count themselves as they come and go, and a count
 * of zero lets drawGraphic skip looking for them.
 */
#include "engine/ui/GraphicEffects.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Most scenes have no effects at all; while none exists, drawing looks for none.
int& effectCount() {
    static int count = 0;
    return count;
}

} // namespace

static const Registration<Shadow> shadowRegistration("Shadow", [](TypeBuilder<Shadow>& t) {
    t.field("effectColor", &Shadow::effectColor).field("effectDistance", &Shadow::effectDistance);
});
static const Registration<GraphicBlend> blendRegistration("GraphicBlend", [](TypeBuilder<GraphicBlend>& t) {
    t.field("blend", &GraphicBlend::blend);
});

Shadow::Shadow() { ++effectCount(); }
// A copy is destroyed like any other effect, so it must be counted too; otherwise the count would
// fall short and effects still present would be skipped.
Shadow::Shadow(const Shadow& other) : Component(other), effectColor(other.effectColor), effectDistance(other.effectDistance) {
    ++effectCount();
}
Shadow::~Shadow() { --effectCount(); }

GraphicBlend::GraphicBlend() { ++effectCount(); }
GraphicBlend::GraphicBlend(const GraphicBlend& other) : Component(other), blend(other.blend) { ++effectCount(); }
GraphicBlend::~GraphicBlend() { --effectCount(); }

void drawGraphic(const UiGraphicEntry& e, DrawList& list) {
    // Fully transparent or fully clipped: nothing to draw.
    if (e.graphic->drawColor(e.state).a <= 0) return;
    if (e.state.clip && (e.state.clip->width <= 0 || e.state.clip->height <= 0)) return;
    // Commands from this index on are this graphic's own; the effects below leave earlier ones
    // untouched.
    const std::size_t first = list.commands().size();
    World::guarded(*e.graphic, "populate", [&] { e.graphic->populate(list, e.state); });
    if (effectCount() == 0 || list.commands().size() == first) return;

    const SceneObject& o = e.graphic->object();
    auto& commands = list.commands();
    if (const auto* b = o.getComponent<GraphicBlend>(); b && b->isActiveAndEnabled())
        for (std::size_t i = first; i < commands.size(); ++i) commands[i].blend = b->blend;
    if (const auto* s = o.getComponent<Shadow>(); s && s->isActiveAndEnabled()) {
        // The distance is in canvas units: 3 at a canvas scale of 2 moves the shadow 6 pixels.
        const Vec2 offset = s->effectDistance * e.state.canvasScale;
        // Copied after the blend step, so the shadow takes on the same blend.
        std::vector<DrawCommand> shadows(commands.begin() + static_cast<std::ptrdiff_t>(first), commands.end());
        for (DrawCommand& c : shadows)
            for (DrawVertex& v : c.vertices) {
                v.position += offset;
                // Keeps the vertex's alpha as a factor, so the shadow fades with its graphic: 0.5
                // times 0.5 gives 0.25.
                v.color = {s->effectColor.r, s->effectColor.g, s->effectColor.b, s->effectColor.a * v.color.a};
            }
        // Placed ahead of the graphic's own commands, so the shadow is drawn beneath it.
        commands.insert(commands.begin() + static_cast<std::ptrdiff_t>(first), shadows.begin(), shadows.end());
    }
}

} // namespace engine
