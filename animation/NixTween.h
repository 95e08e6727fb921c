#pragma once
// Animates a scene object from its tween records whenever it is enabled, with a start sound on
// the scale sequence, ping-pong looping and a choice of UI (anchored) or local position.
// No other component calls it.
#include "animation/RegistrosTween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/media/AudioClip.h"

namespace meadow {

class NixTween : public engine::Component {
public:
    // The position record with its choice of what to move.
    struct Posicao : meadow::Posicao {
        bool eRect = false;  // true: the UI anchored position; false: the local position
        static void describe(engine::RecordBuilder<Posicao>& r);
    };

    engine::ObjectRef go;  // empty at enable time: the own object
    Escala escala;
    Posicao posicao;
    Rotacao rotacao;
    Alphapublic varAlpha;
    Fill preencherFill;
    engine::AssetRef<engine::AudioClip> SomQuandoInicia;  // played by the own object's audio source
    bool Loop = false;                                    // ping-pong: swap inicio and destino each leg

    // Starts the sequences of the active records afresh, from what the records hold now.
    //
    // Only enabling starts them, so a first activation starts each one once. Running the same
    // routine from start as well (a first activation calls both) would start every sequence twice,
    // and two looping copies would swap one record in turn. Enable always comes before start, so
    // start has nothing to add.
    void onEnable() override;
    // Stops the loops: a disabled tween component starts no further leg (one under way ends).
    void onDisable() override;

    engine::Sequence fun_escala();
    engine::Sequence fun_posicao();
    engine::Sequence fun_rotacao();
    engine::Sequence fun_alpha(bool ocultarObj);
    // Not started by the component; scene data may bind it to an event.
    engine::Sequence fun_fill();

    static engine::Rect RectTransformToScreenSpace(const engine::SceneObject& transform);

private:
    void tocaSomQuandoInicia();
};

} // namespace meadow
