/*
 * Tests the components that place or scale objects from the screen size, by setting a size through
 * InputFeed and reading back positions, rectangles, recorded fields and log lines. The pure
 * choices, from screen to ratio text to position and from screen to canvas match, are tested as
 * static calls without a world. The other tests share one fixture. Where order matters, they build
 * an object inactive, fill in its fields, set the screen and only then activate it, so that the
 * component starts with everything in place.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "animation/AjustaNaTela.h"
#include "animation/ajustaCanvas.h"
#include "animation/escalaObjetos.h"
#include "animation/escalaParaTela.h"
#include "animation/escalaTamanhoTela.h"
#include "animation/posicionaBrandoPeloRatio.h"
#include "animation/posicionaSuperiorEsquerdo.h"
#include "animation/posicionaTelaCanvas.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/ui/CanvasScaler.h"
#include "tests/animation/TweenFixture.h"
#include "tests/support/ContentFolder.h"

using engine::Vec2;
using engine::Vec3;
using meadow::AjustaNaTela;

namespace {

struct Tela : animtest::TweenWorld {
    // The screen size is static state in InputFeed, so without this reset the last size set would
    // carry over into the next test.
    ~Tela() override { engine::InputFeed::reset(); }
    void tela(float w, float h) { engine::InputFeed::setScreenSize({w, h}); }
    // A UI rectangle with its pivot at its lower-left corner, at (x, y).
    engine::SceneObject& caixa(const char* nome, Vec2 tamanho, Vec3 onde = {0, 0, 0}) {
        auto& o = ui(nome);
        // With the pivot at (0, 0) the position is the lower-left corner, so expected values can
        // be written as screen edge minus size.
        o.rect()->setPivot({0, 0});
        o.rect()->setSizeDelta(tamanho);
        o.setPosition(onde);
        return o;
    }
};

// ---- posicionaBrandoPeloRatio ----

struct CasoRatio {
    int w, h;
    const char* ratio;
    // Empty when the table has no entry for the ratio, in which case the object keeps its x.
    std::optional<float> x;
};

TEST(RatioDaTela, ReducesTheScreenToTheSmallestWholeRatioAndLooksItUp) {
    // Both sides are divided by their greatest common divisor: 1920 and 1200 share 240, giving 8
    // and 5, while 1024 and 600 share only 8, giving 128 and 75. Different screens can meet in one
    // entry, as 1920x1080 and 2208x1242 do at 16 to 9.
    const CasoRatio casos[] = {
        {1920, 1200, "(8.0, 5.0)", -945},  {2048, 1536, "(4.0, 3.0)", std::nullopt},
        {1440, 960, "(3.0, 2.0)", -908},   {1024, 600, "(128.0, 75.0)", -985},
        {800, 480, "(5.0, 3.0)", -974},    {1920, 1080, "(16.0, 9.0)", std::nullopt},
        {2208, 1242, "(16.0, 9.0)", std::nullopt}, {2560, 1080, "(64.0, 27.0)", std::nullopt},
        {1081, 1, "(1081.0, 1.0)", std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const std::string ratio = meadow::posicionaBrandoPeloRatio::ratioTexto(c.w, c.h);
        EXPECT_EQ(ratio, c.ratio);
        // The text itself is the lookup key, so a change in its format, such as dropping the ".0",
        // would make the table miss.
        EXPECT_EQ(meadow::posicionaBrandoPeloRatio::posicaoPara(ratio), c.x);
    }
    // No height: no ratio, and the search does not run away; a near-whole ratio rounds to it.
    EXPECT_EQ(meadow::posicionaBrandoPeloRatio::ratioTexto(1920, 0), "");
    // 1000 / 997 is about 1.003, close enough to a whole number to be taken as 1 to 1.
    EXPECT_EQ(meadow::posicionaBrandoPeloRatio::ratioTexto(1000, 997), "(1.0, 1.0)");
    // The shared factor is 4. The simpler 13 to 8 is close, as 8 × 1228 / 756 is about 12.995, but
    // it must not be accepted.
    EXPECT_EQ(meadow::posicionaBrandoPeloRatio::ratioTexto(1228, 756), "(307.0, 189.0)");
}

TEST_F(Tela, TheBrandMovesOnlyForARatioOfTheTableAndLogsTheRatio) {
    auto& marca = world.createObject("Marca");
    // Kept inactive until the position and the screen are set, so the component cannot act on an
    // earlier size.
    marca.setActive(false);
    marca.addComponent<meadow::posicionaBrandoPeloRatio>();
    marca.setLocalPosition({5, 6, 7});

    tela(1920, 1200);
    marca.setActive(true);
    world.frame(1.0 / 60);
    // Only x comes from the table; y and z keep the values set above.
    EXPECT_EQ(marca.localPosition(), Vec3(-945, 6, 7));
    EXPECT_TRUE(engine::Log::contains("Ratio: (8.0, 5.0)"));

    for (Vec2 outra : {Vec2(2048, 1536), Vec2(1280, 0)}) {
        auto& outraMarca = world.createObject("Outra");
        outraMarca.addComponent<meadow::posicionaBrandoPeloRatio>();
        outraMarca.setLocalPosition({5, 6, 7});
        // Set after the component was added to an active object: the 4 to 3 ratio logged below
        // shows that the size is read in the first frame, not on adding.
        tela(outra.x, outra.y);
        world.frame(1.0 / 60);
        EXPECT_EQ(outraMarca.localPosition(), Vec3(5, 6, 7));
    }
    EXPECT_TRUE(engine::Log::contains("Ratio: (4.0, 3.0)"));
    EXPECT_TRUE(engine::Log::contains("tela sem altura"));
}

// ---- ajustaCanvas ----

TEST(MatchDoCanvas, WidthBelowTwiceAsWideHeightFromTwiceOn) {
    EXPECT_EQ(meadow::ajustaCanvas::matchPara(1920, 1080), 0);
    EXPECT_EQ(meadow::ajustaCanvas::matchPara(1024, 768), 0);
    // 2159 / 1080 is just under 2 and still matches the width; 2160 / 1080 is exactly 2 and
    // already matches the height.
    EXPECT_EQ(meadow::ajustaCanvas::matchPara(2159, 1080), 0);
    EXPECT_EQ(meadow::ajustaCanvas::matchPara(2160, 1080), 1);
    EXPECT_EQ(meadow::ajustaCanvas::matchPara(2400, 1080), 1);
    EXPECT_EQ(meadow::ajustaCanvas::matchPara(2560, 1080), 1);
    // -1 is the answer for a screen without height, a value outside the 0 to 1 range of a match,
    // so the caller can tell it apart.
    EXPECT_EQ(meadow::ajustaCanvas::matchPara(1280, 0), -1);
}

TEST_F(Tela, TheCanvasScalerMatchesWhatTheScreenNeeds) {
    auto canvas = [&](const char* nome) -> engine::CanvasScaler& {
        auto& o = world.createObject(nome);
        o.setActive(false);
        auto& s = o.addComponent<engine::CanvasScaler>();
        s.uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
        // Neither 0 nor 1, so the checks can tell a written match from an untouched one.
        s.matchWidthOrHeight = 0.5f;
        o.addComponent<meadow::ajustaCanvas>();
        return s;
    };
    auto& largo = canvas("Largo");
    tela(2400, 1080);
    largo.object().setActive(true);
    world.frame(1.0 / 60);
    EXPECT_EQ(largo.matchWidthOrHeight, 1);
    // The component fills CanvasGame with its own object; nothing in the test sets it.
    EXPECT_EQ(largo.object().getComponent<meadow::ajustaCanvas>()->CanvasGame.get(), &largo.object());

    auto& normal = canvas("Normal");
    tela(1920, 1080);
    normal.object().setActive(true);
    world.frame(1.0 / 60);
    EXPECT_EQ(normal.matchWidthOrHeight, 0);

    // The screen size starts at 0 × 0: nothing is chosen before there is a screen.
    auto& cedo = canvas("Cedo");
    tela(0, 0);
    cedo.object().setActive(true);
    world.frame(1.0 / 60);
    // The -1 from matchPara must not reach the scaler, which keeps its starting 0.5.
    EXPECT_EQ(cedo.matchWidthOrHeight, 0.5f);
    EXPECT_TRUE(engine::Log::contains("tela sem altura"));

    auto& semScaler = world.createObject("SemScaler");
    semScaler.addComponent<meadow::ajustaCanvas>();
    world.frame(1.0 / 60);
    EXPECT_TRUE(engine::Log::contains("\"SemScaler\": sem CanvasScaler"));
}

// ---- AjustaNaTela ----

struct CasoAjuste {
    const char* nome;
    AjustaNaTela::Tipo tipo;
    Vec2 tela;
    float espaco;
    float escala;
    Vec3 esperado;
};

TEST_F(Tela, AjustaNaTelaPlacesAgainstItsSideWithTheScaledMargin) {
    using T = AjustaNaTela::Tipo;
    // Size and margin both grow with the object's scale. At scale 2 the centred case has a width
    // of 400 and a margin of 10, so x is 540 - 200 - 10 = 330. Each type moves one axis: CIMA
    // gives y = 720 - 2 × 100 - 2 × 4 = 512 and leaves x at 20.
    const CasoAjuste casos[] = {
        // 1081 wide: half is 540 whole pixels, less half the width and the margin.
        {"centro", T::CENTRALIZADO, {1081, 600}, 0, 1, {540 - 100, 30, 1}},
        {"centro com margem e escala", T::CENTRALIZADO, {1081, 600}, 5, 2, {540 - 200 - 10, 30, 1}},
        {"direita", T::DIREITA, {1280, 720}, 4, 1, {1280 - 200 - 4, 30, 1}},
        {"cima", T::CIMA, {1280, 720}, 4, 2, {20, 720 - 200 - 8, 1}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        tela(c.tela.x, c.tela.y);
        auto& o = caixa(c.nome, {200, 100}, {20, 30, 1});
        o.setLocalScale({c.escala, c.escala, 1});
        auto& a = o.addComponent<AjustaNaTela>();
        a.tipo = c.tipo;
        a.Espaco = c.espaco;
        o.setActive(true);
        world.frame(1.0 / 60);
        const Vec3 p = o.position();
        EXPECT_NEAR(p.x, c.esperado.x, 1e-3);
        EXPECT_NEAR(p.y, c.esperado.y, 1e-3);
        EXPECT_NEAR(p.z, c.esperado.z, 1e-3);
        EXPECT_EQ(a.TamanhoTela, c.tela);
        // Tamanho is the size after scaling, whereas Escala below divides the screen by the
        // unscaled size: 1280 / 200 = 6.4 and 720 / 100 = 7.2, whatever the object's scale.
        EXPECT_EQ(a.Tamanho, Vec2(200, 100) * c.escala);
        EXPECT_EQ(a.Escala, c.tela / Vec2(200, 100));
    }
}

TEST_F(Tela, AjustaNaTelaStretchesOverTheScreenAndPlacesAgainOnEveryEnabling) {
    tela(1280, 720);
    auto& fundo = caixa("Fundo", {200, 100}, {20, 30, 0});
    auto& a = fundo.addComponent<AjustaNaTela>();
    a.tipo = AjustaNaTela::Tipo::ESCALONADO;
    fundo.setActive(true);
    world.frame(1.0 / 60);
    EXPECT_EQ(fundo.position(), Vec3(0, 0, 0));
    EXPECT_EQ(fundo.rect()->size(), Vec2(1280, 720));

    fundo.setActive(false);
    tela(2560, 1080);
    fundo.setActive(true);
    // No frame has run since the activation, so the stretch must happen within the enabling
    // itself.
    EXPECT_EQ(fundo.rect()->size(), Vec2(2560, 1080));

    // An empty rectangle records no infinite scale.
    auto& vazio = caixa("Vazio", {0, 0});
    auto& v = vazio.addComponent<AjustaNaTela>();
    vazio.setActive(true);
    EXPECT_EQ(v.Escala, Vec2(0, 0));
}

// ---- escalaObjetos, escalaParaTela, escalaTamanhoTela ----

TEST_F(Tela, EscalaObjetosScalesByTheScreenOverTheReferenceSize) {
    // 1104 / 2208 gives 0.5 for x and 1242 / 1242 gives 1 for y. The factors replace the old scale
    // of 3 instead of multiplying it, and z stays 7.
    tela(1104, 1242);
    auto& o = ui("Objeto");
    o.setLocalScale({3, 3, 7});
    auto& e = o.addComponent<meadow::escalaObjetos>();
    e.tamanhoH = 1242;
    e.tamanhoW = 2208;
    o.setActive(true);
    world.frame(1.0 / 60);
    EXPECT_EQ(o.localScale(), Vec3(0.5f, 1, 7));
    EXPECT_EQ(e.novaEscala, 1);

    // A reference size of 0 would give an infinite scale: logged, the object keeps its scale.
    auto& zero = ui("Zero");
    zero.setLocalScale({3, 3, 7});
    zero.addComponent<meadow::escalaObjetos>().tamanhoW = 0;
    zero.setActive(true);
    world.frame(1.0 / 60);
    EXPECT_EQ(zero.localScale(), Vec3(3, 3, 7));
    EXPECT_TRUE(engine::Log::contains("\"Zero\": tamanho de referência"));
}

// Builds a three-level tree and checks that position and size of each rectangle are multiplied by
// the factor exactly once. A child's scaling must not compound with its parent's: at 0.5, Filho
// goes from (-60, 20) to (-30, 10).
template <typename Escala>
void escalaArvore(Tela& t, Vec2 tela, float fator) {
    t.tela(tela.x, tela.y);
    auto& raiz = t.ui("Raiz", {100, 40});
    raiz.rect()->setSizeDelta({400, 200});
    auto& filho = t.ui("Filho", {-60, 20});
    filho.setParent(&raiz, false);
    filho.rect()->setSizeDelta({80, 30});
    // Scaled all the same, so the walk down the tree must not skip inactive objects.
    auto& neto = t.ui("Neto", {10, 10});  // stays inactive
    neto.setParent(&filho, false);
    // A child without a rectangle, which the walk has to pass over without touching a missing
    // rect.
    auto& semRect = t.world.createObject("SemRect");
    semRect.setParent(&raiz, false);
    filho.setActive(true);
    auto& e = raiz.addComponent<Escala>();
    raiz.setActive(true);
    t.world.frame(1.0 / 60);
    EXPECT_FLOAT_EQ(e.xScale, fator);
    EXPECT_EQ(raiz.rect()->anchoredPosition(), Vec2(100, 40) * fator);
    EXPECT_EQ(raiz.rect()->sizeDelta(), Vec2(400, 200) * fator);
    EXPECT_EQ(filho.rect()->anchoredPosition(), Vec2(-60, 20) * fator);
    EXPECT_EQ(filho.rect()->sizeDelta(), Vec2(80, 30) * fator);
    EXPECT_EQ(neto.rect()->anchoredPosition(), Vec2(10, 10) * fator);
    EXPECT_EQ(neto.rect()->sizeDelta(), Vec2(100, 100) * fator);
}

TEST_F(Tela, EscalaParaTelaHalvesEverythingBelowOnA1104WideScreen) {
    // The height of 300 makes the two factors differ: xScale is 1104 / 2208 = 0.5 and yScale about
    // 0.24. The tree check expects 0.5 on both axes, so yScale is recorded but not applied.
    escalaArvore<meadow::escalaParaTela>(*this, {1104, 300}, 0.5f);
    EXPECT_FLOAT_EQ(world.find("Raiz")->getComponent<meadow::escalaParaTela>()->yScale, 300.0f / 1242);
}

TEST_F(Tela, EscalaTamanhoTelaTurnsFractionsOfTheWidthIntoPixels) {
    // The factor is the screen width itself, for heights too: a stored 0.25 would become 320
    // pixels on either axis.
    escalaArvore<meadow::escalaTamanhoTela>(*this, {1280, 720}, 1280);
}

TEST_F(Tela, ScreenScalersWaitForAScreenWithASize) {
    // Scaling by a zero width would collapse positions and sizes to 0, so both components must
    // leave the rectangles alone and log it.
    tela(0, 0);
    auto& a = ui("A", {10, 10});
    a.addComponent<meadow::escalaParaTela>();
    auto& b = ui("B", {10, 10});
    b.addComponent<meadow::escalaTamanhoTela>();
    a.setActive(true);
    b.setActive(true);
    world.frame(1.0 / 60);
    EXPECT_EQ(a.rect()->anchoredPosition(), Vec2(10, 10));
    EXPECT_EQ(b.rect()->anchoredPosition(), Vec2(10, 10));
    EXPECT_TRUE(engine::Log::contains("escalaParaTela em \"A\": tela sem tamanho"));
    EXPECT_TRUE(engine::Log::contains("escalaTamanhoTela em \"B\": tela sem tamanho"));
}

// ---- posicionaSuperiorEsquerdo, and the scene files ----

TEST_F(Tela, PosicionaSuperiorEsquerdoSetsTheLowerLeftOffset) {
    auto& o = ui("Canto", {50, 50});
    o.rect()->setSizeDelta({100, 60});
    o.addComponent<meadow::posicionaSuperiorEsquerdo>();
    o.setActive(true);
    world.frame(1.0 / 60);
    // Centred on (50, 50) with size 100 by 60, the rectangle starts with offsets (0, 20) and (100,
    // 80). Moving only the lower-left one changes its size to 90 by 70.
    EXPECT_EQ(o.rect()->offsetMin(), Vec2(10, 10));
    EXPECT_EQ(o.rect()->offsetMax(), Vec2(100, 80));  // the upper-right edge stays
}

TEST_F(Tela, SceneFilesSetTheFittingComponentsByTheirNames) {
    scenetest::ContentFolder content;
    content.scene("Ajustes", R"({"objects": [
        {"name": "Canvas", "rect": {}, "components": [{"type": "CanvasScaler"}, {"type": "ajustaCanvas"}]},
        {"name": "Barra", "rect": {}, "components": [
            {"type": "AjustaNaTela", "fields": {"tipo": 2, "Espaco": 12}},
            {"type": "escalaObjetos", "fields": {"tamanhoH": 600, "tamanhoW": 800}},
            {"type": "posicionaBrandoPeloRatio"}, {"type": "posicionaSuperiorEsquerdo"},
            {"type": "posicionaTelaCanvas", "fields": {"adicionaPosiH": 1, "adicionaPosiW": 2}}]},
        {"name": "Tela", "active": false, "rect": {}, "components": [
            {"type": "escalaParaTela", "fields": {"bInitialised": true, "renderTexture": null}},
            {"type": "escalaTamanhoTela", "fields": {"bInitialised": false}}]}]})");
    world.setSceneSource(std::make_shared<engine::SceneFileSource>(content.path()));
    // Set before opening, because the objects of the scene that are active may read the screen as
    // soon as they start.
    tela(1280, 720);
    ASSERT_TRUE(world.openSceneNow("Ajustes"));
    auto* barra = world.find("Barra");
    ASSERT_TRUE(barra);
    // The file stores the type as a number, so reordering the Tipo values would change what
    // existing scenes mean; 2 has to stay CIMA.
    EXPECT_EQ(barra->getComponent<AjustaNaTela>()->tipo, AjustaNaTela::Tipo::CIMA);
    EXPECT_EQ(barra->getComponent<AjustaNaTela>()->Espaco, 12);
    EXPECT_EQ(barra->getComponent<meadow::escalaObjetos>()->tamanhoW, 800);
    EXPECT_EQ(barra->getComponent<meadow::posicionaTelaCanvas>()->adicionaPosiW, 2);
}

} // namespace
