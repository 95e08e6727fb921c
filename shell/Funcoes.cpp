#include "shell/Funcoes.h"

#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebClient.h"

namespace meadow {

engine::Sequence Funcoes::TemNet() {
    // The probe sites are the deployment's (settings "probeSites").
    for (const std::string& site : engine::Settings::list("probeSites")) {
        auto request = engine::WebClient::current().get(site);
        co_await request;
        if (request->error() == engine::WebError::None) co_return;
    }
    engine::Scenes::load("ERRO");
}

} // namespace meadow
