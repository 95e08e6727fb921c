/*
 * Looks up a tool's contents for the click handlers and tells line tools from the rest by the
 * object's name. The selection mark is a RunScale on the tool's own object, started and stopped in
 * place.
 */
#include "painting/ToolPaint.h"

#include "engine/tween/RunScale.h"
#include "painting/ToolContent.h"

namespace meadow {

static const engine::Registration<ToolPaint> registration("ToolPaint", [](engine::TypeBuilder<ToolPaint>& t) {
    // selectedContentIndex is not registered: it is run-time state and starts at 2 for each tool.
    t.field("useAsCursor", &ToolPaint::useAsCursor)
        .field("useAsToolContent", &ToolPaint::useAsToolContent)
        .field("lineBased", &ToolPaint::lineBased)
        .field("createPaintLines", &ToolPaint::createPaintLines)
        .field("enableContentsShadow", &ToolPaint::enableContentsShadow)
        .field("drawMaterial", &ToolPaint::drawMaterial)
        .field("showContents", &ToolPaint::showContents)
        .field("sliderContentsCellSize", &ToolPaint::sliderContentsCellSize)
        .field("sliderContentsSpacing", &ToolPaint::sliderContentsSpacing)
        .field("contentRotation", &ToolPaint::contentRotation)
        .field("cursorRotation", &ToolPaint::cursorRotation)
        .field("contents", &ToolPaint::contents);
});

void ToolPaint::EnableSelection() {
    if (auto* mark = object().getComponent<engine::RunScale>()) mark->setRunning(true);
}

void ToolPaint::DisableSelection() {
    if (auto* mark = object().getComponent<engine::RunScale>()) mark->setRunning(false);
}

bool ToolPaint::isLineTool(std::string_view name) {
    static constexpr std::string_view kLineTools[] = {"PencilTool", "EraserTool", "WaterColorTool", "PaintTool"};
    // The match is exact: "penciltool" is no line tool.
    for (std::string_view n : kLineTools)
        if (n == name) return true;
    return false;
}

ToolContent* ToolPaint::contentAt(int index) const {
    // With three entries, 0 to 2 pass, while -1 and 3 give nullptr.
    if (index < 0 || index >= static_cast<int>(contents.size())) return nullptr;
    // An entry can be empty or lack a ToolContent, so callers check the result even for an index
    // in range.
    engine::SceneObject* o = contents[static_cast<std::size_t>(index)].get();
    return o ? o->getComponent<ToolContent>() : nullptr;
}

} // namespace meadow
