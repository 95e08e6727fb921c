/*
 * Runs a colour-by-number game: a chosen picture becomes a grid of numbered cells and a palette,
 * and a tapped cell is painted when its number matches the selected colour. start reads the
 * player's stored progress and locks or marks the choice buttons; EscolheJogo then fixes the
 * picture, and CarregaJogo builds grid and palette and starts the loading animation. SelecionaCor
 * and PintaPixel meet in CorSelecionada, while TotalPixelsDesenho and PixelsPintados decide when
 * the picture is complete and the record is saved. Timed steps run as sequences, two of which
 * block input through entrada while they wait.
 */
#include "painting/Pixel.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "shell/ObjetoDaCena.h"
#include "shell/RegistroProgresso.h"
#include "shell/TocaUmaVez.h"
#include "shell/controleGeral.h"

namespace meadow {

static const engine::Registration<Pixel> registration("Pixel", [](engine::TypeBuilder<Pixel>& t) {
    t.field("EvntSystem", &Pixel::EvntSystem)
        .field("BoxEscolheJogo", &Pixel::BoxEscolheJogo)
        .field("BoxDesenhosRA", &Pixel::BoxDesenhosRA)
        .field("BtsEscolhaJogo", &Pixel::BtsEscolhaJogo)
        .field("BtsEscolhaJogoRA", &Pixel::BtsEscolhaJogoRA)
        .field("ContentPixel", &Pixel::ContentPixel)
        .field("PrefabPixel", &Pixel::PrefabPixel)
        .field("ContentCores", &Pixel::ContentCores)
        .field("PrefabCor", &Pixel::PrefabCor)
        .field("Selecao", &Pixel::Selecao)
        .field("Loading", &Pixel::Loading)
        .field("ImagensLoad", &Pixel::ImagensLoad)
        .field("Load", &Pixel::Load)
        .field("BoxScore", &Pixel::BoxScore)
        .field("SomFinal", &Pixel::SomFinal)
        .field("SomDeErro", &Pixel::SomDeErro)
        .field("TxtTrancado", &Pixel::TxtTrancado);
    // SelecionaCor and PintaPixel are registered too, though the buttons built at run time reach
    // them through listeners added in code.
    t.op("EscolheJogo", &Pixel::EscolheJogo)
        .op("GerenciaBoxRA", &Pixel::GerenciaBoxRA)
        .op("GerenciaEscala", &Pixel::GerenciaEscala)
        .op("FinalizaOuVolta", &Pixel::FinalizaOuVolta)
        .op("SairJogoPixel", &Pixel::SairJogoPixel)
        .op("SelecionaCor", &Pixel::SelecionaCor)
        .op("PintaPixel", &Pixel::PintaPixel);
});

namespace {

constexpr engine::Color kCoberturaTrancado{0, 0, 0, 0.9f};
// Zero alpha hides an empty cell while its object stays in the grid, so the cells after it keep
// their order.
constexpr engine::Color kCelulaVazia{1, 1, 1, 0};
// The zoom steps are 1, 1.5, 2, 2.5 and 3. GerenciaEscala recognises 1 and 1.5 by fixed bands, so
// a new minimum or step needs new bands as well.
constexpr float kEscalaMinima = 1.0f;
constexpr float kEscalaMaxima = 3.0f;
constexpr float kPassoEscala = 0.5f;

// The label of a cell or palette button: its own text, else the first text among its children.
engine::Text* rotulo(const engine::SceneObject& objeto) {
    if (auto* t = objeto.getComponent<engine::Text>()) return t;
    for (const auto& filho : objeto.children())
        if (auto* t = filho->getComponentInChildren<engine::Text>(true)) return t;
    return nullptr;
}

// The whole label read as a decimal number; empty for an empty or other label.
std::optional<int> numeroDoRotulo(const engine::SceneObject& objeto) {
    const engine::Text* t = rotulo(objeto);
    if (!t || t->text.empty()) return std::nullopt;
    int n = 0;
    const char* fim = t->text.data() + t->text.size();
    // from_chars stops at the first character it cannot use, so comparing with fim is what refuses
    // trailing text: "12" gives 12, "12a" gives nothing. A number too large for int sets ec and is
    // refused too.
    auto [p, ec] = std::from_chars(t->text.data(), fim, n);
    if (ec != std::errc() || p != fim) return std::nullopt;
    return n;
}

void defineRotulo(engine::SceneObject& objeto, const std::string& texto) {
    if (auto* t = rotulo(objeto))
        t->setText(texto);
    else
        engine::Log::error(engine::concat("Pixel: \"", objeto.name(), "\" não tem texto"));
}

void defineCor(engine::SceneObject& objeto, engine::Color cor) {
    if (auto* imagem = objeto.getComponent<engine::UiImage>())
        imagem->color = cor;
    else
        engine::Log::error(engine::concat("Pixel: \"", objeto.name(), "\" não tem Image"));
}

std::string usuario() { return controleGeral::getNomeJogador(); }

} // namespace

void Pixel::start() {
    auto& store = engine::PreferenceStore::current();
    const std::string u = usuario();
    // The music source is switched off when the stored setting is 1; the player's name is part of
    // the key, so the setting belongs to one player.
    if (auto* fonte = object().getComponent<engine::AudioSource>())
        fonte->setEnabled(store.getInt("ligaDesligaMusica" + u) != 1);
    else
        engine::Log::error(engine::concat("Pixel: \"", object().name(), "\" não tem AudioSource"));

    RecebePlayerPrefJogosDisponiveis = store.getString(RegistroProgresso::chave(RegistroProgresso::DIDATICOS, u));
    RecebePlayerPrefJogosDisponiveisRA = store.getString(RegistroProgresso::chave(RegistroProgresso::DIDATICOS_RA, u));
    RecebePlayerPrefJogosCompletos = store.getString(RegistroProgresso::chave(RegistroProgresso::PIXEL, u));
    // Position links everything: entry i belongs to button i below, and NumJogo indexes the
    // completed list when a picture is finished.
    JogosDisponiveis = RegistroProgresso::entradas(RecebePlayerPrefJogosDisponiveis);
    JogosDisponiveisRA = RegistroProgresso::entradas(RecebePlayerPrefJogosDisponiveisRA);
    JogosCompletos = RegistroProgresso::entradas(RecebePlayerPrefJogosCompletos);

    // Ends at the shorter of the two lists, so a button with no entry in the record is neither
    // locked nor marked.
    for (std::size_t i = 0; i < JogosDisponiveis.size() && i < BtsEscolhaJogo.size(); ++i) {
        if (!ObjetoDaCena::existe(BtsEscolhaJogo[i], "Pixel", engine::concat("BtsEscolhaJogo[", i, "]"))) continue;
        engine::SceneObject* botao = BtsEscolhaJogo[i].get();
        if (JogosDisponiveis[i] == "N") tranca(*botao, engine::concat("Termine a lição ", i + 1, " para pintar este desenho!"));
        // The mark needs "S" in both records; a completed picture whose availability is "N" stays
        // locked and unmarked.
        if (i < JogosCompletos.size() && JogosCompletos[i] == "S" && JogosDisponiveis[i] == "S") {
            if (auto* marca = botao->child(2))
                marca->setActive(true);
            else
                engine::Log::error(engine::concat("Pixel: o botão \"", botao->name(), "\" não tem marca de completo"));
        }
    }
    // Only the AR activities that exist have a button; the other entries are left empty.
    for (std::size_t i = 0; i < BtsEscolhaJogoRA.size(); ++i) {
        // Empty slots are passed over but still counted, so the button in slot 4 reads entry 4 and
        // its hint names lesson 5.
        engine::SceneObject* botao = BtsEscolhaJogoRA[i].get();
        if (botao && i < JogosDisponiveisRA.size() && JogosDisponiveisRA[i] == "N")
            tranca(*botao, engine::concat("Termine a atividade com a câmera da lição ", i + 1, " para pintar este desenho!"));
    }
}

// The picture darkened under a lock; the button's own choice is replaced by the hint.
void Pixel::tranca(engine::SceneObject& botao, std::string aviso) {
    if (auto* cobertura = botao.child(0))
        defineCor(*cobertura, kCoberturaTrancado);
    else
        engine::Log::error(engine::concat("Pixel: o botão \"", botao.name(), "\" não tem cobertura"));
    if (auto* cadeado = botao.findChild("Cadeado")) cadeado->setActive(true);
    if (auto* b = botao.getComponent<engine::Button>()) {
        // Cleared before the hint is added, or a tap would run the button's former action as well.
        b->onClick.bindings.clear();
        b->onClick.addListener(*this, [this, aviso = std::move(aviso)] { AvisaTrancado(aviso); });
    }
}

void Pixel::AvisaTrancado(const std::string& aviso) {
    engine::Log::info("Pixel: desenho trancado. " + aviso);
    tocaUmaVez(*this, SomDeErro, "Pixel", "SomDeErro");
    if (auto* texto = TxtTrancado.get()) {
        texto->setText(aviso);
        texto->object().setActive(true);
        startSequence(EscondeAviso(++avisos_));
    }
}

engine::Sequence Pixel::EscondeAviso(int aviso) {
    co_await engine::waitSeconds(3.0f);
    // Each hint has its own number, so an older timer leaves a newer hint alone. With taps at 0 s
    // and 2 s, the first timer wakes at 3 s, finds the number has moved on and ends; the second
    // hides the text at 5 s.
    if (aviso != avisos_) co_return;
    if (auto* texto = TxtTrancado.get()) texto->object().setActive(false);
}

const Figura* Pixel::figura() const {
    const auto* dados = object().getComponent<PixelData>();
    if (!dados) {
        engine::Log::error(engine::concat("Pixel: \"", object().name(), "\" não tem PixelData"));
        return nullptr;
    }
    // A negative NumJogo means nothing has been chosen yet. Callers get null for that and have to
    // test the result, which points into the list held by PixelData.
    if (NumJogo < 0 || NumJogo >= static_cast<int>(dados->Figuras.size())) return nullptr;
    return &dados->Figuras[static_cast<std::size_t>(NumJogo)];
}

void Pixel::EscolheJogo(int Id) {
    // PodeClicarRA is down while GerenciaBoxRA's tween runs, so a tap on a picture in the moving
    // box chooses nothing.
    if (!PodeClicarRA) return;
    // The grid is built once per scene; another picture means reloading the scene.
    if (NumJogo >= 0) {
        engine::Log::warning(engine::concat("Pixel.EscolheJogo(", Id, "): o desenho ", NumJogo, " já foi escolhido"));
        return;
    }
    const auto* dados = object().getComponent<PixelData>();
    // Checked before NumJogo is stored: a choice cannot be replaced, so a bad Id kept here would
    // block every later one.
    if (!dados || Id < 0 || Id >= static_cast<int>(dados->Figuras.size())) {
        engine::Log::error(engine::concat("Pixel.EscolheJogo: não há o desenho ", Id));
        return;
    }
    NumJogo = Id;
    if (auto* box = BoxEscolheJogo.get()) box->setActive(false);
    CarregaJogo();
}

void Pixel::CarregaJogo() {
    InstanciaPixels();
    InstanciaCores();
    startSequence(AnimaLoad());
}

void Pixel::InstanciaPixels() {
    const Figura* f = figura();
    engine::SceneObject* pai = ContentPixel.get();
    const engine::SceneObject* molde = PrefabPixel.get();
    if (!f || !pai || !molde) {
        engine::Log::error("Pixel.InstanciaPixels: falta o desenho, ContentPixel ou PrefabPixel");
        return;
    }
    // Cell numbers are palette positions counted from 1, and 0 means empty. With five colours, 1
    // to 5 can be painted, while 6 or -1 is logged and becomes 0.
    const int cores = static_cast<int>(f->CoresParaEscolher.size());
    for (std::size_t r = 0; r < f->Linhas.size(); ++r) {
        const auto& linha = f->Linhas[r].Pixel;
        for (std::size_t c = 0; c < linha.size(); ++c) {
            engine::SceneObject& celula = engine::instantiate(*molde, pai);
            celula.setName(engine::concat("Bt", r, "_", c));
            int valor = linha[c];
            // A number the palette has no colour for could never be painted: the cell stays empty.
            if (valor < 0 || valor > cores) {
                engine::Log::error(engine::concat("Pixel: célula ", celula.name(), " do desenho ", NumJogo,
                                                  " tem o número ", valor, " sem cor"));
                valor = 0;
            }
            if (valor != 0) {
                // Counted after the correction above, so the total holds just the cells with a
                // colour; one more and PixelsPintados could never reach it.
                ++TotalPixelsDesenho;
                defineRotulo(celula, std::to_string(valor));
                if (auto* botao = celula.getComponent<engine::Button>()) {
                    engine::ObjectRef alvo(&celula);
                    botao->onClick.addListener(*this, [this, alvo] { PintaPixel(alvo.get()); });
                }
            } else {
                // With no text, numeroDoRotulo returns nothing, which is how PintaPixel recognises
                // an empty cell.
                defineRotulo(celula, "");
                defineCor(celula, kCelulaVazia);
            }
        }
    }
}

void Pixel::InstanciaCores() {
    const Figura* f = figura();
    engine::SceneObject* pai = ContentCores.get();
    const engine::SceneObject* molde = PrefabCor.get();
    if (!f || !pai || !molde) {
        engine::Log::error("Pixel.InstanciaCores: falta o desenho, ContentCores ou PrefabCor");
        return;
    }
    for (std::size_t j = 0; j < f->CoresParaEscolher.size(); ++j) {
        engine::SceneObject& cor = engine::instantiate(*molde, pai);
        cor.setName(engine::concat("Cor", j));
        // Labels count from 1 to match the cells: the button labelled 3 carries
        // CoresParaEscolher[2], and PintaPixel takes the 1 off again.
        defineRotulo(cor, std::to_string(j + 1));
        defineCor(cor, f->CoresParaEscolher[j]);
        if (auto* botao = cor.getComponent<engine::Button>()) {
            engine::ObjectRef alvo(&cor);
            botao->onClick.addListener(*this, [this, alvo] { SelecionaCor(alvo.get()); });
        }
        if (j == 0) PrimeiroBt = engine::ObjectRef(&cor);
    }
    startSequence(TempoPrimeiraSelecaoCor());
}

engine::Sequence Pixel::TempoPrimeiraSelecaoCor() {
    co_await engine::waitSeconds(1.0f);
    // Selects the first colour without a tap. Both objects are fetched after the wait, as the
    // scene may have changed during it.
    engine::SceneObject* primeiro = PrimeiroBt.get();
    engine::SceneObject* selecao = Selecao.get();
    if (primeiro && selecao) {
        selecao->setPosition(primeiro->position());
        if (auto* imagem = primeiro->getComponent<engine::UiImage>()) defineCor(*selecao, imagem->color);
        CorSelecionada = numeroDoRotulo(*primeiro).value_or(0);
    } else {
        engine::Log::error("Pixel.TempoPrimeiraSelecaoCor: falta Selecao ou a primeira cor");
    }
    // Raised on both branches, so a missing marker does not keep the loading animation running.
    TiraLoad = true;
}

engine::Sequence Pixel::AnimaLoad() {
    if (!ObjetoDaCena::existe(Loading, "Pixel", "Loading")) co_return;
    for (;;) {
        co_await engine::waitSeconds(0.1f);
        // Fetched again on each turn because the object may have gone during the wait.
        engine::SceneObject* tela = Loading.get();
        if (!tela) co_return;
        engine::SceneObject* quadro = tela->child(0);
        auto* imagem = quadro ? quadro->getComponent<engine::UiImage>() : nullptr;
        if (imagem && static_cast<std::size_t>(NumImagemLoad) < ImagensLoad.size())
            imagem->sprite = ImagensLoad[static_cast<std::size_t>(NumImagemLoad)];
        // With four sprites the index runs 0, 1, 2, 3, 0. An empty list holds it at 0, which
        // avoids a remainder by zero.
        NumImagemLoad = ImagensLoad.empty() ? 0 : (NumImagemLoad + 1) % static_cast<int>(ImagensLoad.size());
        // Polled once per animation step, so the screen closes within about 0.1 s of the flag
        // being raised.
        if (TiraLoad) {
            tela->setActive(false);
            co_return;
        }
    }
}

void Pixel::SelecionaCor(engine::SceneObject* CorClicada) {
    if (!CorClicada) return;
    // A label that is no number gives 0, a colour PintaPixel accepts for no cell. Stored before
    // the marker is looked up, so the choice counts even without Selecao.
    CorSelecionada = numeroDoRotulo(*CorClicada).value_or(0);
    if (!ObjetoDaCena::existe(Selecao, "Pixel", "Selecao")) return;
    engine::SceneObject* selecao = Selecao.get();
    selecao->setPosition(CorClicada->position());
    if (auto* imagem = CorClicada->getComponent<engine::UiImage>()) defineCor(*selecao, imagem->color);
    selecao->setActive(true);
}

void Pixel::PintaPixel(engine::SceneObject* PixelClicado) {
    if (!PixelClicado) return;
    auto* botao = PixelClicado->getComponent<engine::Button>();
    const auto numero = numeroDoRotulo(*PixelClicado);
    // An empty cell and a painted one (its button is off) take no taps; counting a painted cell
    // twice would end the picture early.
    if (!numero || (botao && !botao->enabled())) return;
    const Figura* f = figura();
    bool acerto = false;
    // The range test protects the palette index below: with five colours, 3 reads element 2, while
    // 0 counts as a wrong tap.
    if (f && *numero == CorSelecionada && CorSelecionada >= 1 &&
        CorSelecionada <= static_cast<int>(f->CoresParaEscolher.size())) {
        ++PixelsPintados;
        if (auto* numeroVisivel = PixelClicado->child(0)) numeroVisivel->setActive(false);
        defineCor(*PixelClicado, f->CoresParaEscolher[static_cast<std::size_t>(CorSelecionada - 1)]);
        // The disabled button is the cell's painted mark, which the test at the top reads on the
        // next tap.
        if (botao) botao->setEnabled(false);
        acerto = true;
    }
    startSequence(TocaSomEChecaFim(acerto));
}

engine::Sequence Pixel::TocaSomEChecaFim(bool acerto) {
    // A right tap with cells still to paint ends here, without sound or pause. PintaPixel has
    // already counted the cell, so of 20 cells the 19th returns and the 20th goes on.
    if (acerto && PixelsPintados != TotalPixelsDesenho) co_return;
    entrada(false);
    if (acerto) {
        // Rebuilt from the record read at the start; a record without this entry stays as it was.
        if (NumJogo >= 0 && static_cast<std::size_t>(NumJogo) < JogosCompletos.size())
            JogosCompletos[static_cast<std::size_t>(NumJogo)] = "S";
        RecebePlayerPrefJogosCompletos = RegistroProgresso::junta(JogosCompletos);
        // Stored before the closing sound and its wait, so the completion does not depend on the
        // player staying until the end.
        engine::PreferenceStore::current().setString(RegistroProgresso::chave(RegistroProgresso::PIXEL, usuario()),
                                                     RecebePlayerPrefJogosCompletos);
        engine::Log::info("STR pixel: " + RecebePlayerPrefJogosCompletos);
        const float duracao = tocaUmaVez(*this, SomFinal, "Pixel", "SomFinal");
        if (auto* box = BoxScore.get()) box->setActive(true);
        co_await engine::waitSeconds(duracao);
    } else {
        // Input stays off for as many seconds as tocaUmaVez returns, so wrong taps cannot pile up
        // their sounds.
        co_await engine::waitSeconds(tocaUmaVez(*this, SomDeErro, "Pixel", "SomDeErro"));
    }
    entrada(true);
}

void Pixel::GerenciaEscala(bool Aumenta) {
    if (!ObjetoDaCena::existe(ContentPixel, "Pixel", "ContentPixel")) return;
    engine::SceneObject* grade = ContentPixel.get();
    float s = grade->localScale().x;
    if (Aumenta) {
        if (s >= kEscalaMaxima) return;
        // Tested before s changes: the step from 1 to 1.5 turns scrolling on, the step from 1.5
        // back to 1 turns it off, and 2 to 2.5 leaves it alone. Bands are used because comparing
        // floats for equality is fragile.
        if (s > 0.9f && s < 1.1f) startSequence(TempoDesligaSCroll(true));
        s += kPassoEscala;
    } else {
        if (s <= kEscalaMinima) return;
        if (s > 1.4f && s < 1.6f) startSequence(TempoDesligaSCroll(false));
        s -= kPassoEscala;
    }
    grade->setLocalScale({s, s, grade->localScale().z});
}

engine::Sequence Pixel::TempoDesligaSCroll(bool Liga) {
    // Blocking input here keeps another zoom tap from starting a second switch before this one is
    // done.
    entrada(false);
    co_await engine::waitSeconds(0.4f);
    engine::SceneObject* grade = ContentPixel.get();
    // The ScrollRect is looked for exactly two levels above the grid, so adding or removing a
    // parent in the scene breaks the lookup. Input comes back on even then.
    engine::SceneObject* avo = grade && grade->parent() ? grade->parent()->parent() : nullptr;
    if (auto* rolagem = avo ? avo->getComponent<engine::ScrollRect>() : nullptr) {
        rolagem->setHorizontal(Liga);
        rolagem->setVertical(Liga);
    } else {
        engine::Log::error("Pixel.TempoDesligaSCroll: o avô de ContentPixel não tem ScrollRect");
    }
    entrada(true);
}

void Pixel::GerenciaBoxRA() {
    if (!PodeClicarRA) return;
    if (!ObjetoDaCena::existe(BoxDesenhosRA, "Pixel", "BoxDesenhosRA")) return;
    engine::SceneObject* box = BoxDesenhosRA.get();
    // Lowered after the box is known to exist, since the tween's callback is what raises it again;
    // without a tween the buttons would stay dead.
    PodeClicarRA = false;
    // ApareceBoxRA tells what this call does, not what is on show: true grows the box to full
    // scale, and the flip makes the next call shrink it to 0.
    const engine::Vec3 escala = ApareceBoxRA ? engine::Vec3(1, 1, 1) : engine::Vec3(0, 0, 0);
    ApareceBoxRA = !ApareceBoxRA;
    // The callback goes through a Ref because the component may be gone before the tween ends.
    engine::Ref<Pixel> eu(this);
    engine::Tweens::to(*box, "localScale", escala, 0.6f, 27, [eu] {
        if (Pixel* p = eu.get()) p->PodeClicarRA = true;
    });
}

void Pixel::FinalizaOuVolta() {
    // Reloading makes a new choice possible, as NumJogo is not reset in this class, and start then
    // reads the saved record afresh. An object without a scene falls back to the active scene's
    // name.
    const engine::Scene* cena = object().scene();
    engine::Scenes::load(cena ? cena->name() : engine::Scenes::activeName());
}

void Pixel::SairJogoPixel() {
    // No scene is loaded directly here; leaving consists of activating Load.
    ObjetoDaCena::ativa(Load, true, "Pixel", "Load");
}

// A plain switch with no count of callers, so a sequence that turns input off has to turn it on
// again on every path, as both callers do after their waits.
void Pixel::entrada(bool ligada) {
    ObjetoDaCena::ativa(EvntSystem, ligada, "Pixel", "EvntSystem");
}

} // namespace meadow
