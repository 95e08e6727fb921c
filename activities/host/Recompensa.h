#pragma once
// The reward panel that opens when an activity ends: shows the picture to paint and the album
// piece the activity unlocked, switches from the reward box to the score box, and offers play
// again, next activity and back — in the activity host and in the AR scenes, where it also
// records the AR completion.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Texture.h"
#include "engine/ui/RawImage.h"

namespace meadow {

class Loading;

class Recompensa : public engine::Component {
public:
    engine::ObjectRef BoxScore;       // play again / next / back
    engine::ObjectRef BoxRecompensa;  // the unlocked pictures
    engine::ObjectRef TelaLoad;       // carries the Loading component
    engine::AssetRef<engine::Texture> ImgPintar;  // AR scenes only
    engine::AssetRef<engine::Texture> ImgAlbum;   // AR scenes only
    engine::Ref<engine::RawImage> ObjImgPintar;
    engine::Ref<engine::RawImage> ObjImgAlbum;
    bool RA = false;

    // Shows the unlocked pictures; in an AR scene also records the AR activity as completed.
    void start() override;

    void AtivaScore();
    // true: back to the activity menu; false: play again.
    void Voltar(bool voltar);
    void ProximoJogo(bool avanca);
    // AR scenes: back to the 2D activity the AR activity belongs to.
    void voltarRA();
    engine::Sequence MudaJogo(bool avancar);

private:
    // The Loading of TelaLoad, or nullptr with a log line.
    Loading* telaLoad(const char* quem) const;
};

} // namespace meadow
