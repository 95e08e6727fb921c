/*
 * Plays a title animation in a loop: onEnable picks an index into Infos, and ChamaAnimacao copies
 * that entry's template under "CanvasTitulo", hands its steps one by one to animacaoLista,
 * destroys the copy and starts again. Steps find their targets by name at the moment they run, so
 * a missing target costs a warning and not the loop. The live copy is held in both jogo and
 * guardaGO, which lets Fechar or zeraAnimacao remove it when the sequence is cut off in the middle
 * of a pass.
 */
#include "activities/host/AnimacoesTitulo.h"

#include <string>
#include <string_view>

#include "activities/host/UteisDidaticos.h"
#include "animation/Animacoes.h"
#include "animation/AnimacoesSprite.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace meadow {

void InfoAnimacaoTitulos::describe(engine::RecordBuilder<InfoAnimacaoTitulos>& r) {
    r.field("NomeObjt", &InfoAnimacaoTitulos::NomeObjt)
        .field("Rotacao", &InfoAnimacaoTitulos::Rotacao)
        .field("AnimaTween", &InfoAnimacaoTitulos::AnimaTween)
        .field("Ativado", &InfoAnimacaoTitulos::Ativado)
        .field("AnimacaoAtivacao", &InfoAnimacaoTitulos::AnimacaoAtivacao)
        .field("Desativado", &InfoAnimacaoTitulos::Desativado)
        .field("DesativaGO", &InfoAnimacaoTitulos::DesativaGO)
        .field("AnimacaoSprite", &InfoAnimacaoTitulos::AnimacaoSprite)
        .field("Texto", &InfoAnimacaoTitulos::Texto)
        .field("StrTexto", &InfoAnimacaoTitulos::StrTexto)
        .field("ValoresRotacao", &InfoAnimacaoTitulos::ValoresRotacao)
        .field("PosiAnimacaoTween", &InfoAnimacaoTitulos::PosiAnimacaoTween)
        .field("Cor", &InfoAnimacaoTitulos::Cor)
        .field("TempoAnimacao", &InfoAnimacaoTitulos::TempoAnimacao)
        .field("TempoEspera", &InfoAnimacaoTitulos::TempoEspera)
        .field("EaseType", &InfoAnimacaoTitulos::EaseType);
}

void ObjetosAnimacaos::describe(engine::RecordBuilder<ObjetosAnimacaos>& r) {
    r.field("NomeJogo", &ObjetosAnimacaos::NomeJogo)
        .field("Jogo", &ObjetosAnimacaos::Jogo)
        .field("Animacaoes", &ObjetosAnimacaos::Animacaoes);
}

static const engine::Registration<AnimacoesTitulo> registration("AnimacoesTitulo", [](engine::TypeBuilder<AnimacoesTitulo>& t) {
    t.field("Infos", &AnimacoesTitulo::Infos)
        .field("RA", &AnimacoesTitulo::RA)
        .field("NumRA", &AnimacoesTitulo::NumRA)
        .field("Manual", &AnimacoesTitulo::Manual);
    t.op("Fechar", &AnimacoesTitulo::Fechar)
        .op("ChamaAnimacao", &AnimacoesTitulo::ChamaAnimacao)
        .op("zeraAnimacao", &AnimacoesTitulo::zeraAnimacao);
});

namespace {

constexpr engine::Color kQuaseInvisivel{1, 1, 1, 1.0f / 255.0f};

template <typename T>
T* componente(engine::SceneObject& obj, const char* tipo) {
    auto* c = obj.getComponent<T>();
    if (!c) engine::Log::warning(engine::concat("AnimacoesTitulo: \"", obj.path(), "\" não tem ", tipo));
    return c;
}

engine::SceneObject* descendente(engine::SceneObject& raiz, std::string_view nome) {
    engine::SceneObject* achado = nullptr;
    raiz.forEachInTree([&](engine::SceneObject& o) {
        // The first match is kept although the walk goes on. Objects already marked for
        // destruction are passed over, since they can still be met in the tree.
        if (!achado && o.name() == nome && !o.isDestroyPending()) achado = &o;
    });
    return achado;
}

} // namespace

void AnimacoesTitulo::onEnable() {
    if (RA) {
        // Has to come before startSequence: it stops all sequences of this component, so
        // afterwards it would end the new one too.
        zeraAnimacao();
        startSequence(ChamaAnimacao(NumRA));
    } else if (Manual) {
        startSequence(ChamaAnimacao(0));
    } else {
        // Counted from zero: activity 0 plays Infos[0] and is titled "Lesson 1".
        const int atual = UteisDidaticos::GuardaNumJogoAtual;
        startSequence(ChamaAnimacao(atual));
        // The canvas' own children are not yet active while it is being enabled, so a title
        // inside the canvas is looked up among them first.
        engine::SceneObject* titulo = descendente(object(), "TxtTitulo");
        if (!titulo) titulo = engine::find("TxtTitulo");
        if (titulo)
            if (auto* texto = componente<engine::Text>(*titulo, "Text")) texto->text = "Lesson " + std::to_string(atual + 1);
    }
}

void AnimacoesTitulo::Fechar() {
    if (auto* instancia = jogo.get()) engine::destroy(*instancia);
    // Deactivating the canvas stops the running ChamaAnimacao.
    object().setActive(false);
}

