/*
 * Runs the painting canvas from pointer input: each frame the cursor moves to the pointer, and
 * while drawing is allowed the current tool turns a press into a growing stroke or a single stamp
 * under drawContents. Setup comes first: start collects the tools, replaces their content
 * templates with live copies, then selects the current tool's content, so the copies must exist
 * before the selection. The selected content supplies the stroke colour or stamp picture, and the
 * chosen thickness supplies the width. Strokes and stamps take their sorting order from one shared
 * counter, which clearing resets.
 */
#include "painting/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/GraphicEffects.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/view/Camera.h"
#include "painting/UIEvents.h"

namespace meadow {

static const engine::Registration<GameManager> registration("GameManager", [](engine::TypeBuilder<GameManager>& t) {
    t.field("Pai", &GameManager::Pai)
        .field("Transparente", &GameManager::Transparente)
        .field("cursor", &GameManager::cursor)
        .field("linePrefab", &GameManager::linePrefab)
        .field("stampPrefab", &GameManager::stampPrefab)
        .field("drawContents", &GameManager::drawContents)
        .field("toolContentsParent", &GameManager::toolContentsParent)
        .field("arrowSprite", &GameManager::arrowSprite)
        .field("currentCursorSprite", &GameManager::currentCursorSprite)
        .field("currentTool", &GameManager::currentTool)
        .field("currentToolContent", &GameManager::currentToolContent)
        .field("currentThickness", &GameManager::currentThickness)
        .field("thicknessSizeImages", &GameManager::thicknessSizeImages);
});

// Shared by the whole class, so these values outlive one component; start puts both flags back to
// false for a new canvas.
bool GameManager::interactable = false;
bool GameManager::clickDownOnDrawArea = false;
engine::Ref<UIEvents> GameManager::uiEvents;

namespace {

// Gives an empty reference when the object has no UiImage, which UseStampFeature relies on to
// refuse a stamp without a picture.
engine::AssetRef<engine::Texture> imageSprite(const engine::SceneObject& o) {
    const auto* image = o.getComponent<engine::UiImage>();
    return image ? image->sprite : engine::AssetRef<engine::Texture>{};
}

void setShadow(engine::SceneObject& o, bool on) {
    if (auto* s = o.getComponent<engine::Shadow>()) s->setEnabled(on);
}

} // namespace

void GameManager::awake() {
    uiEvents = world() ? world()->findObjectOfType<UIEvents>() : nullptr;
}

void GameManager::start() {
    tools.clear();
    world()->forEachObject(true, [&](engine::SceneObject& o) {
        for (ToolPaint* t : o.getComponents<ToolPaint>()) tools.emplace_back(t);
        return true;
    });
    if (engine::SceneObject* c = cursor.get()) {
        // The size is taken before a press can change it, and the pressed size is derived from it:
        // a scale of 1.2 shrinks to 1.0 and release restores 1.2.
        cursorDefaultSize = c->localScale();
        cursorClickSize = c->localScale() / 1.2f;
    }
    interactable = false;
    clickDownOnDrawArea = false;
    linesCount = 0;
    currentSortingOrder = 0;
    unsaved = false;
    ChangeCursorToArrow();
    if (ToolPaint* tool = currentTool.get()) {
        tool->EnableSelection();
        ShowSelectedContentOnTools();
    }
    InstantiateToolsContents();
    ShowCurrentToolContents();
}

// Brings the stored choice into range: with 4 contents, 7 becomes 3 and -2 becomes 0. An empty
// list gives -1 before the clamp, whose upper bound would otherwise fall below its lower one.
int GameManager::contentIndexFor(const ToolPaint& tool) {
    const int count = static_cast<int>(tool.contents.size());
    if (count == 0) return -1;
    return std::clamp(tool.selectedContentIndex, 0, count - 1);
}

void GameManager::ShowSelectedContentOnTools() {
    for (const auto& ref : tools) {
        ToolPaint* tool = ref.get();
        if (!tool || tool->contents.empty() || tool->useAsCursor) continue;
        ToolContent* content = tool->contentAt(contentIndexFor(*tool));
        auto* image = tool->object().getComponent<engine::UiImage>();
        if (content && image) image->sprite = imageSprite(content->object());
    }
}

void GameManager::update() {
    const engine::Vec3 pointer = pointerInWorld();
    DrawCursor(pointer);
    if (!interactable || !currentTool) {
        // A press that ends with drawing off still ends its stroke.
        if (engine::Input::pointerReleasedThisFrame() && currentLine) {
            SetCursorDefaultSize();
            currentLine = nullptr;
        }
        return;
    }
    if (currentTool->isLineTool()) UseLineFeature();
    else if (currentTool->isStampTool()) UseStampFeature();
}

// Projects the pointer onto the plane z = 0; without a main camera the answer is the world origin.
engine::Vec3 GameManager::pointerInWorld() const {
    const engine::Camera* camera = world() ? engine::Camera::mainIn(*world()) : nullptr;
    if (!camera) return {0, 0, 0};
    const engine::Vec2 p = engine::Input::pointerPosition();
    const engine::CameraView view = camera->view(engine::Input::screenSize());
    // The world origin's depth in camera space is passed as z, so the screen point is unprojected
    // at that depth; the result's z is then set to exactly 0.
    engine::Vec3 w = view.screenToWorldPoint({p.x, p.y, view.toCamera({0, 0, 0}).z});
    w.z = 0;
    return w;
}

void GameManager::DrawCursor(engine::Vec3 position) {
    if (engine::SceneObject* c = cursor.get()) c->setPosition({position.x, position.y, 0});
}

// A press creates the stroke, later frames feed it and the release lets go of it. The release is
// handled before the point is added, so the release frame's position is not part of the stroke.
void GameManager::UseLineFeature() {
    if (engine::Input::pointerPressedThisFrame()) {
        SetCursorClickSize();
        engine::SceneObject* parent = drawContents.get();
        const engine::SceneObject* molde = linePrefab.get();
        if (parent && molde) {
            engine::SceneObject& o = engine::instantiate(*molde, parent);
            o.setName("Line");
            o.setLocalPosition({0, 0, 0});
            currentLine = o.getComponent<Line>();
            if (Line* line = currentLine.get()) {
                // Counted only once the copy proves to carry a Line. The order rises before use,
                // so after a clear a stroke, a stamp and another stroke get 1, 2 and 3, each above
                // the one before.
                unsaved = true;
                ++linesCount;
                ++currentSortingOrder;
                line->SetSortingOrder(currentSortingOrder);
                // A tool without a material of its own keeps the stroke template's.
                if (currentTool->drawMaterial != engine::LineMaterial{}) line->SetMaterial(currentTool->drawMaterial);
                line->createPaintLines = currentTool->createPaintLines;
                if (ToolContent* c = currentToolContent.get()) line->SetColor(c->value);
                if (ThicknessSize* t = currentThickness.get()) line->SetWidth(t->value, t->value);
            }
        }
    }
    if (engine::Input::pointerReleasedThisFrame()) {
        SetCursorDefaultSize();
        currentLine = nullptr;
    }
    // This also runs on the press frame, so the stroke starts where the pointer went down;
    // AddPoint itself drops positions that are too close together.
    if (Line* line = currentLine.get()) {
        clickPosition = pointerInWorld();
        line->AddPoint(clickPosition);
    }
}

void GameManager::UseStampFeature() {
    if (engine::Input::pointerPressedThisFrame()) {
        SetCursorClickSize();
        ToolContent* content = currentToolContent.get();
        const engine::AssetRef<engine::Texture> stamp = content ? imageSprite(content->object()) : engine::AssetRef<engine::Texture>{};
        engine::SceneObject* parent = drawContents.get();
        const engine::SceneObject* molde = stampPrefab.get();
        // Never a stamp without a picture.
        if (stamp && parent && molde) {
            engine::SceneObject& o = engine::instantiate(*molde, parent);
            o.setName("Stamp");
            o.setPosition(pointerInWorld());
            o.setLocalEulerAngles({0, 0, static_cast<float>(engine::Random::range(-15, 15))});
            ++currentSortingOrder;
            unsaved = true;
            if (auto* sprite = o.getComponent<engine::SpriteRenderer>()) {
                sprite->sortingOrder = currentSortingOrder;
                sprite->sprite = stamp;
            }
        }
    }
    if (engine::Input::pointerReleasedThisFrame()) SetCursorDefaultSize();
}

void GameManager::SetCursorDefaultSize() {
    if (engine::SceneObject* c = cursor.get()) c->setLocalScale(cursorDefaultSize);
}

void GameManager::SetCursorClickSize() {
    if (engine::SceneObject* c = cursor.get()) c->setLocalScale(cursorClickSize);
}

void GameManager::SetCursorSprite(const engine::AssetRef<engine::Texture>& sprite) {
    if (engine::SceneObject* c = cursor.get())
        if (auto* r = c->getComponent<engine::SpriteRenderer>()) r->sprite = sprite;
}

// SetCursorSprite changes the cursor alone; the child Shadow needs the same picture or its outline
// would no longer match.
void GameManager::setCursorSprites(const engine::AssetRef<engine::Texture>& sprite) {
    engine::SceneObject* c = cursor.get();
    if (!c) return;
    SetCursorSprite(sprite);
    if (engine::SceneObject* shadow = c->findChild("Shadow"))
        if (auto* r = shadow->getComponent<engine::SpriteRenderer>()) r->sprite = sprite;
}

void GameManager::ChangeCursorToArrow() {
    engine::SceneObject* c = cursor.get();
    if (!c) return;
    setCursorSprites(arrowSprite);
    const engine::Vec3 e = c->localEulerAngles();
    c->setLocalEulerAngles({e.x, e.y, -50});
}

// Relies on currentCursorSprite, which ShowCurrentToolContents updates except for tools with
// useAsCursor, where it is left as it was.
void GameManager::ChangeCursorToCurrentSprite() {
    engine::SceneObject* c = cursor.get();
    if (!c || !currentTool) return;
    setCursorSprites(currentCursorSprite);
    c->setLocalEulerAngles({0, 0, currentTool->cursorRotation});
}

void GameManager::ChangeThicknessSizeColor() {
    ToolContent* content = currentToolContent.get();
    if (!content) {
        engine::Log::info("currentToolContent is undefined");
        return;
    }
    for (const auto& ref : thicknessSizeImages) {
        engine::UiImage* image = ref.get();
        if (!image) continue;
        image->color = content->value;
        // Writing the whole colour also overwrites the alpha that marks the selected button, so
        // the selection is applied again afterwards.
        if (auto* t = image->object().getComponent<ThicknessSize>(); t && t == currentThickness.get()) t->EnableSelection();
    }
}

void GameManager::InstantiateToolsContents() {
    engine::SceneObject* parent = toolContentsParent.get();
    if (!parent) {
        engine::Log::info("toolContentsParent is undefined");
        return;
    }
    for (const auto& child : parent->children()) engine::destroy(*child);
    // This setting comes from the current tool but goes to the copies of the other tools too;
    // ShowCurrentToolContents applies the shown tool's own setting later.
    const bool shadows = currentTool && currentTool->enableContentsShadow;
    for (const auto& ref : tools) {
        ToolPaint* tool = ref.get();
        if (!tool) continue;
        // Taken by reference because the entry itself is replaced below; entries that are empty or
        // lack a ToolContent keep their old value.
        for (engine::ObjectRef& entry : tool->contents) {
            const engine::SceneObject* source = entry.get();
            if (!source || !source->getComponent<ToolContent>()) continue;
            engine::SceneObject& copy = engine::instantiate(*source, parent);
            copy.setName(source->name());
            copy.setLocalScale({1, 1, 1});
            copy.setLocalEulerAngles({0, 0, tool->contentRotation});
            auto* button = copy.getComponent<engine::Button>();
            if (ToolContent* own = copy.getComponent<ToolContent>(); button && own) {
                // The listener holds a reference, not the raw pointer, and reads uiEvents when
                // clicked, so a missing UIEvents makes the click do nothing.
                engine::Ref<ToolContent> content(own);
                button->onClick.addListener(*own, [content] {
                    if (UIEvents* events = GameManager::uiEvents.get()) events->ToolContentClick(content.get());
                });
            }
            copy.setActive(false);
            setShadow(copy, shadows);
            if (tool == currentTool.get()) copy.setActive(true);
            // From here on the tool's list points at the copy, so selecting, showing and hiding
            // act on the panel and not on the template.
            entry = &copy;
        }
    }
}

// Shows the contents of the current tool and makes its chosen one the drawing content. It does not
// hide another tool's contents, so on a change of tool HideToolContents has to be called for the
// old one.
void GameManager::ShowCurrentToolContents() {
    ToolPaint* tool = currentTool.get();
    if (!tool) {
        engine::Log::info("Current tool is undefined");
        return;
    }
    engine::SceneObject* parent = toolContentsParent.get();
    if (!parent) return;
    if (auto* grid = parent->getComponent<engine::GridLayoutGroup>()) {
        grid->cellSize = tool->sliderContentsCellSize;
        grid->spacing = tool->sliderContentsSpacing;
    }
    // An empty list gives -1, which matches no index, so currentToolContent keeps its earlier
    // value.
    const int selected = contentIndexFor(*tool);
    for (int i = 0; i < static_cast<int>(tool->contents.size()); ++i) {
        ToolContent* content = tool->contentAt(i);
        if (!content) continue;
        content->object().setActive(true);
        setShadow(content->object(), tool->enableContentsShadow);
        if (i == selected) {
            content->EnableSelection();
            currentToolContent = content;
            if (!tool->useAsCursor) currentCursorSprite = imageSprite(content->object());
        } else {
            content->DisableSelection();
        }
    }
    ChangeThicknessSizeColor();
}

void GameManager::HideToolContents(ToolPaint* tool) {
    if (!tool) return;
    for (const auto& entry : tool->contents)
        if (engine::SceneObject* o = entry.get()) o->setActive(false);
}

void GameManager::ShowToolContents(ToolPaint* tool) {
    if (!tool) return;
    for (const auto& entry : tool->contents)
        if (engine::SceneObject* o = entry.get()) o->setActive(true);
}

void GameManager::CleanScreen() {
    engine::SceneObject* parent = drawContents.get();
    if (!parent) return;
    for (const auto& child : parent->children()) engine::destroy(*child);
    // Dropping the stroke in progress means that a pointer still held down draws nothing more
    // until the next press.
    currentLine = nullptr;
    linesCount = 0;
    currentSortingOrder = 0;
    unsaved = false;
    if (engine::RawImage* pai = Pai.get()) pai->texture = Transparente;
}

} // namespace meadow
