// The colouring canvas's tools, contents, thicknesses and trash, on a small hand-built canvas:
// a pencil and a paint brush with six colours each, a stamp tool with two stamps.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiImage.h"
#include "painting/GameManager.h"
#include "painting/ItemparaPintar.h"
#include "painting/UIEvents.h"
#include "tests/support/CoreFixtures.h"

using engine::SceneObject;
using meadow::GameManager;
using meadow::ToolContent;
using meadow::ToolPaint;
using meadow::UIEvents;

namespace {

// Fixture for the tests below: clicks go in through events, and the results are read from gm, the
// scene objects and the static GameManager::interactable. gtest builds a new Canvas, and so a new
// world, for each test, but the static flag is shared by them all, so a test that reads it must
// first bring it to a known state.
struct Canvas : ::testing::Test {
    engine::World world;
    GameManager* gm = nullptr;
    UIEvents* events = nullptr;
    ToolPaint* pencil = nullptr;
    ToolPaint* brush = nullptr;
    ToolPaint* stamps = nullptr;
    SceneObject* dialog = nullptr;
    std::shared_ptr<engine::Texture> transparent = engine::Texture::fromImage(engine::Image(1, 1, {0, 0, 0, 0}), "t");

    // Builds a tool whose contents are child objects, each with its own one-pixel texture and its
    // own red value. The textures differ as objects though their pixels are equal, so comparing
    // sprites by pointer tells which content a tool shows. Content i gets red i / 10, so content 4
    // has 0.4.
    ToolPaint& tool(const char* name, int contents) {
        auto& o = world.createObject(name);
        o.addComponent<engine::UiImage>();
        auto& t = o.addComponent<ToolPaint>();
        for (int i = 0; i < contents; ++i) {
            auto& c = world.createObject(engine::concat(name, "Cor", i), &o);
            c.addComponent<engine::UiImage>().sprite =
                engine::Texture::fromImage(engine::Image(1, 1, {255, 0, 0, 255}), engine::concat(name, i));
            c.addComponent<ToolContent>().value = {i / 10.0f, 0, 0, 1};
            t.contents.emplace_back(&c);
        }
        return t;
    }

    // Wires the whole canvas before the first frame runs, so what the components do in that frame
    // already finds the tools, the parents and the current tool in place. A reference set after
    // that frame would come too late for it.
    void SetUp() override {
        pencil = &tool("PencilTool", 6);
        brush = &tool("PaintTool", 6);
        stamps = &tool("StampTool", 2);
        auto& grid = world.createObject("Conteudos");
        grid.addComponent<engine::GridLayoutGroup>();
        auto& draw = world.createObject("Desenhos");
        auto& pai = world.createObject("Pai").addComponent<engine::RawImage>();
        dialog = &world.createObject("Pergunta");
        dialog->setActive(false);
        auto& c = world.createObject("Controle");
        events = &c.addComponent<UIEvents>();
        events->trashConfirmDialog = dialog;
        gm = &c.addComponent<GameManager>();
        gm->toolContentsParent = &grid;
        gm->drawContents = &draw;
        gm->Pai = &pai;
        gm->Transparente = transparent;
        gm->currentTool = pencil;
        testsupport::runFrames(world, 1);
    }

    // Finds the current content by identity, not by value: the pencil and the brush have equal
    // colours at equal indices. The result is -1 when the current content is none of this tool's,
    // which keeps a content left over from another tool from passing as a choice.
    int selectedIn(const ToolPaint& t) {
        for (int i = 0; i < static_cast<int>(t.contents.size()); ++i)
            if (t.contentAt(i) == gm->currentToolContent.get()) return i;
        return -1;
    }
};

} // namespace

TEST_F(Canvas, EachToolKeepsTheContentChosenForItAndShowsItOnItsImage) {
    auto imageOf = [](const ToolPaint& t) { return t.object().getComponent<engine::UiImage>()->sprite.value; };
    auto spriteOf = [](const ToolPaint& t, int i) {
        return t.contentAt(i)->object().getComponent<engine::UiImage>()->sprite.value;
    };
    EXPECT_EQ(selectedIn(*pencil), 2);  // the third starts selected
    // Index 4 differs from the starting index 2, so coming back to it later proves that the choice
    // was kept and not merely reset.
    events->ToolContentClick(pencil->contentAt(4));
    EXPECT_EQ(gm->currentToolContent.get(), pencil->contentAt(4));
    // Another tool comes on its own choice, not the pencil's.
    events->ToolClick(brush);
    EXPECT_EQ(gm->currentTool.get(), brush);
    EXPECT_EQ(selectedIn(*brush), 2);
    // Index 0 is neither the starting 2 nor the pencil's 4, so a mix-up between the two line tools
    // would show in the checks that follow.
    events->ToolContentClick(brush->contentAt(0));
    // The last stamp chosen changes no line tool's colour, and each tool's image shows its own.
    events->ToolClick(stamps);
    events->ToolContentClick(stamps->contentAt(1));
    EXPECT_EQ(imageOf(*stamps), spriteOf(*stamps, 1));
    EXPECT_EQ(imageOf(*pencil), spriteOf(*pencil, 4));
    EXPECT_EQ(imageOf(*brush), spriteOf(*brush, 0));
    events->ToolClick(pencil);
    EXPECT_EQ(gm->currentToolContent.get(), pencil->contentAt(4));
    // Exact comparison works here because 4 / 10.0f and 0.4f round to the same float.
    EXPECT_EQ(gm->currentToolContent->value, (engine::Color{0.4f, 0, 0, 1}));
    events->ToolClick(brush);
    EXPECT_EQ(selectedIn(*brush), 0);
    events->ToolClick(stamps);
    EXPECT_EQ(selectedIn(*stamps), 1);
}

