/*
 * Flattens the active UI trees into arrays and replays them against the live tree. A refresh
 * compares the recording with the world and rebuilds it only on a mismatch; layout and the
 * graphics lists then take the canvases in sorting order and step through live objects and records
 * together, sharing one index. Recording and walks must therefore keep the same order, parent
 * first and children in sibling order, and a skipped subtree has to move the index to its end. The
 * walks are const and don't repair the recording, so refresh has to come first for complete
 * results.
 */
#include "engine/ui/UiSnapshot.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayer.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiGeometry.h"

namespace engine {
namespace {

using Kind = UiSnapshot::Kind;

// Matches derived classes too, so a UiImage counts as a Graphic.
template <typename T>
bool is(const Component& c) {
    return dynamic_cast<const T*>(&c) != nullptr;
}

// The kinds the UI walks read, asked in this order (a component is of one kind at most).
struct KindTest {
    Kind kind;
    bool (*test)(const Component&);
};
constexpr KindTest kKinds[] = {
    {Kind::Graphic, is<Graphic>},      {Kind::CanvasGroup, is<CanvasGroup>},   {Kind::Mask, is<RectMask2D>},
    {Kind::ScrollView, is<ScrollRect>}, {Kind::Fitter, is<ContentSizeFitter>}, {Kind::Grid, is<GridLayoutGroup>},
};

Kind kindOf(const Component& c) {
    if (c.isDestroyed()) return Kind::Other;  // the walks never see destroyed components
    for (const KindTest& k : kKinds)
        if (k.test(c)) return k.kind;
    return Kind::Other;
}

bool usable(const Component& c) { return c.isActiveAndEnabled() && !c.isDestroyed(); }
bool isActive(const SceneObject& o) { return o.activeInHierarchy() && !o.isDestroyed(); }

// Whether a recorded handle names the object the live tree holds (same owner), without
// following either.
template <typename A, typename B>
bool sameOwner(const std::weak_ptr<A>& recorded, const std::shared_ptr<B>& live) {
    // Two handles share an owner when neither orders before the other. Unlike a comparison of
    // addresses, this can't take a new object at a reused address for the recorded one, because
    // the weak handle keeps the old control block alive.
    return !recorded.owner_before(live) && !live.owner_before(recorded);
}

} // namespace

// What one walk shares across all its objects. The clip and the group effect are passed by value
// instead, since they must differ from branch to branch.
struct UiSnapshot::GraphicsWalk {
    std::vector<UiGraphicEntry>& out;
    std::vector<const SceneObject*> viewports;  // of the scroll views above the current object
    float canvasScale = 1;
};

// ---- recording ----

void UiSnapshot::refresh(const World& world) {
    if (!isCurrent(world)) record(world);
}

void UiSnapshot::record(const World& world) {
    canvases_.clear();
    steps_.clear();
    objects_.clear();
    parts_.clear();
    graphicCount_ = 0;
    // Lets isCurrent notice canvases toggled outside the recorded trees, which its comparison
    // doesn't visit.
    canvasGeneration_ = Canvas::generation();
    // The open scenes in the order World::forEachObject visits them.
    std::vector<Step> path;
    const auto& scenes = world.scenes();
    // `s` also counts scenes that are not live, so that locate can use it directly as an index
    // into world.scenes().
    for (std::uint32_t s = 0; s < scenes.size(); ++s) {
        if (!scenes[s]->isLive()) continue;
        const auto& roots = scenes[s]->roots();
        for (std::uint32_t i = 0; i < roots.size(); ++i) findCanvases(roots[i], s, i, path);
    }
    recorded_ = true;
    ++recordings_;
}

// Searches depth first, with `path` holding the steps from the scene's root list down to the
// current object; every return after the push must pop that step again. An inactive object ends
// the search of its branch.
void UiSnapshot::findCanvases(const std::shared_ptr<SceneObject>& object, std::uint32_t scene, std::uint32_t index,
                              std::vector<Step>& path) {
    const SceneObject& o = *object;
    if (!isActive(o)) return;
    path.push_back({index, object});
    const auto& components = o.components();
    for (std::uint32_t k = 0; k < components.size(); ++k) {
        const auto* canvas = dynamic_cast<const Canvas*>(components[k].get());
        if (!canvas || !usable(*canvas) || !canvas->isRootCanvas()) continue;
        // One canvas per object; nothing below a root canvas is a root canvas.
        canvases_.push_back({scene, static_cast<std::uint32_t>(steps_.size()), static_cast<std::uint32_t>(path.size()), k,
                             components[k], static_cast<std::uint32_t>(objects_.size())});
        // The canvas record has just taken the sizes of steps_ and objects_ as its start
        // positions, so steps and tree may be appended only after it. A canvas on the third child
        // of a scene's second root stores the step indices 1, 2.
        steps_.insert(steps_.end(), path.begin(), path.end());
        recordTree(object);
        path.pop_back();
        return;
    }
    const auto& children = o.children();
    for (std::uint32_t i = 0; i < children.size(); ++i) findCanvases(children[i], scene, i, path);
    path.pop_back();
}

// Appends the object and then its subtree; `end` is known only once the children are in. If A has
// children B and C, and B has a child D, the records are A, B, D, C at 0 to 3 with ends 4, 3, 3,
// 4.
void UiSnapshot::recordTree(const std::shared_ptr<SceneObject>& object) {
    const SceneObject& o = *object;
    // An index, not a reference: the recursion grows objects_, which may move its elements.
    const std::size_t at = objects_.size();
    objects_.push_back({object, isActive(o)});
    // An inactive object gets a single record without parts or children, so changes below it don't
    // count until it becomes active.
    if (!objects_[at].active) {
        objects_[at].end = static_cast<std::uint32_t>(at + 1);
        return;
    }
    const auto& components = o.components();
    objects_[at].firstPart = static_cast<std::uint32_t>(parts_.size());
    objects_[at].partCount = static_cast<std::uint32_t>(components.size());
    for (const auto& c : components) {
        const Kind kind = kindOf(*c);
        // Components of kind Other are stored as well, so that part j always stands for component
        // j and any added or removed component shows.
        parts_.push_back({c, kind, usable(*c)});
        if (kind == Kind::Graphic && usable(*c)) ++graphicCount_;
    }
    const auto& children = o.children();
    objects_[at].childCount = static_cast<std::uint32_t>(children.size());
    for (const auto& child : children) recordTree(child);
    objects_[at].end = static_cast<std::uint32_t>(objects_.size());
}

// ---- checking ----

bool UiSnapshot::isCurrent(const World& world) const {
    // A canvas enabled or disabled anywhere may add or remove a root canvas.
    if (!recorded_ || canvasGeneration_ != Canvas::generation()) return false;
    // Only the recorded trees and the steps leading to them are compared. Objects elsewhere can
    // change without a new recording, as long as the sibling indices along those steps stay the
    // same.
    for (const CanvasRecord& c : canvases_) {
        const auto* object = locate(world, c);
        if (!object) return false;
        const auto& components = (*object)->components();
        if (c.component >= components.size() || !sameOwner(c.canvas, components[c.component]) ||
            !usable(*components[c.component]))
            return false;
        std::size_t at = c.firstObject;
        if (!treeMatches(*object, at)) return false;
    }
    return true;
}

// Compares a live subtree with the records from `at` on. On a match `at` ends up past the subtree;
// on a mismatch it stops somewhere inside, so the caller must give up the whole comparison.
bool UiSnapshot::treeMatches(const std::shared_ptr<SceneObject>& object, std::size_t& at) const {
    if (at >= objects_.size()) return false;
    const ObjectRecord& r = objects_[at++];
    const SceneObject& o = *object;
    if (!sameOwner(r.object, object) || isActive(o) != r.active) return false;
    if (!r.active) return true;
    const auto& components = o.components();
    if (components.size() != r.partCount) return false;
    for (std::uint32_t j = 0; j < r.partCount; ++j) {
        const PartRecord& p = parts_[r.firstPart + j];
        if (!sameOwner(p.component, components[j])) return false;
        // Toggling a component the walks don't read leaves the recording valid.
        if (p.kind != Kind::Other && usable(*components[j]) != p.usable) return false;
    }
    const auto& children = o.children();
    if (children.size() != r.childCount) return false;
    for (const auto& child : children)
        if (!treeMatches(child, at)) return false;
    return true;
}

// The result points into the live list of roots or children, so it holds only until that list
// changes.
const std::shared_ptr<SceneObject>* UiSnapshot::locate(const World& world, const CanvasRecord& c) const {
    const auto& scenes = world.scenes();
    if (c.scene >= scenes.size() || !scenes[c.scene]->isLive()) return nullptr;
    const std::vector<std::shared_ptr<SceneObject>>* level = &scenes[c.scene]->roots();
    const std::shared_ptr<SceneObject>* found = nullptr;
    for (std::uint32_t k = 0; k < c.stepCount; ++k) {
        const Step& step = steps_[c.firstStep + k];
        if (step.index >= level->size() || !sameOwner(step.object, (*level)[step.index])) return nullptr;
        found = &(*level)[step.index];
        level = &(*found)->children();
    }
    return found;
}

Canvas* UiSnapshot::canvasOf(const World& world, const CanvasRecord& c) const {
    const auto* object = locate(world, c);
    if (!object) return nullptr;
    const auto& components = (*object)->components();
    if (c.component >= components.size() || !sameOwner(c.canvas, components[c.component])) return nullptr;
    // The same owner means the component that passed the dynamic_cast in findCanvases, so its type
    // needs no second test.
    auto* canvas = static_cast<Canvas*>(components[c.component].get());
    return usable(*canvas) ? canvas : nullptr;
}

// ---- the walks ----

std::vector<UiSnapshot::Placed> UiSnapshot::drawOrder(const World& world) const {
    // The entries point into canvases_, so the list must not be used after another recording.
    std::vector<Placed> placed;
    placed.reserve(canvases_.size());
    for (const CanvasRecord& c : canvases_)
        if (Canvas* canvas = canvasOf(world, c)) placed.push_back({canvas, &c});
    // Stable, so equal orders keep tree order: A, B, C with orders 5, 0, 0 come out as B, C, A.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.canvas->sortingOrder < b.canvas->sortingOrder; });
    return placed;
}

std::vector<Canvas*> UiSnapshot::canvasesInDrawOrder(const World& world) const {
    std::vector<Canvas*> out;
    for (const Placed& p : drawOrder(world)) out.push_back(p.canvas);
    return out;
}

// T must be the type that kKinds pairs with `kind`, because the cast below relies on the recorded
// kind alone.
template <typename T, typename F>
void UiSnapshot::forEachPart(const ObjectRecord& r, const SceneObject& o, Kind kind, F&& f) const {
    const auto& components = o.components();
    // With another count the part indices no longer line up, so all the object's components are
    // passed over.
    if (components.size() != r.partCount) return;
    for (std::uint32_t j = 0; j < r.partCount; ++j) {
        const PartRecord& p = parts_[r.firstPart + j];
        // Owner and state are tested live, since calls made earlier in the same walk may have
        // replaced or disabled a component.
        if (p.kind != kind || !sameOwner(p.component, components[j]) || !usable(*components[j])) continue;
        f(static_cast<T&>(*components[j]));
    }
}

void UiSnapshot::layout(const World& world, Vec2 screenSize) const {
    for (const Placed& p : drawOrder(world)) {
        p.canvas->layout(screenSize);
        // Found again: the canvas's layout has just run.
        if (const auto* object = locate(world, *p.record)) {
            std::size_t at = p.record->firstObject;
            // The scale is read after the canvas's own layout, so the tree is fitted with the
            // value that layout left.
            layoutTree(*object, at, p.canvas->scaleFactor());
        }
    }
}

// On success `at` stands at the first child's record, if there is one. In the A, B, D, C example
// of recordTree, a B that has gone inactive moves `at` from 1 to 3, which is C's record.
const UiSnapshot::ObjectRecord* UiSnapshot::enter(const std::shared_ptr<SceneObject>& object, std::size_t& at) const {
    const ObjectRecord& r = objects_[at];
    if (!r.active || !sameOwner(r.object, object) || !isActive(*object)) {
        at = r.end;
        return nullptr;
    }
    ++at;
    return &r;
}

void UiSnapshot::layoutTree(const std::shared_ptr<SceneObject>& object, std::size_t& at, float canvasScale) const {
    const ObjectRecord* entered = enter(object, at);
    if (!entered) return;
    const ObjectRecord& r = *entered;
    const std::size_t end = r.end;
    SceneObject& o = *object;
    // Fitters run before grids whatever the order of the components, and both run before any child
    // is laid out.
    forEachPart<ContentSizeFitter>(r, o, Kind::Fitter, [&](ContentSizeFitter& f) {
        World::guarded(f, "fit", [&] { f.fit(canvasScale); });
    });
    forEachPart<GridLayoutGroup>(r, o, Kind::Grid, [&](GridLayoutGroup& g) { World::guarded(g, "arrange", [&] { g.arrange(); }); });
    const auto& children = o.children();
    if (children.size() == r.childCount)
        for (const auto& child : children) layoutTree(child, at, canvasScale);
    // Needed when the child count differed: `at` then still stands at the first child's record,
    // while the next sibling expects its own.
    at = end;
}

std::vector<UiGraphicEntry> UiSnapshot::graphics(const World& world) const {
    return graphicsWhere(world, [](const Canvas&) { return true; });
}

std::vector<UiGraphicEntry> UiSnapshot::graphicsOverWorld(const World& world) const {
    return graphicsWhere(world, [](const Canvas& c) { return !CanvasLayer::layers(c); });
}

// Compares addresses, so a canvas that is not among the recorded roots gives an empty list.
std::vector<UiGraphicEntry> UiSnapshot::graphicsOf(const World& world, const Canvas& canvas) const {
    return graphicsWhere(world, [&](const Canvas& c) { return &c == &canvas; });
}

template <typename Keep>
std::vector<UiGraphicEntry> UiSnapshot::graphicsWhere(const World& world, Keep keep) const {
    std::vector<UiGraphicEntry> out;
    // The count covers all recorded canvases, so a filtered list may reserve more than it fills.
    out.reserve(graphicCount_);
    GraphicsWalk walk{out, {}, 1};
    for (const Placed& p : drawOrder(world)) {
        if (!keep(*p.canvas)) continue;
        const auto* object = locate(world, *p.record);
        if (!object) continue;
        walk.canvasScale = p.canvas->scaleFactor();
        std::size_t at = p.record->firstObject;
        // Each canvas starts without a clip and with a default group effect; the viewport list is
        // empty again too, as collectTree removes what it added.
        collectTree(*object, at, std::nullopt, {}, walk);
    }
    return out;
}

void UiSnapshot::collectTree(const std::shared_ptr<SceneObject>& object, std::size_t& at, std::optional<Rect> clip,
                             CanvasGroupEffect groups, GraphicsWalk& walk) const {
    const ObjectRecord* entered = enter(object, at);
    if (!entered) return;
    const ObjectRecord& r = *entered;
    const std::size_t end = r.end;
    SceneObject& o = *object;
    // Groups and clip are settled before the graphics are listed, because each entry copies them.
    // An object's own canvas group and mask therefore act on its own graphics as well as on its
    // children.
    forEachPart<CanvasGroup>(r, o, Kind::CanvasGroup, [&](CanvasGroup& g) { groups = applyCanvasGroup(g, groups); });
    // A mask clips its own object; a scroll view's viewport clips the objects below the view.
    bool clips = false;
    forEachPart<RectMask2D>(r, o, Kind::Mask, [&](RectMask2D&) { clips = true; });
    if (!clips) clips = std::find(walk.viewports.begin(), walk.viewports.end(), &o) != walk.viewports.end();
    // An object without a rectangle can't narrow the clip and hands on the one it was given.
    if (clips && o.rect()) clip = intersect(clip, o.rect()->worldRect());
    const std::size_t viewportsBefore = walk.viewports.size();
    forEachPart<ScrollRect>(r, o, Kind::ScrollView, [&](ScrollRect& s) { walk.viewports.push_back(&s.viewportObject()); });
    forEachPart<Graphic>(r, o, Kind::Graphic, [&](Graphic& g) {
        walk.out.push_back({&g, {clip, groups.alpha, walk.canvasScale}, groups.blocksRaycasts});
    });
    const auto& children = o.children();
    if (children.size() == r.childCount)
        for (const auto& child : children) collectTree(child, at, clip, groups, walk);
    // Drops the viewports this object's scroll views added, so they don't clip anything in later
    // branches.
    walk.viewports.resize(viewportsBefore);
    at = end;
}

} // namespace engine
