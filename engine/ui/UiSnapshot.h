#pragma once
// The shape of a world's UI, recorded once and shared by layout, hit testing and drawing: the
// active root canvases in tree order with where each stands in the tree, and for each of their
// trees every object, parent first, with its components and which of them the UI walks read
// (graphics, canvas groups, masks, scroll views, fitters, grids).
//
// refresh() checks the recording against the live tree and records again when anything it
// depends on differs: an object's activity, parent, children or sibling order, a component
// added, removed, enabled or disabled, or a canvas enabled or disabled anywhere. The recording
// holds weak handles only, compared with the owners in the live tree and never followed; the
// walks go through the live tree, so a stale recording can skip things but never reach freed
// memory. Values are read live on every walk (sorting orders, canvas group fields, viewports,
// rectangles), so only a change of shape costs a new recording.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Canvas;
class Component;
class SceneObject;
class World;

struct UiGraphicEntry {
    Graphic* graphic = nullptr;
    UiDrawState state;           // clip, group alpha, canvas scale
    bool blocksRaycasts = true;  // no canvas group above lets events pass
};

class UiSnapshot {
public:
    // Makes the recording match the world's tree; a quick check when the shape is unchanged.
    void refresh(const World& world);
    // How many times the tree was recorded.
    std::uint64_t recordings() const { return recordings_; }

    // The walks over the last refresh's recording, reading live values as they go.
    // Root canvases by sortingOrder, then tree order.
    std::vector<Canvas*> canvasesInDrawOrder(const World& world) const;
    // Each root canvas covers the screen, then its tree, parent first, fits its content-sized
    // objects and places its grids' children.
    void layout(const World& world, Vec2 screenSize) const;
    // The active, enabled graphics of the root canvases in draw order, each tree parent first,
    // children in sibling order.
    std::vector<UiGraphicEntry> graphics(const World& world) const;
    // The same for the root canvases drawn over the world (those without an enabled
    // CanvasLayer), and for one root canvas alone.
    std::vector<UiGraphicEntry> graphicsOverWorld(const World& world) const;
    std::vector<UiGraphicEntry> graphicsOf(const World& world, const Canvas& canvas) const;

    enum class Kind : std::uint8_t { Other, Graphic, CanvasGroup, Mask, ScrollView, Fitter, Grid };

private:
    struct ObjectRecord {
        std::weak_ptr<SceneObject> object;  // identity only
        bool active = false;                // active in the tree and not destroyed
        std::uint32_t childCount = 0;       // of an active object
        std::uint32_t firstPart = 0;
        std::uint32_t partCount = 0;
        std::uint32_t end = 0;              // the record after its subtree
    };
    struct PartRecord {
        std::weak_ptr<Component> component;  // identity only
        Kind kind = Kind::Other;
        bool usable = false;                 // active, enabled and not destroyed
    };
    // A root canvas: the scene, then the sibling index at each level down to its object with
    // the object met there, the canvas's index among that object's components, and the first
    // record of its tree.
    struct CanvasRecord {
        std::uint32_t scene = 0;
        std::uint32_t firstStep = 0;
        std::uint32_t stepCount = 0;
        std::uint32_t component = 0;
        std::weak_ptr<Component> canvas;
        std::uint32_t firstObject = 0;
    };
    struct Step {
        std::uint32_t index = 0;
        std::weak_ptr<SceneObject> object;
    };
    struct Placed {
        Canvas* canvas;
        const CanvasRecord* record;
    };
    struct GraphicsWalk;

    bool isCurrent(const World& world) const;
    void record(const World& world);
    void findCanvases(const std::shared_ptr<SceneObject>& object, std::uint32_t scene, std::uint32_t index,
                      std::vector<Step>& path);
    void recordTree(const std::shared_ptr<SceneObject>& object);
    bool treeMatches(const std::shared_ptr<SceneObject>& object, std::size_t& at) const;
    // The live object a canvas record leads to, if every step still meets the recorded object.
    const std::shared_ptr<SceneObject>* locate(const World& world, const CanvasRecord& c) const;
    Canvas* canvasOf(const World& world, const CanvasRecord& c) const;
    std::vector<Placed> drawOrder(const World& world) const;
    template <typename Keep>
    std::vector<UiGraphicEntry> graphicsWhere(const World& world, Keep keep) const;
    // Calls f on each usable component of one kind of an object, in component order.
    template <typename T, typename F>
    void forEachPart(const ObjectRecord& r, const SceneObject& o, Kind kind, F&& f) const;
    // The record at `at` for this live object, `at` moved past it; or nullptr with `at` moved past
    // its whole subtree, when the object is inactive or no longer the one recorded.
    const ObjectRecord* enter(const std::shared_ptr<SceneObject>& object, std::size_t& at) const;
    void layoutTree(const std::shared_ptr<SceneObject>& object, std::size_t& at, float canvasScale) const;
    void collectTree(const std::shared_ptr<SceneObject>& object, std::size_t& at, std::optional<Rect> clip,
                     CanvasGroupEffect groups, GraphicsWalk& walk) const;

    bool recorded_ = false;
    std::uint64_t canvasGeneration_ = 0;
    std::uint64_t recordings_ = 0;
    std::size_t graphicCount_ = 0;
    std::vector<CanvasRecord> canvases_;  // in tree order
    std::vector<Step> steps_;
    std::vector<ObjectRecord> objects_;
    std::vector<PartRecord> parts_;
};

} // namespace engine
