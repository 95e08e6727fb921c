/*
 * Reveals one manual page at a time and lets its buttons change page, switch language or remove
 * the whole tree. The revela sequence shows page contPrint box by box, counting with contador, and
 * opens the page buttons at its end. AcaoBotao blocks those buttons, clears the page, moves
 * contPrint and starts revela again, while MudaIdioma rewrites the texts in place. The three
 * counters contPrint, contador and idioma are shared by these methods, so each must be set before
 * the call that reads it.
 */
#include "navigation/Manual.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "shell/ObjetoDaCena.h"
#include "shell/controleGeral.h"

namespace meadow {

void CaixaTextoManual::describe(engine::RecordBuilder<CaixaTextoManual>& r) {
    r.field("Seta", &CaixaTextoManual::Seta).field("CaixaTexto", &CaixaTextoManual::CaixaTexto).field("Texto", &CaixaTextoManual::Texto);
}

void InfosManual::describe(engine::RecordBuilder<InfosManual>& r) {
    r.field("Print", &InfosManual::Print).field("Box", &InfosManual::Box);
}

static const engine::Registration<Manual> registration("Manual", [](engine::TypeBuilder<Manual>& t) {
    t.field("ManualInfos", &Manual::ManualInfos).field("Botoes", &Manual::Botoes);
    t.op("AcaoBotao", &Manual::AcaoBotao).op("MudaIdioma", &Manual::MudaIdioma);
});

namespace {

constexpr const char* kNomeInstancia = "ManualMobile(Clone)";

void mostra(const engine::ObjectRef& objeto, bool ativo) {
    if (auto* o = objeto.get()) o->setActive(ativo);
}

engine::Text* textoDa(const CaixaTextoManual& caixa) {
    auto* objeto = caixa.CaixaTexto.get();
    return objeto ? objeto->getComponentInChildren<engine::Text>(true) : nullptr;
}

// Depth-first, active objects only, like the engine's own find-by-name.
engine::SceneObject* procura(engine::SceneObject& raiz, const std::string& nome) {
    // An inactive node ends the search for its whole subtree, so a mark under a hidden parent is
    // not found here.
    if (!raiz.activeInHierarchy()) return nullptr;
    if (raiz.name() == nome) return &raiz;
    for (auto& filho : raiz.children())
        if (auto* achado = procura(*filho, nome)) return achado;
    return nullptr;
}

bool idiomaValido(int id) { return id >= 0 && id < Manual::kIdiomas; }

} // namespace

void Manual::start() {
    // The root of the manual's own tree is the instance the main menu created; looking it up by
    // name among all scenes could pick another manual's root.
    engine::SceneObject* raiz = &object();
    while (raiz->parent()) raiz = raiz->parent();
    if (raiz->name() != kNomeInstancia)
        engine::Log::warning(engine::concat("Manual: a raiz \"", raiz->name(), "\" não é \"", kNomeInstancia, "\""));
    // Set before marcaIdioma runs, because marca searches this tree first; with canvas empty it
    // would go straight to the search by name in all scenes.
    canvas = engine::ObjectRef(raiz);

    idioma = controleGeral::Idioma;
    // The shared value is checked because it is also an index into each box's texts: 3, for
    // example, is logged and becomes 0.
    if (!idiomaValido(idioma)) {
        engine::Log::error(engine::concat("Manual: o idioma ", idioma, " não existe; fica o idioma 0"));
        idioma = 0;
    }
    marcaIdioma(idioma, true);
    contPrint = 0;
    contador = 0;
    if (ManualInfos.empty()) engine::Log::error("Manual: não há páginas");
    startSequence(revela());
    // Blocking after the start is in time, because revela waits at least 0.2 s before it enables a
    // button. With no pages revela ends at once and both buttons stay blocked.
    botoesInterativos(false, false);
}

engine::Sequence Manual::revela() {
    // Each turn reveals one box and takes about 0.6 s (0.2 + 0.4). With three boxes contador goes
    // 0, 1, 2, and the buttons open after about 1.8 s.
    for (;;) {
        if (contPrint < 0 || contPrint >= static_cast<int>(ManualInfos.size())) co_return;
        // This reference is held across the waits, so ManualInfos must not be resized while a
        // reveal is running.
        const InfosManual& pagina = ManualInfos[static_cast<std::size_t>(contPrint)];
        mostra(pagina.Print, true);
        co_await engine::waitSeconds(0.2f);
        const int caixas = static_cast<int>(pagina.Box.size());
        // A page with no boxes skips this step, and its buttons open after the first 0.2 s.
        if (contador < caixas) {
            const CaixaTextoManual& caixa = pagina.Box[static_cast<std::size_t>(contador)];
            mostra(caixa.Seta, true);
            mostra(caixa.CaixaTexto, true);
            // The text is chosen at the moment the box appears, so a language changed in the
            // middle of a reveal applies to the boxes still to come.
            if (auto* texto = textoDa(caixa)) texto->setText(textoNoIdioma(caixa));
            co_await engine::waitSeconds(0.4f);
        }
        if (contador < caixas - 1) {
            ++contador;
            continue;
        }
        const int ultima = static_cast<int>(ManualInfos.size()) - 1;
        // With three pages, page 0 opens only next, page 1 opens both and page 2 opens only
        // previous.
        botoesInterativos(contPrint > 0, contPrint < ultima);
        co_return;
    }
}

void Manual::botoesInterativos(bool anterior, bool proximo) {
    const bool estados[] = {anterior, proximo};
    for (std::size_t i = 0; i < std::size(estados); ++i) {
        // A list that is too short yields an empty reference, which then goes through the same
        // check as an unassigned entry.
        const engine::Ref<engine::Button> botao = i < Botoes.size() ? Botoes[i] : engine::Ref<engine::Button>();
        if (ObjetoDaCena::existe(botao, "Manual", engine::concat("Botoes[", i, "]"))) botao->setInteractable(estados[i]);
    }
}

// Clears the page that contPrint names, so it must run before contPrint changes. It goes through
// all the boxes, whatever contador says.
void Manual::limpaPagina() {
    if (contPrint < 0 || contPrint >= static_cast<int>(ManualInfos.size())) return;
    const InfosManual& pagina = ManualInfos[static_cast<std::size_t>(contPrint)];
    mostra(pagina.Print, false);
    for (const auto& caixa : pagina.Box) {
        mostra(caixa.Seta, false);
        mostra(caixa.CaixaTexto, false);
        if (auto* texto = textoDa(caixa)) texto->setText("");
    }
}

// The page is blocked and cleared before the action is known, so each branch has to end by
// restarting revela or by destroying the manual.
void Manual::AcaoBotao(int id) {
    botoesInterativos(false, false);
    limpaPagina();
    const int paginas = static_cast<int>(ManualInfos.size());
    switch (id) {
    case 0:
    case 1: {
        const int nova = contPrint + (id == 0 ? -1 : 1);
        // The buttons are blocked at the ends, so only a wrongly bound button gets here; stay on
        // the page instead of leaving the manual empty.
        if (nova < 0 || nova >= paginas) engine::Log::error(engine::concat("Manual: não há a página ", nova, "; fica na página ", contPrint));
        else contPrint = nova;
        // Left at 2 by a page of three boxes, contador would make the next such page show only its
        // third box.
        contador = 0;
        startSequence(revela());
        break;
    }
    case 2:
    case 3:
        // Closing can come in the middle of a reveal, so the sequence is stopped before its
        // objects are destroyed.
        stopAllSequences();
        contador = 0;
        if (auto* raiz = canvas.get()) engine::destroy(*raiz);
        break;
    default:
        // The page was cleared above: show it again rather than leave the buttons blocked.
        engine::Log::error(engine::concat("Manual: a ação de botão ", id, " não existe"));
        contador = 0;
        startSequence(revela());
        break;
    }
}

void Manual::MudaIdioma(int id) {
    if (!idiomaValido(id)) {
        engine::Log::error(engine::concat("Manual: o idioma ", id, " não existe"));
        return;
    }
    // Set before the texts are rewritten, since textoNoIdioma reads idioma and not the argument.
    idioma = id;
    for (int i = 0; i < kIdiomas; ++i) marcaIdioma(i, false);
    marcaIdioma(id, true);
    if (contPrint < 0 || contPrint >= static_cast<int>(ManualInfos.size())) return;
    // Every box of the page, revealed or not: a hidden box shows its new text when it appears.
    for (const auto& caixa : ManualInfos[static_cast<std::size_t>(contPrint)].Box)
        if (auto* texto = textoDa(caixa)) texto->setText(textoNoIdioma(caixa));
}

engine::SceneObject* Manual::marca(int i) const {
    const std::string nome = "Circulo" + std::to_string(i);
    // The main menu underneath has marks of the same names; the manual's own come first.
    if (auto* raiz = canvas.get())
        if (auto* propria = procura(*raiz, nome)) return propria;
    return engine::find(nome);
}

void Manual::marcaIdioma(int i, bool escolhido) {
    auto* objeto = marca(i);
    auto* imagem = objeto ? objeto->getComponent<engine::RawImage>() : nullptr;
    if (!imagem) {
        engine::Log::error(engine::concat("Manual: não há \"Circulo", i, "\" com RawImage"));
        return;
    }
    // Alpha 1 of 255: almost transparent, still tappable; the chosen one opaque.
    imagem->color = engine::Color(1.0f, 1.0f, 1.0f, escolhido ? 1.0f : 1.0f / 255.0f);
}

const std::string& Manual::textoNoIdioma(const CaixaTextoManual& caixa) const {
    // Static, so that the returned reference outlives the call.
    static const std::string vazio;
    // The limit is the box's own list, not kIdiomas: a box with two texts gives an empty text for
    // language 2.
    if (idioma < 0 || static_cast<std::size_t>(idioma) >= caixa.Texto.size()) {
        engine::Log::error(engine::concat("Manual: uma caixa da página ", contPrint, " não tem texto no idioma ", idioma));
        return vazio;
    }
    return caixa.Texto[static_cast<std::size_t>(idioma)];
}

} // namespace meadow
