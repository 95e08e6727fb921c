#pragma once
// Lesson activity 7 (host index 6): memory cards. Twelve cards, six pairs, are shown face up
// while a countdown runs from 10, then turned face down; the pupil turns two at a time. A pair
// stays face up and its word is spoken; a wrong pair is turned back after the error sound. After
// the sixth pair the activity plays its final sound and ends through the host.
//
// Each card's button is bound to RecebeGO with the card itself, then to CliqueBotao with the
// card's item number; the two cards of a pair share the number.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/media/AudioClip.h"
#include "engine/media/Texture.h"
#include "engine/ui/Text.h"

namespace meadow {

class Game7 : public engine::Component {
public:
    static constexpr int kCartas = 12;
    static constexpr int kPares = 6;
    static constexpr int kSegundos = 10;

    std::vector<engine::ObjectRef> Cartas;  // cards 0 … 11, each with an image and a button
    std::vector<engine::AssetRef<engine::AudioClip>> SomItem;  // the word of item k
    engine::AssetRef<engine::AudioClip> SomAcerto;
    engine::AssetRef<engine::AudioClip> SomErro;
    engine::AssetRef<engine::AudioClip> SomFinal;
    std::vector<engine::AssetRef<engine::Texture>> ImagemItem;  // the face of item k
    engine::AssetRef<engine::Texture> CostaCarta;               // the back of a card
    engine::Ref<engine::Text> Segundos;                         // the countdown

    // Starts the activity each time the object becomes active.
    void onEnable() override;

    // The card buttons: first the card, then its item number.
    void RecebeGO(engine::SceneObject* Go);
    void CliqueBotao(int IDBotao);
    void TestarAcerto();
    // Every card shows its back.
    void VirarCarta();

private:
    engine::ObjectRef GuardaCarta1;  // the cards turned in the current try
    engine::ObjectRef GuardaCarta2;
    int GuardaSegundos = kSegundos;
    int IDCarta1 = 0;
    int IDCarta2 = 0;
    int QtdeCliques = 0;
    int Acertos = 0;
    bool PodeClicar = false;

    engine::Sequence ContaTempo();
    engine::Sequence TocarSom(std::string ParametroAcerto);
    engine::Sequence TocarSomItem();
    engine::Sequence FimJogo();

    // The card's image shows the picture.
    static void mostra(engine::SceneObject* carta, const engine::AssetRef<engine::Texture>& figura);
    const engine::AssetRef<engine::Texture>& face(int id) const;
    static void botaoLigado(engine::SceneObject* carta, bool ligado);
};

} // namespace meadow
