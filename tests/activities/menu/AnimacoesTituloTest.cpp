/*
 * Runs the title screen in a small world stepped by 10 ms frames and checks which animation plays,
 * when each step acts and how the animation repeats. The fixture builds an inactive canvas and
 * modelo() adds one template per call to the title's Infos, so a test fills in its steps first and
 * then activates the canvas to start the animation. Each copy of a template carries Vigia
 * components, which write text changes and enablings into containers of the fixture. The tests
 * compare these, and the live copies under the canvas, with times counted from the activation.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "activities/host/AnimacoesTitulo.h"
#include "animation/Animacoes.h"
#include "animation/AnimacoesSprite.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "tests/activities/menu/CenasDeTeste.h"

using meadow::AnimacoesTitulo;
using meadow::InfoAnimacaoTitulos;
using meadow::UteisDidaticos;

namespace {

struct Marca {
    double tempo;
    std::string texto;
};

// Watches an object of the title template: when its text changes and how often it is enabled.
class Vigia : public engine::Component {
public:
    // Both pointers stay null until the fixture sets them; modelo() gives every child the counter,
    // but the diary only to "Frase".
    std::vector<Marca>* diario = nullptr;
    std::map<std::string, int>* ativacoes = nullptr;
    std::string ultimo;

    void onEnable() override {
        // Counted by object name, so all copies of a template add to the same entry.
        if (ativacoes) ++(*ativacoes)[object().name()];
    }
    void lateUpdate() override {
        auto* texto = object().getComponent<engine::Text>();
        // Only a change is written down: a text that stays the same over many frames gives a
        // single entry, stamped with the time of the first late update that saw it.
        if (!diario || !texto || texto->text == ultimo) return;
        ultimo = texto->text;
        diario->push_back({engine::Time::time(), ultimo});
    }
};
const engine::Registration<Vigia> registroVigia("VigiaDoTitulo", nullptr);

InfoAnimacaoTitulos passo(const char* objeto) {
    // Everything but the target's name keeps its default, so a test switches on just the action it
    // wants to see.
    InfoAnimacaoTitulos p;
    p.NomeObjt = objeto;
    return p;
}

InfoAnimacaoTitulos texto(const char* s, float tempoAnimacao, float tempoEspera) {
    InfoAnimacaoTitulos p = passo("Frase");
    p.Texto = true;
    p.StrTexto = s;
    p.TempoAnimacao = tempoAnimacao;
    p.TempoEspera = tempoEspera;
    return p;
}

// The title canvas with its TxtTitulo inside, the tween service on "Controle", and title templates
// kept out of the scenes (as templates are) so only their instances can be found by name.
struct TitleAnimation : ::testing::Test {
    // These containers and the templates are declared before the world because members are
    // destroyed in reverse order: the world goes first, while the pointers its Vigia components
    // hold are still valid.
    std::vector<Marca> diario;
    std::map<std::string, int> ativacoes;
    std::vector<std::shared_ptr<engine::SceneObject>> modelos;
    engine::World world;
    engine::SceneObject& canvas = world.createObject("CanvasTitulo");
    AnimacoesTitulo& titulo = canvas.addComponent<AnimacoesTitulo>();

    TitleAnimation() {
        engine::Log::setSink(nullptr);
        menutest::estadoInicial();
        world.createObject("Controle").addComponent<meadow::Animacoes>();
        canvas.addRect().setSizeDelta({800, 600});
        // Activating the canvas is what starts the animation, so it stays off until the test has
        // filled Infos and set the flags.
        canvas.setActive(false);
        auto& txt = world.createObject("TxtTitulo", &canvas);
        txt.addRect();
        txt.addComponent<engine::Text>();
    }
    ~TitleAnimation() override { engine::Log::restoreDefaultSink(); }

    // A template whose children are named and equipped for the steps.
    engine::SceneObject& modelo(const std::string& nome, std::vector<InfoAnimacaoTitulos> passos) {
        auto raiz = engine::SceneObject::create(nome);
        raiz->addRect();
        auto filho = [&](const char* n) -> engine::SceneObject& {
            auto o = engine::SceneObject::create(n);
            o->addRect();
            auto& v = o->addComponent<Vigia>();
            v.ativacoes = &ativacoes;
            o->setParent(raiz.get(), false);
            return *o;
        };
        auto& frase = filho("Frase");
        frase.addComponent<engine::Text>();
        frase.getComponent<Vigia>()->diario = &diario;
        for (const char* n : {"Pintar", "Sumir", "Girar", "Deslizar", "Piscar", "Esconder"}) filho(n).addComponent<engine::RawImage>();
        // Starts disabled so that the step that enables it has a visible effect.
        filho("Animar").addComponent<meadow::AnimacoesSprite>().setEnabled(false);
        modelos.push_back(raiz);
        // The place in Infos is the index by which the title picks an animation, so the order of
        // the modelo() calls in a test matters.
        titulo.Infos.push_back({nome, *raiz, std::move(passos)});
        return *raiz;
    }
    // The live instances of a template under the canvas.
    std::vector<engine::SceneObject*> instancias(const std::string& nome) const {
        // Copies already marked for destruction are skipped, so in the frame of a change the old
        // one is not counted beside the new one.
        std::vector<engine::SceneObject*> out;
        for (auto& c : canvas.children())
            if (c->name() == nome + "(Clone)" && !c->isDestroyPending() && !c->isDestroyed()) out.push_back(c.get());
        return out;
    }
    engine::SceneObject& unica(const std::string& nome) {
        auto v = instancias(nome);
        EXPECT_EQ(v.size(), 1u) << nome;
        // at() throws when there is no copy, which ends the test with a failure instead of reading
        // past the end of an empty vector.
        return *v.at(0);
    }
    double agora() const { return world.time().time; }
};

} // namespace

TEST_F(TitleAnimation, EachStepPausesItsTimesOrAFifthOfASecondAndTheAnimationRepeatsAfresh) {
    modelo("Titulo", {texto("A", 0, 5),     // no slide time: 0.2 s, whatever the delay
                      texto("B", 0.5f, 0.3f),  // slide plus delay
                      texto("C", 0, 0),
                      texto("D", 1, 0)});
    canvas.setActive(true);
    const double t0 = agora();
    // The reference tests false once its object is destroyed, which is how the end of the first
    // copy is noticed later.
    engine::ObjectRef primeira(unica("Titulo"));
    menutest::ate(world, t0 + 3.0);

    // Each text shows at the frame after its step (the watcher reads it at the next late update).
    const std::vector<Marca> esperado = {{0.2, "A"}, {0.4, "B"}, {1.2, "C"}, {1.4, "D"}, {2.8, "A"}};
    // The times add up from the activation: 0.2 s before the first step gives A at 0.2, its 0.2 s
    // pause gives B at 0.4, B's 0.5 + 0.3 gives C at 1.2, and C's 0.2 gives D at 1.4. D's pause of
    // 1 s ends at 2.4, the closing 0.2 s at 2.6, and the new copy shows A 0.2 s later, at 2.8.
    ASSERT_EQ(diario.size(), esperado.size());
    for (std::size_t i = 0; i < esperado.size(); ++i) {
        EXPECT_NEAR(diario[i].tempo - t0, esperado[i].tempo, 0.05) << i;
        EXPECT_EQ(diario[i].texto, esperado[i].texto) << i;
    }
    // After the last step, 0.2 s more; then the instance goes and a fresh one takes its place.
    EXPECT_FALSE(primeira);
    EXPECT_EQ(instancias("Titulo").size(), 1u);
}

TEST_F(TitleAnimation, WithoutStepsTheTemplateShowsForFourTenthsThenAFreshOneAndTheTitleNamesTheLesson) {
    titulo.Infos.resize(9);  // the animation of activity index 9 is the tenth
    modelo("Vazio", {});
    UteisDidaticos::GuardaNumJogoAtual = 9;
    canvas.setActive(true);
    const double t0 = agora();
    // The title shows the index plus one: 9 gives 10.
    EXPECT_EQ(world.find("TxtTitulo")->getComponent<engine::Text>()->text, "Lesson 10");
    engine::ObjectRef antes(unica("Vazio"));
    for (int volta = 1; volta <= 3; ++volta) {
        // Each round is checked just before and just after its end: 0.35 and 0.45 s, then 0.75 and
        // 0.85 s, then 1.15 and 1.25 s. The 0.4 s are the 0.2 s before the first step and the 0.2
        // s after the last.
        menutest::ate(world, t0 + 0.4 * volta - 0.05);
        EXPECT_TRUE(antes) << volta;
        menutest::ate(world, t0 + 0.4 * volta + 0.05);
        EXPECT_FALSE(antes) << volta;
        antes = unica("Vazio");
    }
}

TEST_F(TitleAnimation, AStepAppliesEachFlaggedAction) {
    InfoAnimacaoTitulos deslizar = passo("Deslizar");
    deslizar.AnimaTween = true;
    deslizar.PosiAnimacaoTween = {100, 50};
    // The slide step begins at 0.2 s, so with this delay the object starts to move at 0.3 s; the
    // check at 0.25 s still finds it in place.
    deslizar.TempoEspera = 0.1f;
    deslizar.TempoAnimacao = 0.5f;
    InfoAnimacaoTitulos girar = passo("Girar");
    girar.Rotacao = true;
    girar.ValoresRotacao = {0, 0, 45};
    InfoAnimacaoTitulos pintar = passo("Pintar");
    pintar.Ativado = true;
    pintar.Cor = {1, 0, 0, 1};
    InfoAnimacaoTitulos sumir = passo("Sumir");
    sumir.Desativado = true;
    InfoAnimacaoTitulos piscar = passo("Piscar");
    piscar.AnimacaoAtivacao = true;
    InfoAnimacaoTitulos esconder = passo("Esconder");
    esconder.DesativaGO = true;
    InfoAnimacaoTitulos animar = passo("Animar");
    animar.AnimacaoSprite = true;
    modelo("Titulo", {deslizar, girar, pintar, sumir, piscar, esconder, animar, texto("Hello", 0, 0)});
    canvas.setActive(true);
    const double t0 = agora();
    engine::SceneObject& t = unica("Titulo");
    auto* slide = t.findChild("Deslizar");
    menutest::ate(world, t0 + 0.25);  // the slide waits its delay first
    EXPECT_EQ(slide->rect()->anchoredPosition(), engine::Vec2(0, 0));
    // The slide's step takes 0.6 s, from 0.2 to 0.8, and the other seven take 0.2 s each, so the
    // last pause ends at 2.2 s and the copy is replaced at 2.4 s. A look at 2.3 s falls between
    // the two.
    menutest::ate(world, t0 + 2.3);  // every step done, the instance not yet replaced

    EXPECT_NEAR(slide->rect()->anchoredPosition().x, 100, 0.01);
    EXPECT_NEAR(slide->rect()->anchoredPosition().y, 50, 0.01);
    EXPECT_NEAR(t.findChild("Girar")->localEulerAngles().z, 45, 0.01);
    EXPECT_EQ(t.findChild("Pintar")->getComponent<engine::RawImage>()->color, engine::Color(1, 0, 0, 1));
    // The picture is left white with an alpha of one 255th, not quite zero.
    EXPECT_EQ(t.findChild("Sumir")->getComponent<engine::RawImage>()->color, engine::Color(1, 1, 1, 1.0f / 255.0f));
    // The first enabling comes from the new copy appearing, the second from the step, which leaves
    // the object active.
    EXPECT_EQ(ativacoes["Piscar"], 2);
    EXPECT_TRUE(t.findChild("Piscar")->activeSelf());
    EXPECT_FALSE(t.findChild("Esconder")->activeSelf());
    EXPECT_TRUE(t.findChild("Animar")->getComponent<meadow::AnimacoesSprite>()->enabled());
    EXPECT_EQ(t.findChild("Frase")->getComponent<engine::Text>()->text, "Hello");
    // Steps act only on what they name.
    EXPECT_EQ(t.findChild("Girar")->getComponent<engine::RawImage>()->color, engine::colors::white);
    // One enabling for one copy also shows that the template itself, outside the scenes, adds
    // nothing to the counts.
    EXPECT_EQ(ativacoes["Girar"], 1);
}

TEST_F(TitleAnimation, WhichAnimationPlaysAndWhatAReopeningLeavesBehind) {
    modelo("Manual", {});
    modelo("Licao", {});
    struct Caso {
        bool ra;
        bool manual;
        const char* modelo;
        std::size_t depoisDeReabrir;  // instances after closing by deactivation and opening again
    };
    // "Manual" has index 0 and "Licao" index 1. With both flags off the current lesson index 1
    // picks "Licao", with the manual flag entry 0 plays in spite of that index, and in the RA case
    // NumRA is 1 as well.
    const Caso casos[] = {{false, false, "Licao", 2}, {false, true, "Manual", 2}, {true, false, "Licao", 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modelo + std::string(c.ra ? " RA" : c.manual ? " manual" : ""));
        titulo.RA = c.ra;
        titulo.NumRA = 1;
        titulo.Manual = c.manual;
        UteisDidaticos::GuardaNumJogoAtual = 1;
        canvas.setActive(true);
        world.frame(0.01);
        EXPECT_EQ(instancias(c.modelo).size(), 1u);
        // Deactivating without Fechar() leaves the old copy under the canvas unless RA is set, so
        // reopening gives two copies in the first two cases and one in the RA case.
        canvas.setActive(false);
        canvas.setActive(true);
        world.frame(0.01);
        EXPECT_EQ(instancias(c.modelo).size(), c.depoisDeReabrir);

        // Closing removes the running instance and ends the repetitions.
        titulo.Fechar();
        world.frame(0.01);
        EXPECT_FALSE(canvas.activeSelf());
        EXPECT_EQ(instancias(c.modelo).size(), c.depoisDeReabrir - 1);
        // One second is longer than two rounds of 0.4 s, so a repetition still running would have
        // added a copy by now.
        menutest::ate(world, agora() + 1);
        EXPECT_EQ(instancias(c.modelo).size(), c.depoisDeReabrir - 1);
        // Removes the copy left by the reopening, so that the next case counts from zero.
        for (auto* o : instancias(c.modelo)) world.destroy(*o);
        world.frame(0.01);
    }
}
