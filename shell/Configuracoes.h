#pragma once
// Settings of the whole run: the brand, the school web service, the book title, the gallery folder
// and the notification setting. Initialised on first use; the deployment's hosts come from settings.
#include <string>

#include "engine/core/Event.h"

namespace meadow {

class Configuracoes {
public:
    static bool Brelo;
    static std::string urlServidor;
    static const std::string NOME_LIVRO;
    // The folder of the saved pictures: the app's data folder, read on first use (after the
    // command line has chosen it).
    static std::string& CaminhoGaleria();
    static bool NOT_ATIVO;
    // Start-up marker and event (see Estaticos): nothing sets or raises them.
    static int Carregou;
    static engine::Signal<> ContinuaStart;

    // Chooses the web service of the build's brand.
    static void CarregaConfig();
    // Empty when the settings name a school host for the brand; otherwise a plain line saying
    // that none is set (no host, or a placeholder under ".example"/".invalid") and how to set one.
    static std::string SemEscola();
    // Reads the notification setting.
    static void CarregaConf();
    // Inverts the notification setting, stores it (1 on, 0 off) and returns it.
    static bool ATIVA_NOT();
};

} // namespace meadow
