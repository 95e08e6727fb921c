#pragma once
// The entry points the controls of "Pintar" call: tools, contents, thicknesses, the trash with
// its question, and the drawing permission the drawing area's pointer events give and take.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "painting/GameManager.h"

namespace meadow {

class UIEvents : public engine::Component {
public:
    engine::ObjectRef trashConfirmDialog;  // the confirmation object; carries a ConfirmDialog
    engine::Ref<GameManager> gameManager;  // found in the scene when empty

    // Scene files bind these with the control's object; the typed forms do the work.
    void ToolClickEvent(engine::SceneObject* tool);
    void ToolContentClickEvent(engine::SceneObject* content);
    void ThicknessSizeEvent(engine::SceneObject* thicknessSize);
    void ToolClick(ToolPaint* tool);
    void ToolContentClick(ToolContent* content);
    void ThicknessSizeClick(ThicknessSize* thicknessSize);
    void ShowTrashConfirmDialog();
    void TrashConfirmDialogEvent(engine::SceneObject* value);
    void EnableGameManager();
    void DisableGameManager();
    void OnDrawAreaClickDown();
    void OnDrawAreaClickUp();
    void ChangeCursorToArrow();
    void ChangeCursorToCurrentSprite();

    // The answer button that confirms clearing.
    static constexpr const char* kConfirmButton = "BtnSim";

private:
    GameManager* manager();
    bool interactableBeforeQuestion_ = false;
};

} // namespace meadow
