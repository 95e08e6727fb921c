#pragma once
// One drawing tool button. The object's name decides what it does: "PencilTool", "EraserTool",
// "WaterColorTool" and "PaintTool" draw lines with the tool's material, "StampTool" places
// stamps. Its contents are the swatches or stamps shown while it is the current tool.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/media/LineMaterial.h"

namespace meadow {

class ToolPaint : public engine::Component {
public:
    bool useAsCursor = false;          // its own image is the cursor; its contents do not change it
    bool useAsToolContent = false;     // the tool itself carries the colour (its own ToolContent)
    bool lineBased = false;            // not read
    bool createPaintLines = false;     // its strokes grow drips
    bool enableContentsShadow = true;
    engine::LineMaterial drawMaterial;   // none: the stroke template's own
    bool showContents = false;         // not read
    engine::Vec2 sliderContentsCellSize{90, 115};
    engine::Vec2 sliderContentsSpacing{0, 10};
    float contentRotation = 135;       // degrees
    float cursorRotation = 50;
    std::vector<engine::ObjectRef> contents;  // each expected to carry a ToolContent

    // Run-time: the content the pupil last chose for this tool (the third to begin with). Each
    // tool keeps its own, so a stamp never changes the pencil's colour.
    int selectedContentIndex = 2;

    void EnableSelection();
    void DisableSelection();
    void carregaCarimbos() {}

    bool isLineTool() const { return isLineTool(object().name()); }
    bool isStampTool() const { return object().name() == "StampTool"; }
    static bool isLineTool(std::string_view name);
    // The content at an index, if it exists and carries a ToolContent.
    class ToolContent* contentAt(int index) const;
};

} // namespace meadow