engine::Sequence AnimacoesTitulo::ChamaAnimacao(int num) {
    // Checked while still signed, because -1 cast to std::size_t would become a huge index. An
    // empty Infos refuses every number.
    if (num < 0 || num >= static_cast<int>(Infos.size())) {
        engine::Log::error(engine::concat("AnimacoesTitulo: não há animação ", num, " (", Infos.size(), " em Infos)"));
        co_return;
    }
    const auto n = static_cast<std::size_t>(num);
    // Each pass shows a fresh instance; it ends only with the canvas (or zeraAnimacao).
    for (;;) {
        // Looked up again on each pass, as the template or the canvas may have gone during the
        // waits of the previous one.
        engine::SceneObject* modelo = Infos[n].Jogo.get();
        engine::SceneObject* canvas = engine::find("CanvasTitulo");
        if (!modelo || !canvas) {
            engine::Log::error(engine::concat("AnimacoesTitulo: animação ", num, " sem modelo ou sem \"CanvasTitulo\" ativo"));
            co_return;
        }
        // Held as a reference, not a raw pointer, because the copy may be destroyed while the
        // sequence waits; get() is tested again before the destroy at the end of the pass.
        engine::ObjectRef instancia(engine::instantiate(*modelo, canvas, false));
        jogo = instancia;
        guardaGO = instancia;
        // A pass with one 1.5 s step and one 0.2 s step lasts about 0.2 + 1.5 + 0.2 + 0.2 = 2.1 s.
        co_await engine::waitSeconds(0.2f);
        for (std::size_t a = 0; a < Infos[n].Animacaoes.size(); ++a) {
            const InfoAnimacaoTitulos& passo = Infos[n].Animacaoes[a];
            // With TempoAnimacao 2 and TempoEspera 0.5 the pause is 2.5 s, so the next step waits
            // for the slide to finish. With TempoAnimacao 0 it is 0.2 s, whatever TempoEspera
            // holds. A step whose target is missing pauses just as long.
            const float pausa = passo.TempoAnimacao != 0 ? passo.TempoAnimacao + passo.TempoEspera : 0.2f;
            if (auto* obj = engine::find(passo.NomeObjt))
                animacaoLista(*obj, num, static_cast<int>(a));
            else
                engine::Log::warning(engine::concat("AnimacoesTitulo: passo ", a, ": \"", passo.NomeObjt, "\" não está ativo"));
            co_await engine::waitSeconds(pausa);
        }
        co_await engine::waitSeconds(0.2f);
        if (auto* o = instancia.get()) engine::destroy(*o);
    }
}

// Tests each flag on its own, so one step can combine several actions; they run in the order
// written here, and where two touch the same property the later one wins.
void AnimacoesTitulo::animacaoLista(engine::SceneObject& obj, int numGame, int contador) {
    if (numGame < 0 || numGame >= static_cast<int>(Infos.size()) || contador < 0 ||
        contador >= static_cast<int>(Infos[static_cast<std::size_t>(numGame)].Animacaoes.size())) {
        engine::Log::error(engine::concat("AnimacoesTitulo: não há passo ", contador, " na animação ", numGame));
        return;
    }
    // A copy: the steps below may run other components' code.
    const InfoAnimacaoTitulos s = Infos[static_cast<std::size_t>(numGame)].Animacaoes[static_cast<std::size_t>(contador)];
    if (s.Rotacao) obj.setLocalEulerAngles(s.ValoresRotacao);
    if (s.AnimaTween) {
        engine::SceneObject* controle = engine::find("Controle");
        if (auto* animacoes = controle ? componente<Animacoes>(*controle, "Animacoes") : nullptr)
            animacoes->MudaJogo(engine::ObjectRef(obj), s.TempoEspera, s.TempoAnimacao, s.PosiAnimacaoTween.x,
                                s.PosiAnimacaoTween.y, s.EaseType);
        else if (!controle)
            engine::Log::warning("AnimacoesTitulo: a cena não tem \"Controle\" ativo");
    }
    if (s.Ativado)
        if (auto* imagem = componente<engine::RawImage>(obj, "RawImage")) imagem->color = s.Cor;
    // Runs after Ativado, so with both flags set Cor is overwritten. Unlike DesativaGO it leaves
    // the object active, and later steps can still find it by name.
    if (s.Desativado)
        if (auto* imagem = componente<engine::RawImage>(obj, "RawImage")) imagem->color = kQuaseInvisivel;
    if (s.AnimacaoAtivacao) {
        obj.setActive(false);
        obj.setActive(true);
    }
    // Follows the off-and-on switch above, so with both flags set the object ends inactive. Later
    // steps of this pass then no longer find it; the next pass starts from a new copy.
    if (s.DesativaGO) obj.setActive(false);
    if (s.AnimacaoSprite)
        if (auto* sprite = componente<AnimacoesSprite>(obj, "AnimacoesSprite")) sprite->setEnabled(true);
    if (s.Texto)
        if (auto* texto = componente<engine::Text>(obj, "Text")) texto->text = s.StrTexto;
}

// Does nothing harmful when no copy exists. Stopping the sequences skips the destroy at the end of
// ChamaAnimacao's pass, which is why the copy is destroyed here.
void AnimacoesTitulo::zeraAnimacao() {
    if (auto* instancia = guardaGO.get()) engine::destroy(*instancia);
    guardaGO.reset();
    stopAllSequences();
}

} // namespace meadow
