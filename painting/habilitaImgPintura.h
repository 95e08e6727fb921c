#pragma once
// The painting screen's picture strip and music: only the pictures the pupil's lessons unlocked
// stay in the strip, and the screen owns the music loop ("Audios/Tema" on its own audio source,
// silent when the pupil switched the music off).
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "shell/DonoDaMusica.h"

namespace meadow {

class habilitaImgPintura : public DonoDaMusica {
public:
    std::vector<engine::ObjectRef> imgsDidaticos;    // entry i: unlocked by entry i of "atvCompletas"
    std::vector<engine::ObjectRef> imgsDidaticosRA;  // entry i: unlocked by entry i of "atvCompletasRA"

    void awake() override;
    void start() override;

    // Hides each picture whose record entry is not "S"; never shows one.
    void verificaImgsLiberadas();
    Tipo tipoDono() const override { return Tipo::Pintar; }
    void RepeteSom() override;
    void Recarrega();

    // Whether entry `indice` of a record is done ("S"); a short record leaves the rest undone.
    static bool liberada(const std::vector<std::string>& entradas, std::size_t indice);
};

} // namespace meadow
