#pragma once
// The entry points the controls of "Pintar" call: tools, contents, thicknesses, the trash with
// its question, the questions before another picture or the way back discards unsaved strokes,
// and the drawing permission the drawing area's pointer events give and take.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "painting/GameManager.h"
#include "painting/ItemparaPintar.h"

namespace meadow {

class UIEvents : public engine::Component {
public:
    engine::ObjectRef trashConfirmDialog;    // the confirmation object; carries a ConfirmDialog
    engine::ObjectRef pictureConfirmDialog;  // asks before another picture discards unsaved strokes
    engine::ObjectRef backConfirmDialog;     // asks before the way back discards unsaved strokes
    engine::Event onBack;                    // the way back (the scene binds the return button's)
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
    // Another picture was chosen: with unsaved strokes (and a question to ask) it waits for the
    // answer, else it comes at once.
    void PictureChosen(ItemparaPintar& picture);
    // The answer: the confirming button discards the strokes for the waiting picture; any other keeps them.
    void PictureConfirmDialogEvent(engine::SceneObject* value);
    // The back button: with unsaved strokes (and a question to ask) it waits for the answer, else
    // it goes back at once; the confirming answer goes back, any other stays.
    void BackClickEvent();
    void BackConfirmDialogEvent(engine::SceneObject* value);
    void EnableGameManager();
    void DisableGameManager();
    void OnDrawAreaClickDown();
    void OnDrawAreaClickUp();
    void ChangeCursorToArrow();
    void ChangeCursorToCurrentSprite();

    // The answer button that confirms clearing (and discarding for another picture).
    static constexpr const char* kConfirmButton = "BtnSim";

private:
    GameManager* manager();
    void ask(engine::SceneObject* dialog);
    void closeQuestion(engine::SceneObject* dialog);
    bool interactableBeforeQuestion_ = false;
    bool leftWhileHeld_ = false;  // the pointer left the drawing area during the press
    engine::Ref<ItemparaPintar> waitingPicture_;
};

} // namespace meadow
