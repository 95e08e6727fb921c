#pragma once
// The illustrated manual: one page at a time, a picture of a screen of the app whose text boxes
// and arrows appear one after another, in the language chosen in the main menu or with the
// manual's own language marks. Previous and next page buttons stay blocked while a page is
// being revealed; the close button removes the whole manual.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Button.h"

namespace meadow {

// One text box of a page: its arrow, the box (its first text element shows the text) and the
// text in each language (0 Portuguese, 1 English, 2 Spanish).
struct CaixaTextoManual {
    engine::ObjectRef Seta;
    engine::ObjectRef CaixaTexto;
    std::vector<std::string> Texto;

    static void describe(engine::RecordBuilder<CaixaTextoManual>& r);
};

// One page: its picture (hidden until the page is shown) and its boxes, revealed in order.
struct InfosManual {
    engine::ObjectRef Print;
    std::vector<CaixaTextoManual> Box;

    static void describe(engine::RecordBuilder<InfosManual>& r);
};

class Manual : public engine::Component {
public:
    static constexpr int kIdiomas = 3;

    std::vector<InfosManual> ManualInfos;               // at least two pages
    std::vector<engine::Ref<engine::Button>> Botoes;    // [0] previous page, [1] next page

    // Run-time state.
    engine::ObjectRef canvas;  // the manual's root object
    int contPrint = 0;         // page on screen
    int contador = 0;          // box being revealed
    int idioma = 0;            // language shown

    void start() override;

    // 0 previous page, 1 next page, 2 or 3 close.
    void AcaoBotao(int id);
    // Shows the manual in language id; the main menu's choice stays as it was.
    void MudaIdioma(int id);

private:
    engine::Sequence revela();
    void botoesInterativos(bool anterior, bool proximo);
    void limpaPagina();
    void marcaIdioma(int i, bool escolhido);
    engine::SceneObject* marca(int i) const;
    const std::string& textoNoIdioma(const CaixaTextoManual& caixa) const;
};

} // namespace meadow
