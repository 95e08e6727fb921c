#pragma once
// The animated lesson title and instructions on the title canvas "CanvasTitulo": an instance of
// the activity's title template, stepped through its list of actions and made afresh, over and
// over, until the canvas is closed. The host's help screen; AR scenes and the manual use it with
// a fixed animation number.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace meadow {

// One step of a title animation, acting on the active object named NomeObjt.
struct InfoAnimacaoTitulos {
    std::string NomeObjt;
    bool Rotacao = false;           // local rotation = ValoresRotacao
    bool AnimaTween = false;        // slide the anchored position to PosiAnimacaoTween
    bool Ativado = false;           // tint the raw image with Cor
    bool AnimacaoAtivacao = false;  // deactivate and reactivate (restarts its enable-time animations)
    bool Desativado = false;        // raw image white with alpha 1/255: practically invisible
    bool DesativaGO = false;        // deactivate the object
    bool AnimacaoSprite = false;    // enable its AnimacoesSprite
    bool Texto = false;             // its text = StrTexto
    std::string StrTexto;
    engine::Vec3 ValoresRotacao{0, 0, 0};  // Euler degrees
    engine::Vec2 PosiAnimacaoTween{0, 0};
    engine::Color Cor = engine::colors::white;
    float TempoAnimacao = 0;  // slide seconds; with TempoEspera also the pause after the step
    float TempoEspera = 0;    // delay before the slide
    int EaseType = 0;         // ease code of the slide

    static void describe(engine::RecordBuilder<InfoAnimacaoTitulos>& r);
};

// One title animation: the template and its steps.
struct ObjetosAnimacaos {
    std::string NomeJogo;  // editor label
    engine::ObjectRef Jogo;
    std::vector<InfoAnimacaoTitulos> Animacaoes;

    static void describe(engine::RecordBuilder<ObjetosAnimacaos>& r);
};

class AnimacoesTitulo : public engine::Component {
public:
    std::vector<ObjetosAnimacaos> Infos;  // one per activity number
    bool RA = false;                      // AR scene: play animation NumRA
    int NumRA = 0;
    bool Manual = false;                  // the manual: play animation 0

    // Starts the animation each time the canvas is shown.
    void onEnable() override;

    // Close button.
    void Fechar();
    engine::Sequence ChamaAnimacao(int num);
    // Applies step `contador` of animation `numGame` to obj.
    void animacaoLista(engine::SceneObject& obj, int numGame, int contador);
    void zeraAnimacao();

private:
    engine::ObjectRef jogo;      // the running instance of the title template
    engine::ObjectRef guardaGO;  // the same, kept for clean-up
};

} // namespace meadow