// The same thickness object is clicked under both tools, so the different outcome can come only
// from the tool in use.
TEST_F(Canvas, AThicknessChosenWithTheStampToolIsIgnored) {
    events->ToolClick(stamps);
    auto& thin = world.createObject("Fina").addComponent<meadow::ThicknessSize>();
    events->ThicknessSizeClick(&thin);
    EXPECT_NE(gm->currentThickness.get(), &thin);
    events->ToolClick(pencil);
    events->ThicknessSizeClick(&thin);
    EXPECT_EQ(gm->currentThickness.get(), &thin);
}

TEST_F(Canvas, DrawingPermissionHoldsWhileAPressOnTheDrawingAreaIsHeld) {
    // Switching on first makes the check after the next call meaningful whatever value the static
    // flag had before.
    events->EnableGameManager();
    events->DisableGameManager();
    EXPECT_FALSE(GameManager::interactable);
    events->EnableGameManager();
    // From here the press holds the permission: the switch-off that follows must leave the flag on
    // until the release.
    events->OnDrawAreaClickDown();
    events->DisableGameManager();
    EXPECT_TRUE(GameManager::interactable);
    events->OnDrawAreaClickUp();
    events->DisableGameManager();
    EXPECT_FALSE(GameManager::interactable);
}

TEST_F(Canvas, TheTrashAsksClearsOnYesAndPutsBackOnlyWhatWasBefore) {
    // The answer objects are bare, so their names are all that sets yes apart from no. The
    // confirming one has to use the constant from UIEvents.
    auto& yes = world.createObject(UIEvents::kConfirmButton);
    auto& no = world.createObject("BtnNao");
    // The strokes are made directly, without the manager, so its two counters are set by hand to
    // match. Starting from 3 makes both the untouched and the cleared state visible.
    for (int i = 0; i < 3; ++i) world.createObject("Line", gm->drawContents.get());
    gm->currentSortingOrder = 3;
    gm->linesCount = 3;

    events->ShowTrashConfirmDialog();  // pressed on the toolbar: not drawing
    EXPECT_TRUE(dialog->activeSelf());
    events->TrashConfirmDialogEvent(&no);
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_FALSE(GameManager::interactable);  // not switched on under the dialog
    EXPECT_EQ(gm->linesCount, 3);

    events->ShowTrashConfirmDialog();
    events->TrashConfirmDialogEvent(&yes);
    // The children are counted after a frame, so a removal that finishes within the frame is
    // covered as well.
    testsupport::runFrames(world, 1);
    EXPECT_TRUE(gm->drawContents->children().empty());
    EXPECT_EQ(gm->currentSortingOrder, 0);
    EXPECT_EQ(gm->linesCount, 0);
    EXPECT_EQ(gm->Pai->texture.value, transparent);
}

