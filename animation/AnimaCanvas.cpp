#include "animation/AnimaCanvas.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/Resources.h"

namespace meadow {

static const engine::Registration<AnimaCanvas> registration("AnimaCanvas", [](engine::TypeBuilder<AnimaCanvas>& t) {
    t.field("pastaNoResources", &AnimaCanvas::pastaNoResources)
        .field("Loop", &AnimaCanvas::Loop)
        .field("IniciaAutomaticamente", &AnimaCanvas::IniciaAutomaticamente)
        .field("ExecutarNoFim", &AnimaCanvas::ExecutarNoFim)
        .field("tocaSom", &AnimaCanvas::tocaSom)
        .field("velocidade", &AnimaCanvas::velocidade)
        .field("Carrega", &AnimaCanvas::Carrega);
    t.op("Inicia", &AnimaCanvas::Inicia).op("Pausa", &AnimaCanvas::Pausa).op("Para", &AnimaCanvas::Para);
});

namespace {

bool digito(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

} // namespace

bool AnimaCanvas::ordemNumerica(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (digito(a[i]) && digito(b[j])) {
            const std::size_t fimA = std::find_if_not(a.begin() + i, a.end(), digito) - a.begin();
            const std::size_t fimB = std::find_if_not(b.begin() + j, b.end(), digito) - b.begin();
            // Compare the values: skip leading zeros, then the longer run is the larger number.
            std::size_t zA = i, zB = j;
            while (zA + 1 < fimA && a[zA] == '0') ++zA;
            while (zB + 1 < fimB && b[zB] == '0') ++zB;
            const std::string_view numA(a.data() + zA, fimA - zA), numB(b.data() + zB, fimB - zB);
            if (numA.size() != numB.size()) return numA.size() < numB.size();
            if (numA != numB) return numA < numB;
            i = fimA;
            j = fimB;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j];
        ++i;
        ++j;
    }
    if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
    return a < b;  // equal values ("01" and "1"): byte order keeps the order strict
}

void AnimaCanvas::onEnable() {
    Tocador = object().getComponent<engine::RawImage>();
    if (!Tocador) engine::Log::warning(engine::concat("AnimaCanvas em \"", object().path(), "\": sem RawImage"));
    rodando = false;
    sprites.clear();
    for (auto& textura : engine::Resources::loadAll<engine::Texture>(pastaNoResources)) {
        engine::AssetRef<engine::Texture> quadro(textura);
        quadro.path = textura->resourcePath();
        sprites.push_back(std::move(quadro));
    }
    // The resource store lists names byte by byte ("f_10" before "f_2"); play in numeric order.
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const auto& a, const auto& b) { return ordemNumerica(a->name(), b->name()); });
    carregado_ = true;
    if (IniciaAutomaticamente) Inicia();
}

// Disabling the component ends its pass as deactivating the object does, so enabling it again
// cannot leave two passes running.
void AnimaCanvas::onDisable() { stopAllSequences(); }

void AnimaCanvas::Inicia() {
    // A pass still waiting for its frames counts as running, or two would start together.
    if (rodando || (aguardando_ && engine::World::current().sequences().isRunning(espera_))) return;
    pausado = false;
    para = false;
    espera_ = startSequence(IniciaAgora());
    if (espera_ == 0) return;  // inactive object: logged, no sound either
    if (!tocaSom) return;
    if (auto* som = object().getComponent<engine::AudioSource>())
        som->play();
    else
        engine::Log::warning(engine::concat("AnimaCanvas em \"", object().path(), "\": tocaSom sem AudioSource"));
}

void AnimaCanvas::Pausa(bool sim) { pausado = sim; }

void AnimaCanvas::Para() { para = true; }

engine::Sequence AnimaCanvas::IniciaAgora() {
    aguardando_ = true;
    while (!carregado_) {
        co_await engine::waitSeconds(1.0f);
        engine::Log::info("null");
    }
    aguardando_ = false;
    rodando = true;
    if (auto* carrega = Carrega.get()) carrega->setActive(false);
    for (std::size_t i = 0; i < sprites.size();) {
        if (para) break;
        if (!pausado) {
            if (auto* tocador = Tocador.get(); tocador && sprites[i]) tocador->texture = sprites[i];
            ++i;
        }
        co_await engine::waitSeconds(velocidade);
    }
    const bool outraPassada = Loop && !para;
    if (!outraPassada) {
        rodando = false;
        engine::Resources::releaseUnused();  // the pictures of this run, once nothing shows them
    } else if (!sprites.empty()) {
        startSequence(IniciaAgora());
    }
    engine::Log::info("Fim animação.");
    ExecutarNoFim.raise();
    // An empty folder ends each pass at once; looping, the next pass waits one frame time so the
    // passes do not follow each other without end within one frame.
    if (outraPassada && sprites.empty()) {
        co_await engine::waitSeconds(velocidade);
        startSequence(IniciaAgora());
    }
}

} // namespace meadow
