#pragma once
// Plays every picture of one resource folder on the object's raw image, in the folder's
// numeric name order ("f_2" before "f_10"), velocidade seconds a frame. Inicia, Pausa and Para
// are bound to controls; ExecutarNoFim is raised at the end of each pass. The frames are loaded
// again on every enabling.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Texture.h"
#include "engine/ui/RawImage.h"

namespace meadow {

class AnimaCanvas : public engine::Component {
public:
    std::string pastaNoResources;
    bool Loop = false;
    bool IniciaAutomaticamente = false;
    engine::Event ExecutarNoFim;
    bool tocaSom = false;
    float velocidade = 0.05f;
    engine::ObjectRef Carrega;  // loading indicator, hidden when playback starts; may be empty

    // Run-time.
    engine::Ref<engine::RawImage> Tocador;
    std::vector<engine::AssetRef<engine::Texture>> sprites;
    bool pausado = false;
    bool para = false;
    bool rodando = false;

    void onEnable() override;
    void onDisable() override;

    void Inicia();
    void Pausa(bool sim);
    void Para();
    // One pass over the frames; with Loop it hands over to the next pass.
    engine::Sequence IniciaAgora();

    // Name order with runs of digits compared by value.
    static bool ordemNumerica(const std::string& a, const std::string& b);

private:
    bool carregado_ = false;   // sprites has been loaded at least once
    bool aguardando_ = false;      // a pass is waiting for the frames …
    engine::SequenceId espera_ = 0;  // … and this is the pass Inicia started last
};

} // namespace meadow
