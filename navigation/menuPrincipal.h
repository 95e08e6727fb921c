#pragma once
// The main menu: the hub the login panel reveals. Its four main buttons lead to the gallery or
// selfie chooser, the lesson activities, the colouring canvas and the score panel; its panels
// hold the settings (music, notifications, logout, rating), the gallery, the credits and the
// manual, and three marks choose the language. While it is open it owns the menu music.
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "shell/DonoDaMusica.h"

namespace meadow {

class menuPrincipal : public DonoDaMusica {
public:
    std::vector<engine::ObjectRef> BotoesMenu;  // 0 gallery/selfie, 1 activities, 2 colouring, 3 score
    engine::ObjectRef TelaLoading;              // carries Loading
    engine::ObjectRef TelaConfiguracoes;
    engine::ObjectRef TelaScoreGeral;
    engine::ObjectRef TelaEscolheGaleriaSelfie;
    engine::ObjectRef BoxSelfieMobile;
    engine::ObjectRef TelaGaleria;
    std::vector<engine::ObjectRef> checkScore;  // mark i: lesson index i
    engine::ObjectRef PrefabManualMobile;       // template
    engine::ObjectRef PrefabCreditos;           // template

    void start() override;

    Tipo tipoDono() const override { return Tipo::Menu; }
    void RepeteSom() override;

    void clickBtGaleriaSelfie();
    void ChamaMenuDidatico();
    void clickBtPintar();
    engine::Sequence clickBtScoreGeral();
    void fechaScoreGeral();
    void clickGaleriaSelfie(int idClick);
    void fechaTelaGaleriaSelfie();
    void clickFechaGaleria();
    void clickFechaImgMaiorGaleria();
    void CliqueAlbum();
    void CarregaCena(const std::string& strCena);
    void clickBtConfiguracoes();
    void fechaConfiguracoes();
    void clickDesligaMusica();
    void clickDesligaNotificacao();
    void reativaMusica();
    void clickBtLogOut();
    void clickAvaliarApp();
    void SairProjeto();
    void Manual(bool instancia);
    void Creditos(bool instancia);
    void MudaIdioma(int id);

    // Hides the marks of lessons not done, shows those whose AR activity is done.
    void AtualizaScore();

private:
    engine::Sequence escondeLoading();
    engine::Sequence escondeGaleria();
    // Once the menu has settled, the gallery's first page is decoded on an idle worker.
    engine::Sequence preparaGaleria();
    // The menu's own audio source follows the stored music value (1: off).
    void aplicaFonte(int valorMusica);

    engine::ObjectRef manual_;  // the manual instance, while open
};

} // namespace meadow
