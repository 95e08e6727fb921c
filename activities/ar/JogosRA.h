#pragma once
// The AR drag-and-place activity, one per scene: a spoken prompt names one animal per round, the
// pupil drags it into the drop area on the book page (DragDrop3D), a right answer snaps and
// animates it, a wrong one plays the error sound. Rounds come in a shuffled order; after the
// last the reward canvas shows and dragging stays off.
//
// Without camera input the AR camera controller calls MsgErroCamera (the hook this component
// installs while it lives): the music stops and the scene's "_SemRA" twin loads instead, and
// goes on from the round the pupil was at.
#include <string>
#include <vector>

#include "activities/ar/CenaSemCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/media/AudioClip.h"

namespace meadow {

// One round.
struct InfoRA {
    std::string NomeObjeto;                       // the draggable that answers the round
    engine::AssetRef<engine::AudioClip> Audio;    // its spoken prompt
    engine::ObjectRef ColisorCerto;               // kept for the editor; nothing reads it
    engine::ObjectRef Objeto;                     // shown while the page is recognised
    bool Animator = false;                        // right answer: the placed object's animator
    bool Animation = false;                       // else its legacy animation

    static void describe(engine::RecordBuilder<InfoRA>& r);
};

class JogosRA : public engine::Component {
public:
    int NumJogo = 0;          // the AR progress entry the reward records (lesson index)
    int NumJogoDidatico = 0;  // the host's activity when the pupil leaves
    std::vector<InfoRA> Lista;
    bool PodeArrastar = false;
    engine::ObjectRef TelaLoad;  // carries the Loading component
    engine::ObjectRef CanvasTitulo;
    engine::ObjectRef CanvasRecompensa;
    engine::ObjectRef Efeito;
    engine::ObjectRef ColisorPadrao;  // the drop area, shown while a drag is under way
    bool AnimacaoAnimator = false;
    bool AnimacaoAnimation = false;

    void start() override;
    void onDestroy() override;

    bool VerificaAcerto(const std::string& nomeObj, const std::string& nomeColisor);
    void ProxRodada();
    void tocarAudio();
    void ajuda();
    void voltar();
    engine::Sequence AtivaColisores(bool ativa);
    void AtivaObj(bool ativa);
    engine::Sequence TempoAudio();
    engine::Sequence TocarSom(engine::AssetRef<engine::AudioClip> audio);

    // The no-camera fallback the AR camera controller calls.
    static void MsgErroCamera();

    // Dragging may come back on (end of a prompt, of an error pause): not once the activity is
    // over or the pupil is leaving.
    void liberaArrasto();
    bool terminou() const;
    // A right answer is being placed: until the next round nothing turns dragging back on.
    void colocando(bool sim) { colocando_ = sim; }
    // The success effect goes where the right animal was placed (its children hold it above).
    void mostraEfeitoEm(const engine::SceneObject& obj);
    // The current round's record; nullptr past the last round or with an empty list.
    const InfoRA* rodadaAtual() const;
    int rodada() const { return rodada_; }
    const std::vector<int>& sortRodada() const { return sortRodada_; }

private:
    // Goes on where the camera scene gave way: its order, its round, its placed animals.
    void retomaDe(const CenaSemCamera::Andamento& andamento);
    void ligaBotao(engine::SceneObject* botao, const char* nome, void (JogosRA::*acao)());

    int rodada_ = 0;
    std::vector<int> sortRodada_;
    engine::AssetRef<engine::AudioClip> audioAcerto;
    engine::AssetRef<engine::AudioClip> audioErro;
    engine::ObjectRef btnFechar, btnSom, btnAjuda, btnFecharAjuda;
    bool bloqueiaClique = false;
    bool saindo_ = false;
    bool colocando_ = false;  // the pupil left (close, or no camera): nothing turns dragging back on
};

} // namespace meadow
