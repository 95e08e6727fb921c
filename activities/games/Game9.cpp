/*
 * Runs a three-picture puzzle in which one set of slots and loose pieces is re-dressed for each
 * picture. Colisao judges a drop and counts it in Contador; a full picture starts TocarAudio,
 * which plays the sound and then either ends the activity or marks the picture done, lets
 * VerificaId choose the next and has ProxRodada lay it out. The menu takes a shorter path:
 * EscolheAtividade sets IdImagem itself and calls ProxRodada. VerificaJogos holds "1" for a
 * picture marked done and "0" otherwise.
 */
#include "activities/games/Game9.h"

#include "activities/games/ApoioAtividade.h"
#include "activities/host/Randomizar.h"
#include "activities/host/UteisDidaticos.h"
#include "engine/core/Log.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiImage.h"
#include "shell/ObjetoDaCena.h"
#include "shell/TocaUmaVez.h"

namespace meadow {

void InfoGame9::describe(engine::RecordBuilder<InfoGame9>& r) {
    r.field("StrRodada", &InfoGame9::StrRodada)
        .field("Audio", &InfoGame9::Audio)
        .field("Pecas", &InfoGame9::Pecas)
        .field("ImgCompleta", &InfoGame9::ImgCompleta)
        .field("ImgIncompleta", &InfoGame9::ImgIncompleta);
}

// The host's menu button reaches Menu by this registered name.
static const engine::Registration<Game9> registration("Game9", [](engine::TypeBuilder<Game9>& t) {
    t.field("Lista", &Game9::Lista)
        .field("MenuQuebraCabeca", &Game9::MenuQuebraCabeca)
        .field("BotoesMenu", &Game9::BotoesMenu)
        .field("SomEncaixe", &Game9::SomEncaixe)
        .field("SomFinal", &Game9::SomFinal)
        .field("BoxObjetos", &Game9::BoxObjetos)
        .field("BoxColisores", &Game9::BoxColisores);
    t.op("Colisao", &Game9::Colisao)
        .op("Menu", &Game9::Menu)
        .op("EscolheAtividade", &Game9::EscolheAtividade)
        .op("VerificaId", &Game9::VerificaId)
        .op("ProxRodada", &Game9::ProxRodada)
        .op("VerificarBotoesMenu", &Game9::VerificarBotoesMenu);
});

namespace {

// Alpha is also game state: Colisao takes a slot with alpha 1 or more as filled, so kVazio must
// stay below 1. A placed piece is hidden by colour alone and its object stays active.
constexpr engine::Color kOpaco = engine::colors::white;
constexpr engine::Color kVazio{1, 1, 1, Game9::kAlphaVazio};
constexpr engine::Color kInvisivel{1, 1, 1, 0};

// For slots and loose pieces, which carry a RawImage; the menu buttons use UiImage instead. A null
// object is logged as "(vazio)" and gives nullptr, so callers need just one test.
engine::RawImage* imagem(engine::SceneObject* o, const char* quem) {
    auto* img = o ? o->getComponent<engine::RawImage>() : nullptr;
    if (!img) engine::Log::error(engine::concat(quem, ": ", o ? o->name() : std::string("(vazio)"), " sem RawImage"));
    return img;
}

} // namespace

void Game9::start() {
    Contador = 0;
    IdImagem = 0;
    Rodada = 0;
    VerificaJogos.fill("0");
    ObjetoDaCena::ativa(MenuQuebraCabeca, false, "Game9", "MenuQuebraCabeca");
    Randomizar::randomizaGO(BoxObjetos);
    ApoioAtividade::entrada(true, "Game9");
    // The first picture's pieces and slots are laid out in the template.
    VerificaId();
}

void Game9::Colisao() {
    engine::SceneObject* slot = UteisDidaticos::ColisorAndObjeto[0].get();
    engine::SceneObject* peca = UteisDidaticos::ColisorAndObjeto[1].get();
    if (!slot || !peca) {
        engine::Log::error("Game9.Colisao: sem encaixe ou sem peça em ColisorAndObjeto");
        return;
    }
    // A drop on another slot does nothing, silently.
    if (slot->name() != peca->name()) return;
    auto* imgSlot = imagem(slot, "Game9.Colisao");
    auto* imgPeca = imagem(peca, "Game9.Colisao");
    if (!imgSlot || !imgPeca) return;
    // The placed piece can still be dragged (it is only faded out); dropping it on its slot again
    // must not count, or the picture would be complete with slots still empty.
    if (imgSlot->color.a >= 1.0f) return;
    imgSlot->color = kOpaco;
    imgPeca->color = kInvisivel;
    tocaUmaVez(*this, SomEncaixe, "Game9", "SomEncaixe");
    ++Contador;
    // The number of slots decides completion: with six slots, the sixth accepted drop goes on from
    // here.
    if (Contador < static_cast<int>(BoxColisores.size())) return;
    Contador = 0;
    // Rodada counts first completions. The picture is marked "1" later, in TocarAudio, so this
    // test still sees "0" the first time; finishing a marked picture again leaves Rodada
    // unchanged.
    if (IdImagem >= 0 && IdImagem < kFiguras && VerificaJogos[static_cast<std::size_t>(IdImagem)] != "1") ++Rodada;
    const InfoGame9* f = figura(IdImagem, "Game9.Colisao");
    startSequence(TocarAudio(f ? f->Audio : engine::AssetRef<engine::AudioClip>{}));
}

engine::Sequence Game9::TocarAudio(engine::AssetRef<engine::AudioClip> Audio) {
    ApoioAtividade::entrada(false, "Game9");
    co_await engine::waitSeconds(1.0f);
    co_await engine::waitSeconds(tocaUmaVez(*this, Audio, "Game9.TocarAudio", "Audio"));
    // Compared with the size of Lista, not kFiguras, so the list must hold exactly the pictures
    // that can be completed.
    if (Rodada == static_cast<int>(Lista.size())) {
        // The final sound plays over the reward panel.
        tocaUmaVez(*this, SomFinal, "Game9", "SomFinal");
        if (auto* host = ApoioAtividade::anfitriao("Game9")) host->FimJogo();
        ApoioAtividade::entrada(true, "Game9");
        co_return;
    }
    co_await engine::waitSeconds(0.5f);
    // IdImagem is read after the waits and must still name the finished picture. The order
    // matters: mark it, let VerificaId find the next "0", then let ProxRodada dress the slots for
    // that one.
    if (IdImagem >= 0 && IdImagem < kFiguras) VerificaJogos[static_cast<std::size_t>(IdImagem)] = "1";
    VerificaId();
    ProxRodada();
    ApoioAtividade::entrada(true, "Game9");
}

// Picks the lowest picture still at "0", not the one after the current. If picture 2 was finished
// first, the entries are "0", "0", "1" and picture 0 comes next. With no "0" left, IdImagem keeps
// its value.
void Game9::VerificaId() {
    for (int i = 0; i < kFiguras; ++i)
        if (VerificaJogos[static_cast<std::size_t>(i)] == "0") {
            IdImagem = i;
            return;
        }
}

// Lays out picture IdImagem. Slot i and loose piece i get the same texture, which agrees with the
// name test in Colisao because they share a name. Contador is not reset here; Colisao and
// EscolheAtividade set it to 0 beforehand.
void Game9::ProxRodada() {
    Randomizar::randomizaGO(BoxObjetos);
    const InfoGame9* f = figura(IdImagem, "Game9.ProxRodada");
    if (!f) return;
    for (std::size_t i = 0; i < BoxColisores.size(); ++i) {
        // With four textures for six slots, slots 0 to 3 are dressed and the rest keep their
        // earlier look.
        if (i >= f->Pecas.size()) {
            engine::Log::error(engine::concat("Game9.ProxRodada: a figura ", IdImagem, " tem só ", f->Pecas.size(),
                                              " peças para ", BoxColisores.size(), " encaixes"));
            return;
        }
        if (auto* imgSlot = imagem(BoxColisores[i].get(), "Game9.ProxRodada")) {
            // Fading the slot also reopens it, since Colisao ignores drops on an opaque one.
            imgSlot->color = kVazio;
            imgSlot->texture = f->Pecas[i];
        }
        engine::SceneObject* peca = i < BoxObjetos.size() ? BoxObjetos[i].get() : nullptr;
        if (auto* imgPeca = imagem(peca, "Game9.ProxRodada")) {
            imgPeca->texture = f->Pecas[i];
            imgPeca->color = kOpaco;
        }
    }
}

void Game9::Menu() {
    if (ObjetoDaCena::existe(MenuQuebraCabeca, "Game9", "MenuQuebraCabeca"))
        MenuQuebraCabeca->setActive(!MenuQuebraCabeca->activeSelf());
    // The faces are refreshed on closing as well as on opening, so they are current whenever the
    // menu appears.
    VerificarBotoesMenu();
}

void Game9::VerificarBotoesMenu() {
    for (int i = 0; i < kFiguras; ++i) {
        engine::SceneObject* botao =
            static_cast<std::size_t>(i) < BotoesMenu.size() ? BotoesMenu[static_cast<std::size_t>(i)].get() : nullptr;
        auto* img = botao ? botao->getComponent<engine::UiImage>() : nullptr;
        const InfoGame9* f = figura(i, "Game9.VerificarBotoesMenu");
        if (!img || !f) {
            if (!img) engine::Log::error(engine::concat("Game9.VerificarBotoesMenu: botão ", i, " sem Image"));
            continue;
        }
        // A missing button or picture skips that entry alone; the other buttons are still updated.
        img->sprite = VerificaJogos[static_cast<std::size_t>(i)] == "1" ? f->ImgCompleta : f->ImgIncompleta;
    }
}

// Choosing a picture drops the progress on the current one, even if it is the same picture.
// Finished pictures may be chosen too. The closing Menu call is a toggle, so it hides the menu
// when the choice was made with it open.
void Game9::EscolheAtividade(int Id) {
    // figura checks Id against Lista; the second test keeps it inside VerificaJogos, which has
    // three entries even if Lista is longer.
    if (!figura(Id, "Game9.EscolheAtividade") || Id >= kFiguras) return;
    Contador = 0;
    IdImagem = Id;
    ProxRodada();
    Menu();
}

// The pointer refers into Lista, so it holds only while that vector is not resized. A bad index is
// logged under the caller's name in quem.
const InfoGame9* Game9::figura(int i, const char* quem) const {
    if (i >= 0 && static_cast<std::size_t>(i) < Lista.size()) return &Lista[static_cast<std::size_t>(i)];
    engine::Log::error(engine::concat(quem, ": sem a figura ", i, " em Lista (", Lista.size(), ")"));
    return nullptr;
}

} // namespace meadow
