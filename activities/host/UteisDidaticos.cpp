/*
 * Runs the lesson's activities one at a time on the main canvas. On start the record at
 * NumJogoMenu gives the prefab to instantiate; a timed sequence then refreshes the side buttons
 * and shows canvas and camera. MudaJogo slides the running activity out, steps the index round the
 * ring and loads the next one by the same path. FimJogo opens the reward, and BotoesScore leads
 * from there to a replay, the next activity or the menu. GuardaNumJogoAtual is the index these
 * steps share, so it has to be set before a prefab is loaded.
 */
#include "activities/host/UteisDidaticos.h"

#include "activities/host/BotoesDidaticos.h"
#include "activities/host/ComponentePorNome.h"
#include "activities/host/LoadingDidatico.h"
#include "animation/Animacoes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/RawImage.h"
#include "navigation/Loading.h"
#include "shell/ObjetoDaCena.h"
#include "shell/controleGeral.h"

namespace meadow {

void InfosMenuDidatico::describe(engine::RecordBuilder<InfosMenuDidatico>& r) {
    r.field("ID", &InfosMenuDidatico::ID)
        .field("BtnAudio", &InfosMenuDidatico::BtnAudio)
        .field("BtnMenu", &InfosMenuDidatico::BtnMenu)
        .field("BtnRA", &InfosMenuDidatico::BtnRA)
        .field("Background", &InfosMenuDidatico::Background)
        .field("JogoAtual", &InfosMenuDidatico::JogoAtual)
        .field("ImgRecompensa", &InfosMenuDidatico::ImgRecompensa)
        .field("ImgAlbum", &InfosMenuDidatico::ImgAlbum)
        .field("NomeJogo", &InfosMenuDidatico::NomeJogo)
        .field("JogoAnterior", &InfosMenuDidatico::JogoAnterior)
        .field("JogoPosterior", &InfosMenuDidatico::JogoPosterior);
}

static const engine::Registration<UteisDidaticos> registration("UteisDidaticos", [](engine::TypeBuilder<UteisDidaticos>& t) {
    t.field("Prefabs", &UteisDidaticos::Prefabs)
        .field("CanvasBotoes", &UteisDidaticos::CanvasBotoes)
        .field("CanvasPrincipal", &UteisDidaticos::CanvasPrincipal)
        .field("BtnMenuAtividade", &UteisDidaticos::BtnMenuAtividade)
        .field("BtnAudio", &UteisDidaticos::BtnAudio)
        .field("BtnRA", &UteisDidaticos::BtnRA)
        .field("BtnRAScore", &UteisDidaticos::BtnRAScore)
        .field("EvntSystem", &UteisDidaticos::EvntSystem)
        .field("CanvasLoad", &UteisDidaticos::CanvasLoad)
        .field("CanvasRecompensa", &UteisDidaticos::CanvasRecompensa)
        .field("CanvasTitulo", &UteisDidaticos::CanvasTitulo)
        .field("Recompensa", &UteisDidaticos::Recompensa)
        .field("Score", &UteisDidaticos::Score)
        .field("BoxRecompensa", &UteisDidaticos::BoxRecompensa)
        .field("TxtLesson", &UteisDidaticos::TxtLesson)
        .field("CameraPrincipal", &UteisDidaticos::CameraPrincipal)
        .field("NumAnimado", &UteisDidaticos::NumAnimado)
        .field("InfosMenu", &UteisDidaticos::InfosMenu);
    // Operations are reached by these strings, as ComponentePorNome does with those of other
    // components, so renaming one cuts off whoever calls it by name.
    t.op("FimJogo", &UteisDidaticos::FimJogo)
        .op("FimJogoRA", &UteisDidaticos::FimJogoRA)
        .op("TocarSomDidatico", &UteisDidaticos::TocarSomDidatico)
        .op("MudaJogo", &UteisDidaticos::MudaJogo)
        .op("BotaoRecompensa", &UteisDidaticos::BotaoRecompensa)
        .op("BotoesScore", &UteisDidaticos::BotoesScore)
        .op("Ajuda", &UteisDidaticos::Ajuda)
        .op("FecharDidatico", &UteisDidaticos::FecharDidatico)
        .op("RA", &UteisDidaticos::RA)
        .op("MenuAtividade", &UteisDidaticos::MenuAtividade);
});

// Holds one drop only, [0] the target and [1] the dragged piece; the next report overwrites it.
std::array<engine::ObjectRef, 2> UteisDidaticos::ColisorAndObjeto;
// An alias, not a copy: a write here changes AtividadeAtual::numero as well.
int& UteisDidaticos::GuardaNumJogoAtual = AtividadeAtual::numero;
// Counted from 0: activity number 3 of the menu arrives as 2. Being static, it outlives a reload
// of the scene, which is how a replay finds its activity.
int UteisDidaticos::NumJogoMenu = 0;
bool UteisDidaticos::AtivaSetaAvancar = false;
bool UteisDidaticos::AtivaSetaRetroceder = false;
engine::AssetRef<engine::AudioClip> UteisDidaticos::AudioDidatico;

namespace {

// The AR scene of each activity that has one.
struct CenaRA {
    // Counted from 0 like GuardaNumJogoAtual, while the scene names count from 1: index 5 goes
    // with "Game6_RA".
    int indice;
    const char* cena;
};
constexpr CenaRA kCenasRA[] = {{1, "Game2_RA"}, {5, "Game6_RA"}, {9, "Game10_RA"}};

// A component of a scene object the host reaches by name; missing is a fault of the scene data.
template <typename T>
T* porNome(const char* nome) {
    // Finds active objects only, so a panel has to be shown before its children are asked for.
    engine::SceneObject* o = engine::find(nome);
    T* c = o ? o->getComponent<T>() : nullptr;
    if (!c)
        engine::Log::error(engine::concat("UteisDidaticos: objeto ativo \"", nome, "\" com ", engine::typeOf<T>().name, " não encontrado"));
    return c;
}

bool existe(const engine::ObjectRef& o, const char* campo) { return ObjetoDaCena::existe(o, "UteisDidaticos", campo); }

void ativa(const engine::ObjectRef& o, bool ativo, const char* campo) { ObjetoDaCena::ativa(o, ativo, "UteisDidaticos", campo); }

void mostraFigura(const char* nome, const engine::AssetRef<engine::Texture>& figura) {
    auto* imagem = porNome<engine::RawImage>(nome);
    if (!imagem) return;
    imagem->texture = figura;
    // Has to follow the assignment, since the native size is that of the texture now set.
    imagem->setNativeSize();
}

} // namespace

void UteisDidaticos::Colidiu(engine::SceneObject* Colisor, engine::SceneObject* Objeto) {
    ColisorAndObjeto = {engine::ObjectRef(Colisor), engine::ObjectRef(Objeto)};
}

void UteisDidaticos::start() { VerificaJogos(NumJogoMenu); }

// The static handle would otherwise go on referring to the clip after the host is gone.
void UteisDidaticos::onDestroy() { AudioDidatico = {}; }

// Bounds-checked access to InfosMenu; `quem` only names the caller in the log. The pointer leads
// into the vector, so it must not be kept across a change of the list.
const InfosMenuDidatico* UteisDidaticos::registro(int i, const char* quem) const {
    if (i >= 0 && i < static_cast<int>(InfosMenu.size())) return &InfosMenu[static_cast<std::size_t>(i)];
    engine::Log::error(engine::concat("UteisDidaticos.", quem, ": não há registro ", i, " em InfosMenu (", InfosMenu.size(), ")"));
    return nullptr;
}

void UteisDidaticos::VerificaJogos(int id) {
    const InfosMenuDidatico* r = registro(id, "VerificaJogos");
    if (!r) return;
    // The current index comes from the record's ID, not from `id`. Later look-ups use it as a
    // position in InfosMenu, so each record's ID has to equal its place in the list.
    GuardaNumJogoAtual = r->ID;
    CarregaPrefabJogo(r->JogoAtual, posiJogosX[0]);
    // CarregaPrefabJogo does this itself when it succeeds; after a failed load this call still
    // brings up the buttons and, a second later, the canvas.
    VerificarSetas();
}

// IdObj is a place in Prefabs, taken from a record's JogoAtual, and not the activity index. With a
// bad place, an empty entry or no canvas it logs and returns before anything is instantiated,
// leaving JogoAtual as it was.
void UteisDidaticos::CarregaPrefabJogo(int IdObj, float posX) {
    if (IdObj < 0 || IdObj >= static_cast<int>(Prefabs.size()) || !Prefabs[static_cast<std::size_t>(IdObj)]) {
        engine::Log::error(engine::concat("UteisDidaticos: não há prefab ", IdObj, " em Prefabs (", Prefabs.size(), ")"));
        return;
    }
    // The field first: the canvas may still be inactive (it is shown a second after a load),
    // and inactive objects cannot be found by name.
    engine::SceneObject* canvas = CanvasPrincipal ? CanvasPrincipal.get() : engine::find("CanvasPrincipal");
    if (!canvas) {
        engine::Log::error("UteisDidaticos: CanvasPrincipal não encontrado");
        return;
    }
    engine::SceneObject& jogo = engine::instantiate(*Prefabs[static_cast<std::size_t>(IdObj)], canvas, false);
    if (auto* rect = jogo.rect()) rect->setAnchoredPosition({posX, 0});
    carregaVariaveisPrefab(posX, jogo);
    VerificarSetas();
}

void UteisDidaticos::carregaVariaveisPrefab(float posX, engine::SceneObject& Obj) {
    // Exact float comparison works because callers pass the array element itself; a computed
    // position could miss all three branches, and the object would then be kept in no field.
    if (posX == posiJogosX[0]) {
        JogoAtual = Obj;
        Obj.setActive(true);
    } else if (posX == posiJogosX[2]) {
        JogoAnterior = Obj;
        Obj.setActive(false);
    } else if (posX == posiJogosX[1]) {
        JogoPosterior = Obj;
        Obj.setActive(false);
    }
    auto* imagem = porNome<engine::RawImage>("BackgroundGame");
    // The background follows the current index, not the prefab just loaded, which is why MudaJogo
    // steps the index first.
    if (const InfosMenuDidatico* r = registro(GuardaNumJogoAtual, "carregaVariaveisPrefab"); r && imagem)
        imagem->texture = r->Background;
}

void UteisDidaticos::VerificarSetas() {
    // The activities form a ring: both arrows always lead somewhere.
    AtivaSetaRetroceder = true;
    AtivaSetaAvancar = true;
    // Without a record these four buttons keep their present state, but the sequence below still
    // runs.
    if (const InfosMenuDidatico* r = registro(GuardaNumJogoAtual, "VerificarSetas")) {
        ativa(BtnAudio, r->BtnAudio, "BtnAudio");
        ativa(BtnMenuAtividade, r->BtnMenu, "BtnMenuAtividade");
        ativa(BtnRA, r->BtnRA, "BtnRA");
        ativa(BtnRAScore, r->BtnRA, "BtnRAScore");
    }
    ativa(CanvasBotoes, true, "CanvasBotoes");
    startSequence(Tempo());
}

// Buttons are refreshed after 0.5 s, canvas and camera shown after 1 s in all; a missing
// BotoesDidaticos is logged and does not hold back the canvas.
engine::Sequence UteisDidaticos::Tempo() {
    co_await engine::waitSeconds(0.5f);
    if (auto* botoes = engine::findObjectOfType<BotoesDidaticos>())
        botoes->VerificaStatusBotao();
    else
        engine::Log::error("UteisDidaticos: a cena não tem BotoesDidaticos ativo");
    co_await engine::waitSeconds(0.5f);
    verificaJogo();
}

void UteisDidaticos::verificaJogo() {
    ativa(CanvasPrincipal, true, "CanvasPrincipal");
    ativa(CameraPrincipal, true, "CameraPrincipal");
}

// The change takes about one second: 0.2 + 0.1 + 0.5 + 0.2. Going forward, index 3 becomes 4 and 9
// becomes 0; going back, 0 becomes 9.
engine::Sequence UteisDidaticos::MudaJogo(bool avanca) {
    // The arrows start this on their own component, so the host may be gone at any wait.
    const engine::Ref<UteisDidaticos> self(this);
    iniciaDeslize();
    co_await engine::waitSeconds(0.2f);
    if (!self) co_return;
    ativa(NumAnimado, false, "NumAnimado");
    co_await engine::waitSeconds(0.1f);
    if (!self) co_return;
    // The sign gives the direction, -5000 forward and 5000 back. If "Controle" is missing the
    // slide is skipped, yet the activity still changes.
    if (auto* animacoes = porNome<Animacoes>("Controle"))
        animacoes->MudaJogo(JogoAtual, 0.1f, 0.4f, avanca ? -5000.0f : 5000.0f, 0.0f, 0);
    co_await engine::waitSeconds(0.5f);
    if (!self) co_return;
    // Ten activities in a ring, whatever the length of InfosMenu.
    if (avanca)
        GuardaNumJogoAtual = GuardaNumJogoAtual == 9 ? 0 : GuardaNumJogoAtual + 1;
    else
        GuardaNumJogoAtual = GuardaNumJogoAtual == 0 ? 9 : GuardaNumJogoAtual - 1;
    // Kept equal to the current index, so that a replay, which reloads the scene, starts on this
    // activity and not on the one first chosen in the menu.
    NumJogoMenu = GuardaNumJogoAtual;
    ativa(NumAnimado, true, "NumAnimado");
    co_await engine::waitSeconds(0.2f);
    if (!self) co_return;
    // Before the load, because CarregaPrefabJogo overwrites JogoAtual and the handle to the old
    // activity would be lost, leaving both on the canvas.
    if (auto* antigo = JogoAtual.get()) engine::destroy(*antigo);
    if (const InfosMenuDidatico* r = registro(GuardaNumJogoAtual, "MudaJogo"))
        CarregaPrefabJogo(r->JogoAtual, posiJogosX[0]);
    deslizando_ = false;  // the new activity is in
}

void UteisDidaticos::FimJogo() {
    // The reward's buttons need UI input, which TocarSomDidatico may have switched off at this
    // moment.
    ativa(EvntSystem, true, "EvntSystem");
    // Reported counting from 1: index 0 is activity 1.
    controleGeral::completouDidatico(GuardaNumJogoAtual + 1);
    ativa(CanvasBotoes, false, "CanvasBotoes");
    ativa(CanvasRecompensa, true, "CanvasRecompensa");
    ativa(Recompensa, true, "Recompensa");
    // Only after the panels above are active, since mostraFigura looks its images up by name.
    if (const InfosMenuDidatico* r = registro(GuardaNumJogoAtual, "FimJogo")) {
        mostraFigura("ImgPintar", r->ImgRecompensa);
        mostraFigura("ImgPeca", r->ImgAlbum);
    }
}

void UteisDidaticos::FimJogoRA() { controleGeral::completouDidaticoRA(GuardaNumJogoAtual); }

// Plays the activity's clip through the AudioSource of the running activity and keeps UI input off
// meanwhile, so the sound cannot be started twice over itself by a UI tap.
engine::Sequence UteisDidaticos::TocarSomDidatico() {
    const engine::Ref<UteisDidaticos> self(this);
    ativa(EvntSystem, false, "EvntSystem");
    // A local copy, so that the clip played and the clip measured are the same one, whatever is
    // put into the static during the wait.
    const auto clip = AudioDidatico;
    auto* fonte = JogoAtual ? JogoAtual->getComponent<engine::AudioSource>() : nullptr;
    if (clip && fonte) {
        fonte->playOneShot(clip);
    } else {
        engine::Log::warning("UteisDidaticos.TocarSomDidatico: sem áudio ou sem AudioSource na atividade");
    }
    // A clip of 3 s keeps input off for 3 s; without a clip the wait is 0 and input comes straight
    // back.
    co_await engine::waitSeconds(clip ? static_cast<float>(clip->lengthSeconds()) : 0.0f);
    if (!self) co_return;
    ativa(EvntSystem, true, "EvntSystem");
}

// Swaps the reward box for the score box. The lesson number shown counts from 1, so index 4 reads
// "Lesson 5".
void UteisDidaticos::BotaoRecompensa() {
    if (engine::SceneObject* box = BoxRecompensa ? BoxRecompensa.get() : engine::find("BoxRecompensa"))
        box->setActive(false);
    ativa(Score, true, "Score");
    if (ObjetoDaCena::existe(TxtLesson, "UteisDidaticos", "TxtLesson"))
        TxtLesson->setText("Lesson " + std::to_string(GuardaNumJogoAtual + 1));
}

void UteisDidaticos::BotoesScore(bool avancar) {
    if (!avancar) {
        // Play again: the host starts anew on NumJogoMenu, the activity on screen.
        engine::Scenes::load(engine::Scenes::activeName());
    } else if (GuardaNumJogoAtual < 9) {
        startSequence(MudaJogo(true));
        // Puts the reward back to its opening state, score hidden and pictures shown, ready for
        // the next FimJogo.
        ativa(CanvasRecompensa, false, "CanvasRecompensa");
        ativa(Score, false, "Score");
        ativa(BoxRecompensa, true, "BoxRecompensa");
    } else {
        // From index 9 the score's forward button leaves for the menu, whereas MudaJogo itself
        // would go round to 0.
        voltaAoMenu();
    }
}

void UteisDidaticos::voltaAoMenu() {
    ativa(EvntSystem, false, "EvntSystem");
    // Set before the load, because LoadingDidatico reads it to choose between the menu and this
    // host. Input is already off, so no UI tap can interfere while the scene loads.
    LoadingDidatico::Menu = true;
    engine::Scenes::loadAsync("LoadingJogos");
}

// True while activities are being exchanged; the button handlers then return at once, as JogoAtual
// may be sliding out or about to be destroyed.
bool UteisDidaticos::ignoradoNoDeslize(const char* botao) const {
    if (deslizando_) engine::Log::info(engine::concat("UteisDidaticos.", botao, ": ignorado durante a troca de atividade"));
    return deslizando_;
}

void UteisDidaticos::Ajuda() {
    if (ignoradoNoDeslize("Ajuda")) return;
    // Showing the title canvas replays the lesson-title animation.
    if (existe(CanvasTitulo, "CanvasTitulo")) CanvasTitulo->setActive(!CanvasTitulo->activeSelf());
}

void UteisDidaticos::FecharDidatico() {
    if (ignoradoNoDeslize("FecharDidatico")) return;
    voltaAoMenu();
}

void UteisDidaticos::RA() {
    if (ignoradoNoDeslize("RA")) return;
    if (!existe(CanvasLoad, "CanvasLoad")) return;
    // Showing the canvas before naming the scene is in time: Loading reads Cena only once its wait
    // is over.
    CanvasLoad->setActive(true);
    auto* loading = CanvasLoad->getComponent<Loading>();
    if (!loading) {
        engine::Log::error("UteisDidaticos.RA: CanvasLoad sem Loading");
        return;
    }
    // Index 1 gives "Game2_RA". An index without an entry leaves Cena unchanged, so the records
    // with BtnRA set and this table have to agree.
    for (const auto& c : kCenasRA)
        if (c.indice == GuardaNumJogoAtual) loading->Cena = c.cena;
}

void UteisDidaticos::MenuAtividade() {
    if (ignoradoNoDeslize("MenuAtividade")) return;
    // Reached by registered name, so the host needs no Game9 header; the operation shows the
    // picture menu or hides it if it is open.
    if (auto* game9 = ComponentePorNome::encontra("Game9"))
        ComponentePorNome::chama(*game9, "Menu");
    else
        engine::Log::warning("UteisDidaticos.MenuAtividade: a cena não tem Game9");
}

} // namespace meadow
