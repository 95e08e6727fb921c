/*
 * Runs one save as a timed sequence plus a capture callback. ClicaSalva starts Salva, which clears
 * the screen, requests a picture through pedeCaptura, waits, then brings the controls back
 * whatever became of the capture. The result arrives separately: a written file goes to the
 * thumbnail cache and to salvou, while a taken name sends pedeCaptura round again. salvando_ spans
 * the whole sequence and keeps two of them from overlapping.
 */
#include "painting/pinta.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/media/ScreenCaptures.h"
#include "engine/platform/DataFolder.h"
#include "gallery/CacheMiniaturas.h"
#include "painting/GameManager.h"
#include "shell/Configuracoes.h"
#include "shell/NomeComData.h"
#include "shell/Som.h"

namespace meadow {

static const engine::Registration<pinta> registration("pinta", [](engine::TypeBuilder<pinta>& t) {
    t.field("TiraParaSalvar", &pinta::TiraParaSalvar)
        .field("tocador", &pinta::tocador)
        .field("Logo", &pinta::Logo)
        .field("Salvo", &pinta::Salvo);
    t.op("ClicaSalva", &pinta::ClicaSalva);
});

namespace {
constexpr const char* kPrefixo = "Pintura_";
// A painting whose names keep being taken by someone else gives up after this many seconds on.
constexpr int kTentativasNome = 5;
}

std::string pinta::NomePintura(const engine::LocalDateTime& q) { return NomeComData::nome(kPrefixo, q); }

std::string pinta::NomeLivre(engine::LocalDateTime quando, const std::function<bool(const std::string&)>& existe) {
    return NomeComData::livre(kPrefixo, quando, existe);
}

void pinta::ClicaSalva() {
    // A second press while the controls are away would capture the first one's frame again.
    if (salvando_) return;
    startSequence(Salva());
}

engine::Sequence pinta::Salva() {
    // Stays true for kEspera + kMostraSalvo, 1.0 + 1.5 = 2.5 s; presses in that time are dropped.
    salvando_ = true;
    mostraTira(false);
    moveLogo(kLogoNaFoto);
    Som::audioSourceEstatico = tocador;
    // A mark left from an earlier save would otherwise show in the new picture.
    if (auto* salvo = Salvo.get()) salvo->setActive(false);
    pedeCaptura(engine::LocalClock::now(), kTentativasNome);
    // The picture needs the screen as arranged above, so the controls stay away for this second,
    // which also gives retries in later frames a cleared screen.
    co_await engine::waitSeconds(kEspera);
    moveLogo(kLogoFora);
    mostraTira(true);
    co_await engine::waitSeconds(kMostraSalvo);
    if (auto* salvo = Salvo.get()) salvo->setActive(false);
    salvando_ = false;
}

void pinta::pedeCaptura(engine::LocalDateTime quando, int tentativas) {
    const engine::DataFolder pasta(Configuracoes::CaminhoGaleria());
    const std::string nome = NomeLivre(quando, [&](const std::string& n) { return pasta.exists(n); });
    // The result may come after this screen is gone: the callback tests this reference before
    // touching the component, while the thumbnail is stored either way.
    engine::Ref<pinta> eu(this);
    engine::ScreenCaptures::requestNew(pasta.path() / nome, [eu, quando, tentativas](const engine::CaptureResult& r) {
        if (r.outcome == engine::CaptureOutcome::Written) {
            engine::Log::info(engine::concat("pinta: pintura salva em ", r.path.string()));
            // The gallery's thumbnail comes from these pixels, not from reading the file again.
            CacheMiniaturas::daGaleria().guardaSalva(r.path, r.picture);
            if (eu) eu->salvou();
            return;
        }
        // Someone took the name in the meantime: the next free second, in the next frame.
        if (r.outcome == engine::CaptureOutcome::NameTaken && tentativas > 1 && eu) {
            // Requests go out with 5, 4, 3, 2 and 1 tries left; a clash on the last falls through
            // to the error below. If the first search starts at 09:07:03, the fifth starts at
            // 09:07:07.
            eu->pedeCaptura(engine::LocalClock::plusSeconds(quando, 1), tentativas - 1);
            return;
        }
        engine::Log::error(engine::concat("pinta: a pintura não foi salva: ", r.error));
    });
}

void pinta::salvou() {
    if (auto* gm = world()->findObjectOfType<GameManager>()) gm->MarkSaved();
    Som::TocaSomResource(kSomFlash);
    if (auto* salvo = Salvo.get()) salvo->setActive(true);
}

void pinta::mostraTira(bool ativo) {
    for (const auto& parte : TiraParaSalvar)
        if (engine::SceneObject* o = parte.get()) o->setActive(ativo);
}

void pinta::moveLogo(float x) {
    engine::SceneObject* logo = Logo.get();
    engine::RectTransform* rect = logo ? logo->rect() : nullptr;
    if (!rect) {
        engine::Log::warning("pinta: Logo não encontrado");
        return;
    }
    // Only x changes, so the logo keeps whatever height the scene gave it.
    rect->setAnchoredPosition({x, rect->anchoredPosition().y});
}

} // namespace meadow