// Picking another picture over unsaved strokes asks first; nothing is lost without a yes.
TEST_F(Canvas, AnotherPictureOverUnsavedStrokesAsksAndKeepsThemUnlessTheAnswerIsYes) {
    // No reference to this image is handed to the item or to events, so the item's click has to
    // reach it through the world.
    auto& shown = world.createObject("ImgPintar").addComponent<engine::RawImage>();
    auto& question = world.createObject("PerguntaFigura");
    question.setActive(false);
    events->pictureConfirmDialog = &question;
    auto& item = world.createObject("Figura2");
    auto picture = engine::Texture::fromImage(engine::Image(4, 4, {255, 255, 255, 255}), "Figura2");
    item.addComponent<engine::RawImage>().texture = picture;
    auto& figura = item.addComponent<meadow::ItemparaPintar>();
    auto& yes = world.createObject(UIEvents::kConfirmButton);
    auto& no = world.createObject("BtnNao");
    testsupport::runFrames(world, 1);

    // Nothing drawn: at once.
    figura.Clicou();
    EXPECT_FALSE(question.activeSelf());
    EXPECT_EQ(shown.texture.value, picture);

    // Emptied because the first pick left the picture here; without this, a pick that wrongly went
    // ahead would look the same as one that waited.
    shown.texture = {};
    world.createObject("Line", gm->drawContents.get());
    gm->unsaved = true;
    figura.Clicou();
    EXPECT_TRUE(question.activeSelf());
    EXPECT_FALSE(shown.texture.value);
    events->PictureConfirmDialogEvent(&no);
    testsupport::runFrames(world, 1);
    EXPECT_FALSE(question.activeSelf());
    EXPECT_FALSE(GameManager::interactable);
    EXPECT_FALSE(shown.texture.value);
    // SetUp makes no strokes, so the one child is the line added above, kept by the no.
    EXPECT_EQ(gm->drawContents->children().size(), 1u);

    // The flag is not raised again: the refused pick must have left the strokes unsaved, or this
    // click would not lead to a question for the yes to answer.
    figura.Clicou();
    events->PictureConfirmDialogEvent(&yes);
    testsupport::runFrames(world, 1);
    EXPECT_FALSE(question.activeSelf());
    EXPECT_EQ(shown.texture.value, picture);
    EXPECT_TRUE(gm->drawContents->children().empty());

    // Saved strokes go without a question.
    shown.texture = {};
    world.createObject("Line", gm->drawContents.get());
    gm->unsaved = true;
    // The stroke is still on the canvas at this point, so it is the unsaved flag, not the presence
    // of lines, that decides whether to ask.
    gm->MarkSaved();
    figura.Clicou();
    EXPECT_FALSE(question.activeSelf());
    EXPECT_EQ(shown.texture.value, picture);
}

// Back over unsaved strokes asks the same question; nothing drawn, saved or cleared goes at once.
TEST_F(Canvas, BackOverUnsavedStrokesAsksAndGoesOnlyOnYes) {
    auto& question = world.createObject("PerguntaVoltar");
    question.setActive(false);
    events->backConfirmDialog = &question;
    int wentBack = 0;
    // Counts the times the canvas is really left, so a question that opens and a back that goes
    // through can be told apart.
    events->onBack.addListener([&] { ++wentBack; });
    auto& yes = world.createObject(UIEvents::kConfirmButton);
    auto& no = world.createObject("BtnNao");

    events->BackClickEvent();
    EXPECT_EQ(wentBack, 1);
    EXPECT_FALSE(question.activeSelf());

    gm->unsaved = true;
    events->BackClickEvent();
    EXPECT_TRUE(question.activeSelf());
    EXPECT_EQ(wentBack, 1);
    events->BackConfirmDialogEvent(&no);
    EXPECT_FALSE(question.activeSelf());
    EXPECT_EQ(wentBack, 1);
    events->BackClickEvent();
    events->BackConfirmDialogEvent(&yes);
    EXPECT_FALSE(question.activeSelf());
    EXPECT_EQ(wentBack, 2);

    // The unary plus turns each lambda into a plain function pointer. Two lambdas have different
    // types, and the braced list needs one common type for the loop to compile.
    for (auto settle : {+[](GameManager& g) { g.MarkSaved(); }, +[](GameManager& g) { g.CleanScreen(); }}) {
        // Raised anew in each round, so it is the settling call that must lower it before Back is
        // pressed.
        gm->unsaved = true;
        settle(*gm);
        events->BackClickEvent();
        EXPECT_FALSE(question.activeSelf());
    }
    // Two from before the loop plus one for each of its two rounds.
    EXPECT_EQ(wentBack, 4);
}

// A stroke dragged off the drawing area and released there leaves drawing off, so the next
// press on a control leaves no mark; coming back during the press keeps it on.
TEST_F(Canvas, AStrokeReleasedOffTheDrawingAreaLeavesDrawingOff) {
    events->EnableGameManager();
    events->OnDrawAreaClickDown();
    events->DisableGameManager();  // left the area, still pressed
    EXPECT_TRUE(GameManager::interactable);
    // The release alone must switch drawing off here, with no further DisableGameManager call,
    // because the pointer had already left the area during the press.
    events->OnDrawAreaClickUp();
    EXPECT_FALSE(GameManager::interactable);

    events->EnableGameManager();
    events->OnDrawAreaClickDown();
    events->DisableGameManager();
    // Coming back must cancel the switch-off that was put off during the press; otherwise the
    // release would apply it while the pointer is on the area.
    events->EnableGameManager();  // back on the area before the release
    events->OnDrawAreaClickUp();
    EXPECT_TRUE(GameManager::interactable);
}
