/*
 * Steps a raw image through a list of textures, one timed tick at a time. Enabling either plays
 * the frames already in SequenciaImg or has buscaImagem first rebuild that list for the current
 * activity number; both routes end in one TrocaImagem sequence. That sequence walks the list
 * through the member contador, so two runs at once would advance the same counter and rush the
 * animation.
 */
#include "animation/AnimacoesSprite.h"

#include <algorithm>

#include "animation/AtividadeAtual.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Resources.h"

namespace meadow {

static const engine::Registration<AnimacoesSprite> registration(
    "AnimacoesSprite", [](engine::TypeBuilder<AnimacoesSprite>& t) {
        t.field("Imagem", &AnimacoesSprite::Imagem)
            .field("SequenciaImg", &AnimacoesSprite::SequenciaImg)
            .field("TempoAnimacao", &AnimacoesSprite::TempoAnimacao)
            .field("BuscaImagemAutomatica", &AnimacoesSprite::BuscaImagemAutomatica)
            .field("CaminhoPasta", &AnimacoesSprite::CaminhoPasta)
            .field("NomeImagem", &AnimacoesSprite::NomeImagem)
            .field("NumImagens", &AnimacoesSprite::NumImagens)
            .field("Loop", &AnimacoesSprite::Loop)
            .field("TerminouAnimacao", &AnimacoesSprite::TerminouAnimacao)
            .field("allfiles", &AnimacoesSprite::allfiles)
            .field("guardaCaminho", &AnimacoesSprite::guardaCaminho);
    });

// Activities count from 0 but their folders from 1, while frames stay counted from 0: activity 0,
// frame 3 gives "Imagens/Numeros/1/1_3".
std::string AnimacoesSprite::caminhoQuadro(int indiceAtividade, int quadro) {
    const std::string a = std::to_string(indiceAtividade + 1);
    return "Imagens/Numeros/" + a + "/" + a + "_" + std::to_string(quadro);
}

void AnimacoesSprite::onEnable() {
    if (!Imagem) engine::Log::warning(engine::concat("AnimacoesSprite em \"", object().path(), "\": sem Imagem"));
    if (BuscaImagemAutomatica) {
        buscaImagem();
        return;
    }
    // One run at a time: a component enabled again must not add a second one.
    stopAllSequences();
    startSequence(TrocaImagem());
}

// Disabling the component stops the run too, not only deactivating its object; contador stays.
void AnimacoesSprite::onDisable() { stopAllSequences(); }

void AnimacoesSprite::buscaImagem() {
    const int atividade = AtividadeAtual::numero;
    // A negative NumImagens would become a huge size in the cast, so it counts as 0.
    SequenciaImg.assign(static_cast<std::size_t>(std::max(NumImagens, 0)), {});
    for (std::size_t i = 0; i < SequenciaImg.size(); ++i) {
        // A missing picture leaves its entry empty (Resources logs the miss).
        auto& quadro = SequenciaImg[i];
        quadro.path = caminhoQuadro(atividade, static_cast<int>(i));
        quadro.value = engine::Resources::load<engine::Texture>(quadro.path);
    }
    stopAllSequences();
    startSequence(TrocaImagem());
}

engine::Sequence AnimacoesSprite::TrocaImagem() {
    // An empty list only warns: the first tick goes straight to the wrap, mostra returns without
    // drawing, and TerminouAnimacao is still raised when Loop is off.
    if (SequenciaImg.empty())
        engine::Log::warning(engine::concat("AnimacoesSprite em \"", object().path(), "\": nenhum quadro"));
    while (true) {
        co_await engine::waitSeconds(TempoAnimacao);
        // contador can lie past the end, after a full pass or when buscaImagem built a shorter
        // list; the wrap below then resets it. With three frames and contador 0, the ticks show 0,
        // 1, 2, then 0 again, where a run without Loop ends.
        if (contador >= 0 && static_cast<std::size_t>(contador) < SequenciaImg.size()) {
            mostra(static_cast<std::size_t>(contador));
            ++contador;
            continue;
        }
        contador = 0;
        mostra(0);
        if (!Loop) {
            TerminouAnimacao.raise();
            co_return;
        }
    }
}

// An empty entry (a missing picture) keeps the frame on screen rather than a blank rectangle.
void AnimacoesSprite::mostra(std::size_t quadro) {
    if (quadro >= SequenciaImg.size() || !SequenciaImg[quadro]) return;
    if (auto* imagem = Imagem.get()) imagem->texture = SequenciaImg[quadro];
}

} // namespace meadow
