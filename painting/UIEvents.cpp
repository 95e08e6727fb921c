/*
 * Turns control events into changes on the GameManager. Click events look up the component on the
 * object they are given and pass it to a typed form, which updates the current tool, content or
 * thickness. Questions run in pairs: ask() remembers the drawing permission and opens the dialog,
 * and the answer event ends it through closeQuestion(), which puts the permission back. That
 * permission is the static GameManager::interactable, which the drawing area's enter, leave, press
 * and release handling also changes.
 */
#include "painting/UIEvents.h"

#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "painting/ConfirmDialog.h"

namespace meadow {

static const engine::Registration<UIEvents> registration("UIEvents", [](engine::TypeBuilder<UIEvents>& t) {
    t.field("trashConfirmDialog", &UIEvents::trashConfirmDialog)
        .field("pictureConfirmDialog", &UIEvents::pictureConfirmDialog)
        .field("backConfirmDialog", &UIEvents::backConfirmDialog)
        .field("onBack", &UIEvents::onBack)
        .field("gameManager", &UIEvents::gameManager);
    // The typed forms and PictureChosen are not registered, so they are reached from code only.
    t.op("ToolClickEvent", &UIEvents::ToolClickEvent)
        .op("ToolContentClickEvent", &UIEvents::ToolContentClickEvent)
        .op("ThicknessSizeEvent", &UIEvents::ThicknessSizeEvent)
        .op("ShowTrashConfirmDialog", &UIEvents::ShowTrashConfirmDialog)
        .op("TrashConfirmDialogEvent", &UIEvents::TrashConfirmDialogEvent)
        .op("PictureConfirmDialogEvent", &UIEvents::PictureConfirmDialogEvent)
        .op("BackClickEvent", &UIEvents::BackClickEvent)
        .op("BackConfirmDialogEvent", &UIEvents::BackConfirmDialogEvent)
        .op("EnableGameManager", &UIEvents::EnableGameManager)
        .op("DisableGameManager", &UIEvents::DisableGameManager)
        .op("OnDrawAreaClickDown", &UIEvents::OnDrawAreaClickDown)
        .op("OnDrawAreaClickUp", &UIEvents::OnDrawAreaClickUp)
        .op("ChangeCursorToArrow", &UIEvents::ChangeCursorToArrow)
        .op("ChangeCursorToCurrentSprite", &UIEvents::ChangeCursorToCurrentSprite);
});

// Keeps the manager it finds and searches again on each call while there is none. The result can
// be nullptr, so callers check it.
GameManager* UIEvents::manager() {
    if (!gameManager && world()) gameManager = world()->findObjectOfType<GameManager>();
    return gameManager.get();
}

void UIEvents::ToolClickEvent(engine::SceneObject* tool) { ToolClick(tool ? tool->getComponent<ToolPaint>() : nullptr); }

void UIEvents::ToolContentClickEvent(engine::SceneObject* content) {
    ToolContentClick(content ? content->getComponent<ToolContent>() : nullptr);
}

void UIEvents::ThicknessSizeEvent(engine::SceneObject* thicknessSize) {
    ThicknessSizeClick(thicknessSize ? thicknessSize->getComponent<ThicknessSize>() : nullptr);
}

void UIEvents::ToolClick(ToolPaint* tool) {
    GameManager* gm = manager();
    if (!tool || !gm) return;
    // A tool with this flag but no ToolContent clears the current content.
    if (tool->useAsToolContent) gm->currentToolContent = tool->object().getComponent<ToolContent>();
    if (tool->useAsCursor)
        if (auto* image = tool->object().getComponent<engine::UiImage>()) gm->currentCursorSprite = image->sprite;
    ToolPaint* old = gm->currentTool.get();
    // The old mark goes off before the new one comes on. Clicking the current tool again makes
    // both the same object, and the reverse order would leave it unmarked.
    if (old) old->DisableSelection();
    tool->EnableSelection();
    if (old) {
        for (int i = 0; i < static_cast<int>(old->contents.size()); ++i)
            if (ToolContent* c = old->contentAt(i)) c->DisableSelection();
        gm->HideToolContents(old);
    }
    // Set only after the old tool's contents are hidden, and before the next call, which takes no
    // argument and so needs the new tool in place.
    gm->currentTool = tool;
    gm->ShowCurrentToolContents();
}

void UIEvents::ToolContentClick(ToolContent* content) {
    GameManager* gm = manager();
    if (!content || !gm) return;
    // Clicking the current content again unmarks it here and marks it again at the end.
    if (ToolContent* old = gm->currentToolContent.get()) old->DisableSelection();
    gm->currentToolContent = content;
    ToolPaint* tool = gm->currentTool.get();
    if (tool && !tool->useAsCursor)
        if (auto* image = content->object().getComponent<engine::UiImage>()) gm->currentCursorSprite = image->sprite;
    if (tool) {
        int index = 0;
        const int count = static_cast<int>(tool->contents.size());
        // Compares object names, not identity, and steps over empty entries; the first match wins.
        // With contents "A", "B" and "C", a click on "B" stops at 1. An unknown name runs to 3,
        // the count, and the tool keeps its earlier index.
        while (index < count && !(tool->contents[static_cast<std::size_t>(index)].get() &&
                                  tool->contents[static_cast<std::size_t>(index)]->name() == content->object().name()))
            ++index;
        if (index < count) tool->selectedContentIndex = index;
    }
    gm->ShowSelectedContentOnTools();
    gm->ChangeThicknessSizeColor();
    content->EnableSelection();
}

void UIEvents::ThicknessSizeClick(ThicknessSize* thicknessSize) {
    GameManager* gm = manager();
    // Thickness applies to line tools only; with a stamp tool or no tool the click changes
    // nothing.
    if (!thicknessSize || !gm || !gm->currentTool || !gm->currentTool->isLineTool()) return;
    if (ThicknessSize* old = gm->currentThickness.get(); old && old != thicknessSize) old->DisableSelection();
    gm->currentThickness = thicknessSize;
    gm->ChangeThicknessSizeColor();
}

void UIEvents::ShowTrashConfirmDialog() { ask(trashConfirmDialog.get()); }

// Any answer closes the question, even a null object; only the confirming button clears the screen
// first.
void UIEvents::TrashConfirmDialogEvent(engine::SceneObject* value) {
    if (value && value->name() == kConfirmButton)
        if (GameManager* gm = manager()) gm->CleanScreen();
    closeQuestion(trashConfirmDialog.get());
}

void UIEvents::PictureChosen(ItemparaPintar& picture) {
    GameManager* gm = manager();
    engine::SceneObject* dialog = pictureConfirmDialog.get();
    if (!gm || !gm->unsaved || !dialog) {
        picture.Troca();
        return;
    }
    // Kept before the dialog opens, so the answer finds it.
    waitingPicture_ = &picture;
    ask(dialog);
}

void UIEvents::PictureConfirmDialogEvent(engine::SceneObject* value) {
    // Taken out and cleared first, so one choice is used for one answer at most. The question
    // closes before Troca(), which therefore runs with the drawing permission already restored.
    ItemparaPintar* picture = waitingPicture_.get();
    waitingPicture_ = nullptr;
    closeQuestion(pictureConfirmDialog.get());
    if (picture && value && value->name() == kConfirmButton) picture->Troca();
}

void UIEvents::BackClickEvent() {
    GameManager* gm = manager();
    engine::SceneObject* dialog = backConfirmDialog.get();
    if (!gm || !gm->unsaved || !dialog) {
        onBack.raise();
        return;
    }
    ask(dialog);
}

void UIEvents::BackConfirmDialogEvent(engine::SceneObject* value) {
    // Closed before onBack is raised, so its listeners find the permission as it was before the
    // question.
    closeQuestion(backConfirmDialog.get());
    if (value && value->name() == kConfirmButton) onBack.raise();
}

// One saved permission serves all three questions, so one must be closed before the next opens; a
// second ask() would save the value the first had switched off.
void UIEvents::ask(engine::SceneObject* dialog) {
    // What the answer puts back afterwards: the pointer is on a control, not drawing.
    interactableBeforeQuestion_ = GameManager::interactable;
    DisableGameManager();
    if (!dialog) return;
    // The object is active before Show(), and closeQuestion() deactivates it only after Hide(), so
    // both calls work on an active dialog.
    dialog->setActive(true);
    if (auto* d = dialog->getComponent<ConfirmDialog>()) d->Show();
}

void UIEvents::closeQuestion(engine::SceneObject* dialog) {
    if (dialog)
        if (auto* d = dialog->getComponent<ConfirmDialog>()) d->Hide();
    // Restores the saved value instead of switching drawing on: if it was off when the question
    // opened, it stays off.
    GameManager::interactable = interactableBeforeQuestion_;
    if (dialog) dialog->setActive(false);
}

void UIEvents::EnableGameManager() {
    // Coming back during a press also cancels the pending switch-off, so drawing stays on after
    // the release.
    GameManager::interactable = true;
    leftWhileHeld_ = false;
}

void UIEvents::DisableGameManager() {
    // A held press keeps its permission, so the stroke can go on outside the area. Press, leave,
    // release: the leave only sets leftWhileHeld_, and the release then sets interactable to
    // false. Without a press, leaving switches it off at once.
    if (!GameManager::clickDownOnDrawArea)
        GameManager::interactable = false;
    else
        leftWhileHeld_ = true;
}

void UIEvents::OnDrawAreaClickDown() {
    GameManager::clickDownOnDrawArea = true;
    // A leave noted earlier must not end the permission of this new press.
    leftWhileHeld_ = false;
}

void UIEvents::OnDrawAreaClickUp() {
    GameManager::clickDownOnDrawArea = false;
    // A stroke that ended off the drawing area leaves drawing off, or the next press on a
    // control would leave a mark.
    if (leftWhileHeld_) GameManager::interactable = false;
    leftWhileHeld_ = false;
}

void UIEvents::ChangeCursorToArrow() {
    if (GameManager* gm = manager()) gm->ChangeCursorToArrow();
}

void UIEvents::ChangeCursorToCurrentSprite() {
    if (GameManager* gm = manager()) gm->ChangeCursorToCurrentSprite();
}

} // namespace meadow
