/*
 * Runs the rounds of the falling-pictures activity. Enabling it shuffles the prompt order and
 * ChamaRodada speaks the first prompt, while fixedUpdate keeps moving the listed pictures down. A
 * drop reaches TestaAcerto, which takes the target from the shared slot ColisorAndObjeto[0], so
 * that slot must be filled before the call. A right drop settles the picture in its home and, once
 * the chime has had its time, TocarSomAcertoErro advances Rodada and calls either the next prompt
 * or the host's end of game. A wrong drop leaves Rodada as it is.
 */
#include "activities/games/Game2.h"

#include <algorithm>

#include "activities/games/ApoioAtividade.h"
#include "activities/host/ArrastarSoltar.h"
#include "activities/host/Randomizar.h"
#include "activities/host/UteisDidaticos.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "shell/ObjetoDaCena.h"
#include "shell/TocaUmaVez.h"

namespace meadow {

static const engine::Registration<Game2> registration("Game2", [](engine::TypeBuilder<Game2>& t) {
    t.field("Exercicios", &Game2::Exercicios)
        .field("PosicaoRespaw", &Game2::PosicaoRespaw)
        .field("Audios", &Game2::Audios)
        .field("SomAcerto", &Game2::SomAcerto)
        .field("SomErro", &Game2::SomErro)
        .field("SomFinal", &Game2::SomFinal)
        .field("PodeDescer", &Game2::PodeDescer);
    t.op("TestaAcerto", &Game2::TestaAcerto)
        .op("DesligaGravidade", &Game2::DesligaGravidade)
        .op("LigaGravidade", &Game2::LigaGravidade);
});

void Game2::onEnable() {
    Randomizar::randomizaNumero(SortRodada);
    Randomizar::randomizaList(Exercicios);
    PodeDescer = true;
    startSequence(ChamaRodada());
}

void Game2::fixedUpdate() {
    // The flag halts the whole list, not just the picture in the pupil's hand.
    if (!PodeDescer) return;
    for (const auto& ref : Exercicios) {
        auto* figura = ref.get();
        if (!figura) continue;
        engine::Vec3 p = figura->position();
        // The step is not scaled by elapsed time, so speed follows the physics rate: 50 steps
        // lower a picture by 100 units.
        p.y -= kQuedaPorPasso;
        figura->setPosition(p);
    }
}

void Game2::TestaAcerto(engine::SceneObject* Go) {
    engine::SceneObject* alvo = UteisDidaticos::ColisorAndObjeto[0].get();
    if (!Go || !alvo) {
        engine::Log::error("Game2.TestaAcerto: sem figura ou sem alvo em ColisorAndObjeto");
        return;
    }
    // Out at the bottom: back to the top in the same column, no judgement.
    if (alvo->name() == "colisorBaixo") {
        if (!ObjetoDaCena::existe(PosicaoRespaw, "Game2", "PosicaoRespaw")) return;
        engine::Vec3 p = Go->position();
        p.y = PosicaoRespaw->position().y;
        Go->setPosition(p);
        return;
    }
    // After the eighth right answer the pictures still fall and may still leave a target.
    if (Rodada >= kRodadas) {
        engine::Log::info(engine::concat("Game2.TestaAcerto: atividade já terminada, ", Go->name(), " ignorado"));
        return;
    }
    const std::string& nome = Go->name();
    const std::string& nomeAlvo = alvo->name();
    const auto digito = ApoioAtividade::digitoFinal(nome);
    // Example: with prompt digit 4 in force, "vaca1_4" passes here through its last character, and
    // its third character from the end, '1', then asks for a target whose name ends in '1'. On a
    // target ending in '2' the drop is an error.
    const bool promptCerto = digito && *digito == SortRodada[static_cast<std::size_t>(Rodada)];
    // The length test comes first because size() - 3 is unsigned and would wrap round on a shorter
    // name.
    const bool alvoCerto = nome.size() >= 3 && !nomeAlvo.empty() && nome[nome.size() - 3] == nomeAlvo.back();
    if (promptCerto && alvoCerto) {
        engine::Log::info("acerto");
        startSequence(TocarSomAcertoErro(true));
        Go->setParent(alvo, true);
        // Needs the new parent already set: the position it gives is relative to the home.
        entraNaCasa(*Go, *alvo);
        // Off the list, the picture is no longer pulled down by fixedUpdate and stays in its home.
        std::erase_if(Exercicios, [Go](const engine::ObjectRef& r) { return r.get() == Go; });
        if (auto* arrasto = Go->getComponent<ArrastarSoltar>()) arrasto->setEnabled(false);
        if (auto* corpo = Go->getComponent<engine::Rigidbody2D>()) corpo->constraints = engine::RigidbodyConstraints2D::FreezeAll;
    } else {
        engine::Log::info("erro");
        startSequence(TocarSomAcertoErro(false));
    }
}

// The animal sits in its home, smaller, beside the one already there, so the home shows who
// lives in it; left where it was dropped it would hang in mid-air.
void Game2::entraNaCasa(engine::SceneObject& figura, engine::SceneObject& casa) {
    auto* r = figura.rect();
    const auto* rc = casa.rect();
    // Without both rectangles the picture keeps its present layout, though it is already a child
    // of the home.
    if (!r || !rc) return;
    int jaNaCasa = 0;
    // The picture is itself a child by now, so it is left out; children without a drag component
    // are not counted as residents.
    for (const auto& filho : casa.children())
        if (filho.get() != &figura && filho->getComponent<ArrastarSoltar>()) ++jaNaCasa;
    const engine::Vec2 tamanhoCasa = rc->size();
    const engine::Vec2 tamanho = r->size();
    // Fits the picture into 40% of the home's width and 45% of its height, without ever enlarging
    // it. A 200x200 picture in a 300x300 home gives min(1, 0.6, 0.675) = 0.6. A zero size skips
    // the division and keeps scale 1.
    const float escala = tamanho.x > 0 && tamanho.y > 0
                             ? std::min({1.0f, 0.4f * tamanhoCasa.x / tamanho.x, 0.45f * tamanhoCasa.y / tamanho.y})
                             : 1.0f;
    // Residents alternate: the first goes left, the second right, a third left again. In a home
    // 300 wide that is 75 units either side of the centre.
    const float lado = jaNaCasa % 2 == 0 ? -0.25f : 0.25f;
    figura.setLocalScale({escala, escala, 1});
    figura.setLocalRotation(engine::Quat(1, 0, 0, 0));
    // Anchors and pivot are centred before the position is set, so that the offset below is
    // measured from centre to centre.
    r->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r->setPivot({0.5f, 0.5f});
    r->setAnchoredPosition({lado * tamanhoCasa.x, -0.2f * tamanhoCasa.y});
}

engine::Sequence Game2::TocarSom(engine::AssetRef<engine::AudioClip> clip) {
    ApoioAtividade::entrada(false, "Game2");
    ApoioAtividade::defineAudioDidatico(clip);
    const float duracao = tocaUmaVez(*this, clip, "Game2.TocarSom", "clip");
    co_await engine::waitSeconds(duracao);
    ApoioAtividade::entrada(true, "Game2");
}

engine::Sequence Game2::TocarSomAcertoErro(bool SomDeAcerto) {
    ApoioAtividade::entrada(false, "Game2");
    if (SomDeAcerto) {
        tocaUmaVez(*this, SomAcerto, "Game2", "SomAcerto");
        co_await engine::waitSeconds(1.8f);
        // Raised only after the wait, so SortRodada[Rodada] still names the answered prompt while
        // the chime plays.
        ++Rodada;
        if (Rodada >= kRodadas) {
            // The final sound plays over the reward panel; the pictures go on falling.
            tocaUmaVez(*this, SomFinal, "Game2", "SomFinal");
            if (auto* host = ApoioAtividade::anfitriao("Game2")) host->FimJogo();
        } else {
            // Input stays off until the next prompt has been heard.
            startSequence(ChamaRodada());
        }
    } else {
        // The prompt stays in force; the repeat-sound button replays it.
        tocaUmaVez(*this, SomErro, "Game2", "SomErro");
        co_await engine::waitSeconds(ApoioAtividade::duracao(SomErro));
        ApoioAtividade::entrada(true, "Game2");
    }
}

engine::Sequence Game2::ChamaRodada() {
    co_await engine::waitSeconds(0.5f);
    // SortRodada has no entry at kRodadas, so this check must stay ahead of the lookup below.
    if (Rodada >= kRodadas) co_return;
    co_await TocarSom(ApoioAtividade::audioDoPrompt(Audios, SortRodada[static_cast<std::size_t>(Rodada)], "Game2"));
}

} // namespace meadow
