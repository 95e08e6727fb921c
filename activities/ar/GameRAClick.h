#pragma once
// The AR tap-to-answer activity: each round's prompt names one object on the book page and the
// pupil taps it (InteracaoObjt passes the tap on). A right tap shows the effect on the object,
// plays the success sound and starts what the round names (animator, legacy animation, sound,
// tween); after Tempo seconds the round is undone and the next prompt plays. A wrong tap plays
// the error sound, then the prompt again. After the last round the reward canvas shows.
//
// One verdict per round: taps are free only once a prompt has been heard and no verdict is
// running, the first prompt included. With no camera input the scene gives way to its "_SemRA"
// twin (MsgErroCamera, called by the AR camera controller through the hook installed at start),
// which goes on from the round the pupil was at.
#include <string>
#include <vector>

#include "activities/ar/CenaSemCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/media/AudioClip.h"
#include "engine/tween/Animator.h"
#include "engine/tween/LegacyAnimation.h"

namespace meadow {

// One round, as the editor fills it in.
struct ListaRA {
    std::string StrObj;                         // name of the object that answers
    engine::ObjectRef Obj;                      // shown on a right tap; its tapped object goes back after
    engine::AssetRef<engine::AudioClip> Audio;  // the spoken prompt
    bool Animator = false;                      // enable the tapped object's animator
    engine::Ref<engine::Animator> ObjAnim;      // a further animator: "Action" raised, then lowered
    std::string StrAnimacao;                    // bool parameter (and state) of the tapped object's animator
    bool NaoVoltarIdle = false;                 // hold the last pose of StrAnimacao at the end
    bool AudioObj = false;                      // enable the tapped object's audio source
    bool AtivarScript = false;                  // enable the NixTween of the object named StrObj
    bool Animation = false;                     // enable the tapped object's legacy animation
    engine::Ref<engine::LegacyAnimation> ObjAnimation;  // kept; nothing reads it

    static void describe(engine::RecordBuilder<ListaRA>& r);
};

class GameRAClick : public engine::Component {
public:
    int NumDidatico = 0;    // the 2D activity this one belongs to
    int NumDidaticoRA = 0;  // its entry in the AR progress record
    static bool LiberaClique;
    engine::ObjectRef CanvasRecompensa;
    engine::ObjectRef CanvasLoading;
    engine::AssetRef<engine::AudioClip> SomErro;
    engine::AssetRef<engine::AudioClip> SomAcerto;
    float Tempo = 2;
    engine::ObjectRef CanvasTitulo;
    engine::ObjectRef Efeito;
    std::vector<ListaRA> Lista;

    void start() override;
    void onDestroy() override;

    void VerificaAcerto(engine::SceneObject* obj);
    void Fechar();
    void Ajuda();
    void RepeteSom();
    // The AR camera controller's call when the camera gives nothing.
    static void MsgErroCamera();

    engine::Sequence tocarAudio(engine::AssetRef<engine::AudioClip> audio);
    engine::Sequence repeteSom(engine::AssetRef<engine::AudioClip> audio);
    engine::Sequence tocarSomErro();
    engine::Sequence tempoProxRodada();

    // Lista[sortRodada[rodada]], or nullptr when no round is in play (before start, after the last).
    const ListaRA* rodadaEmJogo() const;
    int rodadaAtual() const { return rodada; }
    bool julgando() const { return julgando_; }

private:
    std::vector<int> sortRodada;
    int rodada = -1;
    engine::Vec3 posInicial{0};
    engine::ObjectRef guardaObj;

    bool julgando_ = false;  // a verdict of this round is under way
    bool saindo_ = false;    // giving way to the twin: nothing more is played here

    // Goes on where the camera scene gave way: its order, its round, what its answers left.
    void retomaDe(const CenaSemCamera::Andamento& andamento);
    // The first prompt waits for the camera's first picture (in a twin, for nothing).
    engine::Sequence primeiraRodada(engine::AssetRef<engine::AudioClip> audio);

    float toca(const engine::AssetRef<engine::AudioClip>& som, const char* campo);
    // The end of a prompt frees taps, unless a verdict is still running.
    void liberaSeLivre();
    void comecaRodada(const ListaRA& r, engine::SceneObject& obj);
    void desfazRodada(const ListaRA& r, engine::SceneObject& obj);
};

} // namespace meadow
