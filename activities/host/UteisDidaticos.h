#pragma once
// The activity host of the scene "Didaticos": shows one of the ten activities of a lesson at a
// time, slides between them, records a finished activity and opens the reward panel. It is also
// the service the activities share: the last drop report, the activity on screen, the UI input
// switch and the prompt that the repeat-sound button replays.
#include <array>
#include <string>
#include <vector>

#include "animation/AtividadeAtual.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Texture.h"
#include "engine/ui/Text.h"

namespace meadow {

// One activity of the lesson, as the editor fills it in.
struct InfosMenuDidatico {
    int ID = 0;             // the activity index; record i has ID i
    bool BtnAudio = false;  // show the repeat-sound button
    bool BtnMenu = false;   // show the activity's own menu button
    bool BtnRA = false;     // show the two AR buttons
    engine::AssetRef<engine::Texture> Background;
    int JogoAtual = 0;  // index into the host's Prefabs
    engine::AssetRef<engine::Texture> ImgRecompensa;  // picture to paint unlocked by the activity
    engine::AssetRef<engine::Texture> ImgAlbum;       // album piece unlocked by the activity
    // Labels of the editor; nothing reads them.
    std::string NomeJogo;
    int JogoAnterior = 0;
    int JogoPosterior = 0;

    static void describe(engine::RecordBuilder<InfosMenuDidatico>& r);
};

class UteisDidaticos : public engine::Component {
public:
    // Set in the editor.
    std::vector<engine::ObjectRef> Prefabs;  // activity templates
    engine::ObjectRef CanvasBotoes;
    engine::ObjectRef CanvasPrincipal;
    engine::ObjectRef BtnMenuAtividade;
    engine::ObjectRef BtnAudio;
    engine::ObjectRef BtnRA;
    engine::ObjectRef BtnRAScore;
    engine::ObjectRef EvntSystem;  // inactive: no tap, drag or button press reaches the UI
    engine::ObjectRef CanvasLoad;  // carries the Loading component
    engine::ObjectRef CanvasRecompensa;
    engine::ObjectRef CanvasTitulo;
    engine::ObjectRef Recompensa;
    engine::ObjectRef Score;
    engine::ObjectRef BoxRecompensa;
    engine::Ref<engine::Text> TxtLesson;
    engine::ObjectRef CameraPrincipal;
    engine::ObjectRef NumAnimado;
    std::vector<InfosMenuDidatico> InfosMenu;

    // Run-time state: the activity objects in the three slots.
    engine::ObjectRef JogoAtual;
    engine::ObjectRef JogoAnterior;
    engine::ObjectRef JogoPosterior;
    // Slot x positions: on screen, parked right (next), parked left (previous).
    std::array<float, 3> posiJogosX{0.0f, 5000.0f, -5000.0f};

    // Shared across scenes. ColisorAndObjeto: [0] the target of the last drop, [1] the dropped
    // object; handles, since the objects go with their scene.
    static std::array<engine::ObjectRef, 2> ColisorAndObjeto;
    static int& GuardaNumJogoAtual;  // kept in animation (AtividadeAtual), which reads it too
    static int NumJogoMenu;
    static bool AtivaSetaAvancar;
    static bool AtivaSetaRetroceder;
    // The prompt of the current activity, written by the activities. Cleared when the host
    // goes, so no clip outlives the scene that played it.
    static engine::AssetRef<engine::AudioClip> AudioDidatico;

    static void Colidiu(engine::SceneObject* Colisor, engine::SceneObject* Objeto);
    void FimJogo();
    void FimJogoRA();
    engine::Sequence TocarSomDidatico();
    engine::Sequence MudaJogo(bool avanca);

    // From the press that asks for a slide until the new activity is in, help, close, AR and the
    // activity's menu do nothing, as the locked arrows: pressed mid-slide they would leave the
    // old activity frozen on screen.
    void iniciaDeslize() { deslizando_ = true; }
    bool emDeslize() const { return deslizando_; }

    // Bound to the scene's buttons.
    void BotaoRecompensa();
    void BotoesScore(bool avancar);
    void Ajuda();
    void FecharDidatico();
    void RA();
    void MenuAtividade();

    void start() override;
    void onDestroy() override;

private:
    void VerificaJogos(int id);
    void CarregaPrefabJogo(int IdObj, float posX);
    void carregaVariaveisPrefab(float posX, engine::SceneObject& Obj);
    void VerificarSetas();
    engine::Sequence Tempo();
    void verificaJogo();

    // InfosMenu[i], or nullptr with a log line when the scene data has no such record.
    const InfosMenuDidatico* registro(int i, const char* quem) const;
    void voltaAoMenu();
    bool ignoradoNoDeslize(const char* botao) const;

    bool deslizando_ = false;
};

} // namespace meadow
