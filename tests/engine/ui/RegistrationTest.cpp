/*
 * Checks that the type registry knows the UI components under the names, fields and operations
 * that scene files use. A table lists what is expected of each type, and one loop looks up each
 * entry. Renaming or dropping a registered name fails here with the type and member in the
 * message.
 */
#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/ui/UiImage.h"

namespace {

// One expected type. An empty list means that nothing is checked for that kind of member, as for
// RectMask2D, which only has to be registered and creatable.
struct Named {
    const char* type;
    std::vector<const char*> fields;
    std::vector<const char*> operations;
};

} // namespace

// Scene files know the UI types by these names and set these fields.
TEST(UiRegistration, SceneFilesCanNameEveryTypeAndField) {
    // Holds names only, so a field whose type or meaning changes still passes.
    const Named table[] = {
        {"Canvas", {"sortingOrder"}, {}},
        {"CanvasScaler", {"uiScaleMode", "scaleFactor", "referenceResolution", "screenMatchMode", "matchWidthOrHeight"},
         {"SetMatchWidthOrHeight"}},
        {"CanvasGroup", {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"}, {"SetAlpha"}},
        {"RawImage", {"color", "raycastTarget", "texture", "uvRect"}, {"SetNativeSize"}},
        {"Image",
         {"color", "raycastTarget", "sprite", "spriteRect", "type", "fillMethod", "fillAmount", "fillOrigin", "fillClockwise",
          "preserveAspect", "alphaHitTestMinimumThreshold"},
         {"SetNativeSize", "SetFillAmount"}},
        {"Text", {"color", "text", "fontSize", "alignment", "bold", "wrap"}, {"SetText"}},
        {"Button", {"interactable", "transition", "colors", "targetGraphic", "onClick"}, {"Press", "SetInteractable"}},
        {"Toggle", {"interactable", "isOn", "graphic", "onValueChanged"}, {"SetIsOn"}},
        {"Slider", {"interactable", "fillRect", "handleRect", "direction", "minValue", "maxValue", "wholeNumbers", "value", "onValueChanged"},
         {"SetValue"}},
        {"InputField", {"interactable", "textComponent", "placeholder", "text", "characterLimit", "contentType", "onEndEdit"},
         {"SetText", "ActivateInputField", "DeactivateInputField"}},
        {"ScrollRect", {"content", "horizontal", "vertical", "movementType", "inertia", "decelerationRate", "viewport"},
         {"SetHorizontal", "SetVertical"}},
        {"GridLayoutGroup", {"padding", "cellSize", "spacing", "startCorner", "startAxis", "childAlignment", "constraint", "constraintCount"}, {}},
        {"ContentSizeFitter", {"horizontalFit", "verticalFit"}, {}},
        {"RectMask2D", {}, {}},
        {"EventSystem", {"pixelDragThreshold"}, {}},
    };
    auto& registry = engine::TypeRegistry::instance();
    for (const auto& n : table) {
        const engine::TypeInfo* info = registry.find(n.type);
        // Ends the test at once for an unknown type, because the lines below read through the
        // pointer.
        ASSERT_NE(info, nullptr) << n.type;
        EXPECT_TRUE(info->create) << n.type;
        for (const char* f : n.fields) EXPECT_TRUE(info->hasField(f)) << n.type << "." << f;
        for (const char* op : n.operations) EXPECT_NE(info->findOperation(op), nullptr) << n.type << "." << op;
    }
    // The registered name and the C++ class differ here, so an object is really created and its
    // class checked. The temporary owner lives to the end of the expression, long enough for the
    // cast.
    EXPECT_NE(dynamic_cast<engine::UiImage*>(registry.find("Image")->create().get()), nullptr);
    EXPECT_EQ(registry.find("Graphic"), nullptr) << "abstract: not something a scene can add";
}
