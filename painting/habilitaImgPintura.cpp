/*
 * Prepares the painting screen for the current pupil. On awake it stops the sounds already
 * playing; on start it hides the locked pictures, sets the shared screen flags and applies the
 * pupil's music setting to its own audio source. Both picture lists go through the same helpers,
 * each with its own progress record.
 */
#include "painting/habilitaImgPintura.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/PreferenceStore.h"
#include "shell/NomesPlayerPrefs.h"
#include "shell/RegistroProgresso.h"
#include "shell/controleGeral.h"

namespace meadow {

static const engine::Registration<habilitaImgPintura> registration("habilitaImgPintura", [](engine::TypeBuilder<habilitaImgPintura>& t) {
    t.field("imgsDidaticos", &habilitaImgPintura::imgsDidaticos).field("imgsDidaticosRA", &habilitaImgPintura::imgsDidaticosRA);
    t.op("verificaImgsLiberadas", &habilitaImgPintura::verificaImgsLiberadas)
        .op("RepeteSom", &habilitaImgPintura::RepeteSom)
        .op("Recarrega", &habilitaImgPintura::Recarrega);
});

namespace {

// The key combines the record's base name with the player's name, so each pupil has separate
// progress.
std::vector<std::string> registro(const char* base) {
    auto& store = engine::PreferenceStore::current();
    return RegistroProgresso::entradas(store.getString(RegistroProgresso::chave(base, controleGeral::getNomeJogador())));
}

// Pictures and entries are paired by index, so reordering a list changes which lesson unlocks
// which picture. An empty slot is logged and skipped without shifting the rest.
void escondeTrancadas(const std::vector<engine::ObjectRef>& itens, const std::vector<std::string>& entradas) {
    for (std::size_t i = 0; i < itens.size(); ++i) {
        engine::SceneObject* item = itens[i].get();
        if (!item) {
            engine::Log::info(engine::concat("habilitaImgPintura: sem figura na entrada ", i));
            continue;
        }
        if (!habilitaImgPintura::liberada(entradas, i)) item->setActive(false);
    }
}

} // namespace

bool habilitaImgPintura::liberada(const std::vector<std::string>& entradas, std::size_t indice) {
    // With the entries S, N, S, indices 0 and 2 are unlocked; index 1 is not, nor is 3, which lies
    // past the end.
    return indice < entradas.size() && entradas[indice] == "S";
}

void habilitaImgPintura::awake() { controleGeral::pararSons(); }

void habilitaImgPintura::start() {
    verificaImgsLiberadas();
    controleGeral::Pintar = true;
    controleGeral::Menu = false;
    auto& store = engine::PreferenceStore::current();
    // The setting is stored per user name; 1 means music off, and any other value leaves the
    // source enabled.
    const int musica = store.getInt("ligaDesligaMusica" + store.getString(NomesPlayerPrefs::USUARIO));
    if (auto* fonte = object().getComponent<engine::AudioSource>())
        fonte->setEnabled(musica != 1);
    else
        engine::Log::warning(engine::concat("habilitaImgPintura: \"", object().path(), "\" não tem AudioSource"));
}

void habilitaImgPintura::verificaImgsLiberadas() {
    escondeTrancadas(imgsDidaticos, registro(RegistroProgresso::DIDATICOS));
    escondeTrancadas(imgsDidaticosRA, registro(RegistroProgresso::DIDATICOS_RA));
}

void habilitaImgPintura::RepeteSom() {
    engine::Ref<engine::AudioSource> fonte(object().getComponent<engine::AudioSource>());
    startSequence(controleGeral::TocarMusica("Audios/Tema", fonte));
}

void habilitaImgPintura::Recarrega() { engine::World::current().loadScene(engine::World::current().activeSceneName()); }

} // namespace meadow
