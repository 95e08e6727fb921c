#pragma once
// The app's general controller: static operations every screen shares — sound effects, the menu
// music loop and its owner flags, the settings toggles, the loading transition, logout, rating,
// quitting — and the progress operations. Timed sequences run on the component that starts them.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"

namespace meadow {

class controleGeral {
public:
    // Which screen owns the music loop, and the language chosen in the main menu.
    static bool Menu;
    static bool Pintar;
    static int Idioma;

    static engine::Sequence TocarSom(std::shared_ptr<engine::AudioClip> som, engine::Ref<engine::AudioSource> audiosource);
    static engine::Sequence TocarMusica(std::string caminho, engine::Ref<engine::AudioSource> audiosource);
    static void pararSons();
    static bool musicaAtivada();
    static void LigaDesligaMusica();
    static void LigaDesligaNotificacoes();
    static void AtualizaConfiguracoes();
    static engine::Sequence loadCenaGeral(std::string nomeCenaGeral, std::string tipoCenaGeral);
    static void deslogar();
    static void avaliarApp();
    static void facharAplicativo();

    // The logged-in pupil's user name (empty when nobody is logged in).
    static std::string getNomeJogador();
    // Marks the didactic activity of lesson number numAtv (counted from 1) as completed.
    static void completouDidatico(int numAtv);
    // Marks the AR activity of lesson index numAtv (counted from 0) as completed.
    static void completouDidaticoRA(int numAtv);
};

} // namespace meadow
