#pragma once
// A world with an 800x600 screen, helpers to build canvases and boxes placed in screen pixels,
// and a pointer driven through InputFeed one frame at a time, as the front end does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/input/Input.h"
#include "tests/support/PointerGestures.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/TextRasterizer.h"
#include "engine/ui/UiImage.h"

namespace uitest {

using engine::SceneObject;
using engine::Vec2;

inline constexpr Vec2 kScreen{800, 600};

// Notes every pointer event it gets, with where it happened.
class PointerJournal : public engine::Component,
                       public engine::PointerDownHandler,
                       public engine::PointerUpHandler,
                       public engine::PointerClickHandler,
                       public engine::BeginDragHandler,
                       public engine::DragHandler,
                       public engine::EndDragHandler,
                       public engine::DropHandler {
public:
    struct Entry {
        std::string what;
        Vec2 position;
        Vec2 delta;
    };
    PointerJournal() = default;
    explicit PointerJournal(std::vector<Entry>* out, std::string label = "") : out_(out), label_(std::move(label)) {}

    void onPointerDown(engine::PointerEventData& e) override { note("down", e); }
    void onPointerUp(engine::PointerEventData& e) override { note("up", e); }
    void onPointerClick(engine::PointerEventData& e) override { note("click", e); }
    void onBeginDrag(engine::PointerEventData& e) override { note("begin", e); }
    void onDrag(engine::PointerEventData& e) override { note("drag", e); }
    void onEndDrag(engine::PointerEventData& e) override { note("end", e); }
    void onDrop(engine::PointerEventData& e) override { note("drop", e); }

private:
    void note(const char* what, const engine::PointerEventData& e) {
        if (out_) out_->push_back({label_.empty() ? what : label_ + "." + what, e.position, e.delta});
    }
    std::vector<Entry>* out_ = nullptr;
    std::string label_;
};

inline std::vector<std::string> names(const std::vector<PointerJournal::Entry>& entries) {
    std::vector<std::string> out;
    for (auto& e : entries) out.push_back(e.what);
    return out;
}

// A picture of one colour with one transparent quarter (the lower-left one).
inline std::shared_ptr<engine::Texture> quarterCutTexture(int side = 8) {
    engine::Image image(side, side, {255, 255, 255, 255});
    for (int y = side / 2; y < side; ++y)  // image rows run from the top
        for (int x = 0; x < side / 2; ++x) image.setPixel(x, y, {255, 255, 255, 0});
    return engine::Texture::fromImage(std::move(image), "quarter-cut");
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::InputFeed::reset();
        engine::InputFeed::setScreenSize(kScreen);
        engine::TextRasterizer::setCurrent(nullptr);
    }
    void TearDown() override {
        engine::InputFeed::reset();
        engine::TextRasterizer::setCurrent(nullptr);
    }

    SceneObject& makeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        SceneObject& o = world.createObject(name);
        o.addRect();
        o.addComponent<engine::Canvas>().sortingOrder = sortingOrder;
        return o;
    }
    SceneObject& makeEventSystem() {
        SceneObject& o = world.createObject("EventSystem");
        o.addComponent<engine::EventSystem>();
        return o;
    }
    // A box whose lower-left corner sits at (x, y) of its parent's lower-left, w x h big.
    SceneObject& box(SceneObject& parent, const std::string& name, engine::Rect r) {
        SceneObject& o = world.createObject(name, &parent);
        auto& rect = o.addRect();
        rect.setAnchors({0, 0}, {0, 0});
        rect.setPivot({0, 0});
        rect.setSizeDelta({r.width, r.height});
        rect.setAnchoredPosition({r.x, r.y});
        return o;
    }
    // A box with a plain image that catches pointer events.
    SceneObject& imageBox(SceneObject& parent, const std::string& name, engine::Rect r) {
        SceneObject& o = box(parent, name, r);
        o.addComponent<engine::UiImage>();
        return o;
    }

    void frame() {
        engine::InputFeed::beginFrame();
        world.frame(1.0 / 60);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void tap(Vec2 at) { testsupport::tap([this] { frame(); }, at); }
    void drag(Vec2 from, Vec2 to, int steps = 5) { testsupport::drag([this] { frame(); }, from, to, steps); }

    // What the world's components write into lives longer than the world.
    std::vector<PointerJournal::Entry> journal;
    int clicks = 0;
    engine::World world;
};

} // namespace uitest
