/*
 * Tests Animacoes, which moves, scales, rotates, fills and fades an object through timed
 * sequences, by running the virtual clock to chosen moments and comparing with values worked out
 * by hand. A call such as MudaJogo writes the target and the destination into the component's own
 * fields and starts a sequence that waits and then animates from those fields. Calls on one
 * component therefore share state, and a later call can change what an earlier one does. Enabling
 * the component is the other way in: it starts the active position, scale and rotation records on
 * its own object.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "animation/Animacoes.h"
#include "animation/NixTween.h"
#include "engine/tween/Ease.h"
#include "engine/input/Input.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiImage.h"
#include "tests/animation/TweenFixture.h"

using engine::Vec2;
using engine::Vec3;
using meadow::Animacoes;

namespace {

constexpr float kTol = 1e-3f;

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTol);
    EXPECT_NEAR(actual.y, expected.y, kTol);
}
void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTol);
    EXPECT_NEAR(actual.y, expected.y, kTol);
    EXPECT_NEAR(actual.z, expected.z, kTol);
}

struct AnimacoesControle : animtest::TweenWorld {
    // Declared before anim, whose initializer uses it; members are built in declaration order, so
    // swapping the two would use an unbound reference.
    engine::SceneObject& controle = world.createObject("Controle");
    Animacoes& anim = controle.addComponent<Animacoes>();
};

} // namespace

// MudaJogo writes x and y of the destination only and turns doEstadoAtual on, so the inicio set
// here must be ignored.
TEST_F(AnimacoesControle, MudaJogoSlidesFromWhereTheObjectIsAndKeepsTheDestinationsZ) {
    anim.posicao.doEstadoAtual = false;
    anim.posicao.inicio = {999, 999, 0};
    anim.posicao.destino.z = 42;
    auto& atividade = ui("Atividade", {300, 50});
    atividade.setActive(true);

    anim.MudaJogo(atividade, 0.1f, 0.4f, -5000, 0, 0);
    EXPECT_TRUE(engine::Log::contains(" >>> >>> >>> "));
    ate(0.05);
    expectNear(atividade.rect()->anchoredPosition(), {300, 50});  // no snap to inicio, no move yet
    ate(0.3);
    // The wait ends at 0.1, so 0.2 of the 0.4 seconds have passed: halfway from (300, 50) to
    // (-5000, 0).
    expectNear(atividade.rect()->anchoredPosition(), {-2350, 25});
    ate(0.6);
    expectNear(atividade.rect()->anchoredPosition(), {-5000, 0});
    EXPECT_EQ(anim.posicao.destino, Vec3(-5000, 0, 42));
    EXPECT_TRUE(anim.posicao.doEstadoAtual);
    EXPECT_EQ(anim.go, &atividade);
}

TEST_F(AnimacoesControle, Anima3DOverwritesTheWholeDestinationAndMovesTheLocalPositionQuarticIn) {
    anim.posicao.doEstadoAtual = false;  // Anima3D never applies a start value
    anim.posicao.inicio = {-7, -7, -7};
    anim.posicao.destino = {0, 0, 9};
    auto& modelo = world.createObject("Modelo");
    modelo.setLocalPosition({5, 5, 5});

    anim.Anima3D(modelo, 0.2f, 0.4f, {1, 2, 3});
    // Unlike MudaJogo, the old z of 9 is replaced as well.
    EXPECT_EQ(anim.posicao.destino, Vec3(1, 2, 3));
    EXPECT_EQ(anim.posicao.tipo, engine::ease::QuartIn);
    ate(0.1);
    expectNear(modelo.localPosition(), {5, 5, 5});
    ate(0.4);  // half the time, 1/16 of the way
    expectNear(modelo.localPosition(), Vec3(5) + (Vec3(1, 2, 3) - Vec3(5)) * 0.0625f);
    ate(0.7);
    expectNear(modelo.localPosition(), {1, 2, 3});
}

TEST_F(AnimacoesControle, ASecondMudaJogoDuringTheFirstsWaitRedirectsIt) {
    auto& primeira = ui("Primeira", {10, 10});
    auto& segunda = ui("Segunda", {-50, -50});
    primeira.setActive(true);
    segunda.setActive(true);

    anim.MudaJogo(primeira, 0.5f, 0.4f, 100, 0, 0);
    ate(0.1);
    // This overwrites the go and posicao that the first sequence reads only when its wait ends at
    // 0.5.
    anim.MudaJogo(segunda, 1.0f, 0.4f, 0, 200, 0);
    ate(0.7);  // the first call's wait is over: it moves the second object, to the second place
    // Halfway through the first call's tween, at (-25, 75).
    expectNear(segunda.rect()->anchoredPosition(), {-50 + 50 * 0.5f, -50 + 250 * 0.5f});
    ate(0.95);
    expectNear(segunda.rect()->anchoredPosition(), {0, 200});
    // The second call's own tween ran from 1.1 to 1.5, but the object was already at the
    // destination, so nothing moved.
    ate(1.6);
    expectNear(segunda.rect()->anchoredPosition(), {0, 200});
    expectNear(primeira.rect()->anchoredPosition(), {10, 10});
}

TEST_F(AnimacoesControle, EnablingSnapsAndTweensTheActiveRecordsOfItsOwnObjectButNeverTheFill) {
    auto& logo = ui("Logo", {0, 0});
    auto& imagem = logo.addComponent<engine::UiImage>();
    auto& a = logo.addComponent<Animacoes>();
    // The leading flags are active and doEstadoAtual; false for the second means snapping to the
    // start value. The two times are the duration and then the wait, so the scale ends after 0.1 +
    // 0.2 = 0.3 seconds.
    a.escala = {{true, false, Vec3(0), Vec3(1), 0.2f, 0.1f, 0}};
    a.posicao = {{true, false, {-100, 0, 0}, {0, 50, 0}, 0.3f, 0.0f, 0}};
    a.rotacao = {{true, false, {0, 0, 90}, {0, 0, 0}, 0.3f, 0.0f, 0}};
    // Marked active like the others, yet enabling must not start it: fillAmount stays at 0.5
    // below.
    a.preencherFill = {true, false, 0.0f, 1.0f, 0.1f, 0.0f};
    imagem.fillAmount = 0.5f;

    for (int vez = 0; vez < 2; ++vez) {  // every enabling starts them afresh
        SCOPED_TRACE(vez);
        logo.setActive(true);
        EXPECT_EQ(a.go, &logo);
        // No frame has run yet, so the start values are applied in the enabling itself, even for
        // the scale, which still has its wait ahead.
        expectNear(logo.localScale(), Vec3(0));
        expectNear(logo.rect()->anchoredPosition(), {-100, 0});
        EXPECT_NEAR(logo.eulerAngles().z, 90, kTol);
        // The clock keeps running between rounds, so the target time is counted from now.
        ate(world.time().time + 0.5);
        expectNear(logo.localScale(), Vec3(1));
        expectNear(logo.rect()->anchoredPosition(), {0, 50});
        EXPECT_NEAR(logo.eulerAngles().z, 0, kTol);
        EXPECT_EQ(imagem.fillAmount, 0.5f);
        logo.setActive(false);
    }
}

TEST_F(AnimacoesControle, FillStepsATempoEachHundredthOfTempoAndAZeroTempoDoesNothing) {
    auto& cheio = ui("Cheio");
    auto& parado = ui("Parado");
    for (auto* o : {&cheio, &parado}) {
        o->addComponent<engine::UiImage>().fillAmount = 0.9f;
        o->setActive(true);
    }
    auto& enche = cheio.addComponent<Animacoes>();
    auto& zero = parado.addComponent<Animacoes>();
    // The destination of 0 plays no part: the fill climbs by 0.25 a step until it reaches 1.
    enche.preencherFill = {false, false, 0.0f, 0.0f, 0.25f, 0.1f};
    // Steps of 0 would never reach 1, so the sequence has to end by itself instead of looping
    // forever.
    zero.preencherFill = {false, false, 0.0f, 0.0f, 0.0f, 0.1f};
    enche.go = cheio;
    zero.go = parado;
    enche.startSequence(enche.fun_fill());
    zero.startSequence(zero.fun_fill());
    // The start value replaces 0.9 at once, before the wait.
    EXPECT_EQ(cheio.getComponent<engine::UiImage>()->fillAmount, 0.0f);

    ate(0.1 + 2.0 / 60);  // the wait, then one step a frame
    EXPECT_FLOAT_EQ(cheio.getComponent<engine::UiImage>()->fillAmount, 0.5f);
    ate(0.3);
    EXPECT_FLOAT_EQ(cheio.getComponent<engine::UiImage>()->fillAmount, 1.0f);
    EXPECT_EQ(enche.runningSequences(), 0u);
    EXPECT_EQ(parado.getComponent<engine::UiImage>()->fillAmount, 0.0f);
    EXPECT_EQ(zero.runningSequences(), 0u);
}

TEST_F(AnimacoesControle, AnEmptyGoIsLoggedAndEndsTheSequence) {
    // The empty target must end the sequence with a log line rather than be dereferenced.
    anim.MudaJogo(nullptr, 0.1f, 0.2f, 5, 5, 0);
    ate(0.5);
    EXPECT_TRUE(engine::Log::contains("o campo go está vazio"));
    EXPECT_EQ(anim.runningSequences(), 0u);
}

TEST_F(AnimacoesControle, ScreenSpaceRectangleUsesTheScreenHeightAndTheLossyScale) {
    engine::InputFeed::setScreenSize({800, 600});
    auto& painel = ui("Painel", {0, 0});
    painel.setActive(true);
    painel.rect()->setSizeDelta({200, 100});
    painel.setLocalScale({2, 3, 1});
    const Vec3 p = painel.position();
    for (auto r : {Animacoes::RectTransformToScreenSpace(painel), meadow::NixTween::RectTransformToScreenSpace(painel)}) {
        EXPECT_FLOAT_EQ(r.x, p.x - 100);
        // Screen space counts y from the top, hence height minus position.
        EXPECT_FLOAT_EQ(r.y, 600 - p.y);
        // The size takes the object's scale on each axis: 200 × 2 = 400 and 100 × 3 = 300.
        EXPECT_FLOAT_EQ(r.width, 400);
        EXPECT_FLOAT_EQ(r.height, 300);
    }
    engine::InputFeed::reset();
}

// fun_alpha, started with and without hiding, on an image or a raw image.
struct CasoAlpha {
    const char* nome;
    bool imagemRaw;
    bool ocultarObj;
    bool comecaInativo;
    bool doEstadoAtual;
    float inicio;
    float destino;
    // Makes GoogleTest print the case's name in messages instead of its raw bytes.
    friend void PrintTo(const CasoAlpha& c, std::ostream* os) { *os << c.nome; }
};

struct AnimacoesAlpha : AnimacoesControle, ::testing::WithParamInterface<CasoAlpha> {};

TEST_P(AnimacoesAlpha, ActivatesAfterTheWaitFadesAndHidesOnlyWhenAsked) {
    const CasoAlpha& c = GetParam();
    auto& painel = ui("Painel");
    // The casts give both branches the common type Graphic, which the conditional needs to yield
    // one reference.
    engine::Graphic& grafico = c.imagemRaw ? static_cast<engine::Graphic&>(painel.addComponent<engine::RawImage>())
                                           : static_cast<engine::Graphic&>(painel.addComponent<engine::UiImage>());
    painel.setActive(!c.comecaInativo);
    anim.go = painel;
    anim.varAlpha = {false, c.doEstadoAtual, c.inicio, c.destino, 0.4f, 0.2f, c.imagemRaw};

    // The sequence belongs to Controle, which is active, so it can run its wait while Painel is
    // still inactive and then activate it.
    anim.startSequence(anim.fun_alpha(c.ocultarObj));
    // A new graphic has alpha 1, which is where a fade from the current state begins.
    const float de = c.doEstadoAtual ? 1.0f : c.inicio;
    EXPECT_FLOAT_EQ(grafico.color.a, de);
    ate(0.1);
    EXPECT_EQ(painel.activeSelf(), !c.comecaInativo);
    ate(0.4);
    EXPECT_TRUE(painel.activeSelf());
    // The fade runs from 0.2 to 0.6 seconds, so this is its middle: from 0.2 to 1 the alpha is 0.6
    // here.
    EXPECT_NEAR(grafico.color.a, de + (c.destino - de) * 0.5f, kTol);
    ate(0.55);
    EXPECT_TRUE(painel.activeSelf());
    ate(0.65);
    // Hiding comes only after the fade has ended at 0.6; at 0.55 the object was still active.
    EXPECT_EQ(painel.activeSelf(), !c.ocultarObj);
    EXPECT_FLOAT_EQ(grafico.color.a, c.destino);
}

// The names become part of the test names, so they must be unique and contain only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Casos, AnimacoesAlpha,
    ::testing::Values(CasoAlpha{"FadesOutAndStaysActive", false, false, false, true, 0, 0},
                      CasoAlpha{"RawImageShownThenHidden", true, true, true, true, 0, 0},
                      CasoAlpha{"SnapsToInicioThenFadesIn", false, false, false, false, 0.2f, 1}),
    [](const auto& info) { return std::string(info.param.nome); });
