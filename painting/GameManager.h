#pragma once
// The colouring canvas of "Pintar": the pupil picks a tool, a colour or stamp and a thickness,
// and draws with the finger over the picture. Strokes (Line) and stamps (sprites) go under
// drawContents, each drawn above the earlier ones; CleanScreen removes them all.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiImage.h"
#include "painting/Line.h"
#include "painting/ThicknessSize.h"
#include "painting/ToolContent.h"
#include "painting/ToolPaint.h"

namespace meadow {

class UIEvents;

class GameManager : public engine::Component {
public:
    engine::Ref<engine::RawImage> Pai;                 // emptied by clearing
    engine::AssetRef<engine::Texture> Transparente;    // what clearing puts into Pai
    int linesCount = 0;                                // run-time: lines since the last clear
    engine::ObjectRef cursor;                          // sprite with a child "Shadow"
    engine::ObjectRef linePrefab;                      // a stroke (carries a Line)
    engine::ObjectRef stampPrefab;                     // a stamp (carries a sprite renderer)
    engine::Ref<Line> currentLine;                     // run-time
    engine::Vec3 clickPosition{0};                     // run-time
    engine::ObjectRef drawContents;                    // parent of every stroke and stamp
    engine::ObjectRef toolContentsParent;              // with a grid layout
    engine::Vec3 cursorDefaultSize{1}, cursorClickSize{1};  // run-time
    engine::AssetRef<engine::Texture> arrowSprite;
    engine::AssetRef<engine::Texture> currentCursorSprite;
    engine::Ref<ToolPaint> currentTool;
    std::vector<engine::Ref<ToolPaint>> tools;         // run-time
    engine::Ref<ToolContent> currentToolContent;
    engine::Ref<ThicknessSize> currentThickness;
    std::vector<engine::Ref<engine::UiImage>> thicknessSizeImages;
    int currentSortingOrder = 0;                       // run-time
    bool unsaved = false;                              // run-time: strokes or stamps since the last clear or save

    static bool interactable;
    static bool clickDownOnDrawArea;
    static engine::Ref<UIEvents> uiEvents;

    void awake() override;
    void start() override;
    void update() override;

    void UseLineFeature();
    void UseStampFeature();
    void DrawCursor(engine::Vec3 screenPosition);
    void SetCursorDefaultSize();
    void SetCursorClickSize();
    void SetCursorSprite(const engine::AssetRef<engine::Texture>& sprite);
    void ChangeCursorToArrow();
    void ChangeCursorToCurrentSprite();
    void ChangeThicknessSizeColor();
    void InstantiateToolsContents();
    void ShowCurrentToolContents();
    void HideToolContents(ToolPaint* tool);
    void ShowToolContents(ToolPaint* tool);
    void CleanScreen();
    // A written capture holds everything drawn so far.
    void MarkSaved() { unsaved = false; }

    // The content index a tool shows: its own choice when the tool has it, else its last.
    static int contentIndexFor(const ToolPaint& tool);
    // Shows on each tool's own image the content chosen for it.
    void ShowSelectedContentOnTools();

private:
    engine::Vec3 pointerInWorld() const;
    void setCursorSprites(const engine::AssetRef<engine::Texture>& sprite);
};

} // namespace meadow
