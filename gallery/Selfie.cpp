/*
 * Runs the selfie screen, from the live camera picture to the saved photo. start opens the camera
 * and update brings its frames to mostraCamera; with no front camera webcamTexture stays null and
 * the rest works without it. TiraFoto hides the controls and then sets two things going:
 * pedeCaptura, whose callback reports through fotoTirada, and VoltaBotoes, which brings the
 * buttons back by the clock without waiting for that result. fotosTiradas_ lets an older
 * VoltaBotoes notice that a newer photo has been taken.
 */
#include "gallery/Selfie.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Text.h"
#include "gallery/CacheMiniaturas.h"
#include "shell/Configuracoes.h"
#include "shell/NomeComData.h"
#include "shell/ObjetoDaCena.h"
#include "shell/controleGeral.h"

namespace meadow {

// The quoted names are plain strings the compiler does not compare with the members, so renaming a
// member leaves its registered name as it was.
static const engine::Registration<Selfie> registration("Selfie", [](engine::TypeBuilder<Selfie>& t) {
    t.field("Imagem", &Selfie::Imagem)
        .field("telaLoading", &Selfie::telaLoading)
        .field("BTN", &Selfie::BTN)
        .field("BtnMenu", &Selfie::BtnMenu)
        .field("BtnVoltar", &Selfie::BtnVoltar)
        .field("Buddy", &Selfie::Buddy)
        .field("BoxFiltro", &Selfie::BoxFiltro)
        .field("BoxImgFiltro", &Selfie::BoxImgFiltro)
        .field("PrefabFiltro", &Selfie::PrefabFiltro)
        .field("ListaFiltros", &Selfie::ListaFiltros)
        .field("Flash", &Selfie::Flash)
        .field("Aviso", &Selfie::Aviso)
        .field("SemCamera", &Selfie::SemCamera);
    t.op("TiraFoto", &Selfie::TiraFoto)
        .op("CliqueMenuFlitro", &Selfie::CliqueMenuFlitro)
        .op("Filtro", &Selfie::Filtro)
        .op("LimparTodosFiltro", &Selfie::LimparTodosFiltro)
        .op("Volta", &Selfie::Volta);
});

namespace {

// A photo whose names keep being taken by someone else gives up after this many seconds on.
constexpr int kTentativasNome = 5;
constexpr const char* kPrefixo = "Selfie_";

void mostra(const engine::ObjectRef& objeto, bool ativo, const char* campo) { ObjetoDaCena::ativa(objeto, ativo, "Selfie", campo); }

// A child can still be listed while its destruction is pending; skipping it keeps two clearings in
// a row from destroying it twice.
void destroiFilhos(engine::SceneObject& pai) {
    for (const auto& filho : pai.children())
        if (!filho->isDestroyPending()) engine::destroy(*filho);
}

} // namespace

std::string Selfie::NomeFoto(const engine::LocalDateTime& q) { return NomeComData::nome(kPrefixo, q); }

std::string Selfie::NomeLivre(engine::LocalDateTime quando, const std::function<bool(const std::string&)>& existe) {
    return NomeComData::livre(kPrefixo, quando, existe);
}

// The first camera that faces the user is taken and the search stops there. Without one the method
// returns early, which is why every later use of webcamTexture checks it first.
void Selfie::start() {
    engine::CameraDevices::requestPermission();
    for (const engine::CameraDevice& camera : engine::CameraDevices::available()) {
        if (!camera.facesUser) continue;
        CameraFrente = camera;
        achou = true;
        engine::Log::info(engine::concat("Selfie: câmera frontal ", camera.name));
    }
    if (!achou) {
        engine::Log::info("Selfie: nenhuma câmera frontal; a imagem fica como está");
        // Buddy's "Sorria!" would ask for a smile no camera sees.
        mostra(Buddy, false, "Buddy");
        mostra(SemCamera, true, "SemCamera");
        return;
    }
    webcamTexture = std::make_unique<engine::CameraTexture>(CameraFrente, engine::CameraTexture::View::Mirrored);
    webcamTexture->play();
    mostraCamera();
}

void Selfie::update() {
    // The fade stands before the camera check so that it also runs on a device with no front
    // camera.
    if (flashRestante_ > 0) {
        flashRestante_ -= engine::Time::deltaTime();
        if (engine::UiImage* flash = Flash.get()) {
            // The alpha follows the time left: 0.07 s of 0.35 s gives 0.2. The last step usually
            // goes below zero, hence the lower bound.
            flash->color.a = std::max(flashRestante_, 0.0f) / kDuracaoFlash;
            if (flashRestante_ <= 0) flash->object().setActive(false);
        }
    }
    if (!webcamTexture) return;
    webcamTexture->update();
    mostraCamera();
}

void Selfie::onDestroy() {
    if (webcamTexture) webcamTexture->stop();
}

// Scales the picture evenly, then works out which centred part of it falls inside the frame. A
// frame of 1000 × 500 and a camera of 400 × 400 have ratios 2.5 and 1.25. Covering would need 2.5,
// but the limit is 1.25 / 0.85, about 1.47, so the picture becomes about 588 × 588. The element is
// then 588 × 500 and shows the part (0, 0.075, 1, 0.85), with free space at both sides.
Selfie::Encaixe Selfie::encaixa(engine::Vec2 moldura, engine::Vec2 camera) {
    // A side of zero, such as a frame not laid out yet, would end in a division by zero; the whole
    // picture in the frame as given is returned instead.
    if (moldura.x <= 0 || moldura.y <= 0 || camera.x <= 0 || camera.y <= 0) return {moldura, {0, 0, 1, 1}};
    // Covering the frame, unless that cuts off more than kCorteMaximo of a side: then smaller.
    const float cobre = std::max(moldura.x / camera.x, moldura.y / camera.y);
    // At the smaller ratio the whole picture fits. Dividing by 1 - kCorteMaximo enlarges it until
    // exactly that share of one side lies outside.
    const float limite = std::min(moldura.x / camera.x, moldura.y / camera.y) / (1 - kCorteMaximo);
    const engine::Vec2 mostrado = camera * std::min(cobre, limite);
    const engine::Vec2 visivel = glm::min(mostrado, moldura);
    const engine::Vec2 parte = visivel / mostrado;
    return {visivel, {(1 - parte.x) / 2, (1 - parte.y) / 2, parte.x, parte.y}};
}

// The live picture goes on Imagem once it has a frame (until then Imagem shows what the scene
// gave it), centred on its parent and fitted by encaixa; the camera texture is already the
// mirror a front camera shows.
void Selfie::mostraCamera() {
    auto* imagem = Imagem.get();
    if (!imagem || !webcamTexture || webcamTexture->frameCount() == 0) return;
    imagem->texture = engine::AssetRef<engine::Texture>(webcamTexture->texture());
    engine::RectTransform* r = imagem->object().rect();
    const engine::SceneObject* pai = imagem->object().parent();
    // With no parent frame to fit into, the picture is still shown, in the place and size the
    // element already had.
    if (!r || !pai || !pai->rect()) return;
    const Encaixe e = encaixa(pai->rect()->size(), {static_cast<float>(webcamTexture->width()),
                                                    static_cast<float>(webcamTexture->height())});
    r->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r->setAnchoredPosition({0, 0});
    r->setSizeDelta(e.tamanho);
    imagem->uvRect = e.uv;
}

// Everything that must not be in the photo is hidden before the capture is requested. BoxImgFiltro
// stays, as its stickers belong in the picture. VoltaBotoes does not show BoxFiltro again, so the
// filter box stays closed after a photo.
void Selfie::TiraFoto() {
    mostra(BTN, false, "BTN");
    mostra(BtnMenu, false, "BtnMenu");
    mostra(BtnVoltar, false, "BtnVoltar");
    mostra(BoxFiltro, false, "BoxFiltro");
    if (SemCamera) SemCamera->setActive(false);
    if (Aviso) Aviso->setActive(false);
    ++fotosTiradas_;
    pedeCaptura(engine::LocalClock::now(), kTentativasNome);
    if (auto som = engine::Resources::load<engine::AudioClip>(kSomFlash))
        startSequence(controleGeral::TocarSom(som, engine::Ref<engine::AudioSource>(object().getComponent<engine::AudioSource>())));
    else
        engine::Log::error(engine::concat("Selfie: o som ", kSomFlash, " não carregou"));
    // Started whether or not the sound loaded, since nothing else brings the buttons back.
    startSequence(VoltaBotoes());
}

// `tentativas` counts the requests left, this one included: it starts at 5, so a name can be lost
// four times and still be followed by another request. NomeLivre has already passed over the names
// that exist now; NameTaken covers one that appears between that check and the write.
void Selfie::pedeCaptura(engine::LocalDateTime quando, int tentativas) {
    const engine::DataFolder pasta(Configuracoes::CaminhoGaleria());
    const std::string nome = NomeLivre(quando, [&](const std::string& n) { return pasta.exists(n); });
    // The result may arrive after the screen is gone, so `eu` is tested before each use. The
    // thumbnail is kept even then, because the photo exists either way.
    engine::Ref<Selfie> eu(this);
    engine::ScreenCaptures::requestNew(pasta.path() / nome, [eu, quando, tentativas](const engine::CaptureResult& r) {
        if (r.outcome == engine::CaptureOutcome::Written) {
            engine::Log::info(engine::concat("Selfie: foto salva em ", r.path.string()));
            // The gallery's thumbnail comes from these pixels, not from reading the file again.
            CacheMiniaturas::daGaleria().guardaSalva(r.path, r.picture);
            if (eu) eu->fotoTirada(true);
            return;
        }
        // Someone took the name in the meantime: the next free second, in the next frame.
        if (r.outcome == engine::CaptureOutcome::NameTaken && tentativas > 1 && eu) {
            // If the name of 09:05:30 was lost, the search goes on from 09:05:31 with one request
            // fewer.
            eu->pedeCaptura(engine::LocalClock::plusSeconds(quando, 1), tentativas - 1);
            return;
        }
        engine::Log::error(engine::concat("Selfie: a foto não foi salva: ", r.error));
        if (eu) eu->fotoTirada(false);
    });
}

// After the captured frame, so neither the flash nor the line is ever in the photo.
void Selfie::fotoTirada(bool salva) {
    if (salva)
        if (engine::UiImage* flash = Flash.get()) {
            // The previous fade left the alpha at 0, so it is set back before the object is shown;
            // update counts down from here.
            flash->color.a = 1;
            flash->object().setActive(true);
            flashRestante_ = kDuracaoFlash;
        }
    mostraAviso(salva ? FOTO_SALVA : FOTO_NAO_SALVA);
}

void Selfie::mostraAviso(const std::string& texto) {
    engine::SceneObject* aviso = Aviso.get();
    if (!aviso) return;
    engine::Text* t = aviso->getComponent<engine::Text>();
    // The child "Texto" is used only when the object has no Text of its own.
    if (engine::SceneObject* filho = aviso->findChild("Texto"); !t && filho) t = filho->getComponent<engine::Text>();
    if (t) t->text = texto;
    aviso->setActive(true);
}

// Runs on fixed waits from the shutter: the buttons return after kEsperaBotoes even if the photo
// failed.
engine::Sequence Selfie::VoltaBotoes() {
    co_await engine::waitSeconds(kEsperaBotoes);
    mostra(BTN, true, "BTN");
    mostra(BtnMenu, true, "BtnMenu");
    mostra(BtnVoltar, true, "BtnVoltar");
    // The stickers belong to one photo; they go now, well after the shutter, and the next photo
    // starts without any.
    if (auto* caixa = BoxImgFiltro.get())
        destroiFilhos(*caixa);
    else
        ObjetoDaCena::existe(BoxImgFiltro, "Selfie", "BoxImgFiltro");
    // The saved line goes a while after the buttons, unless another photo was taken meanwhile.
    const int foto = fotosTiradas_;
    co_await engine::waitSeconds(kMostraAviso);
    if (foto != fotosTiradas_) co_return;
    if (Aviso) Aviso->setActive(false);
    // TiraFoto hid this line for the photo; it returns only on a screen without a camera, once the
    // saved line has made room.
    if (!achou && SemCamera) SemCamera->setActive(true);
}

void Selfie::CliqueMenuFlitro() {
    if (!ObjetoDaCena::existe(BoxFiltro, "Selfie", "BoxFiltro")) return;
    BoxFiltro->setActive(!BoxFiltro->activeSelf());
}

void Selfie::Filtro(int id) {
    // A list of four accepts 0 to 3; a place in the list that holds no texture is refused too.
    if (id < 0 || static_cast<std::size_t>(id) >= ListaFiltros.size() || !ListaFiltros[static_cast<std::size_t>(id)]) {
        engine::Log::error(engine::concat("Selfie: não há filtro ", id, " (a lista tem ", ListaFiltros.size(), ")"));
        return;
    }
    if (!ObjetoDaCena::existe(PrefabFiltro, "Selfie", "PrefabFiltro") ||
        !ObjetoDaCena::existe(BoxImgFiltro, "Selfie", "BoxImgFiltro"))
        return;
    // Each call adds one more sticker beside those already there, and they pile up until
    // LimparTodosFiltro or the next photo removes them.
    engine::SceneObject& filtro = engine::instantiate(*PrefabFiltro, BoxImgFiltro.get());
    if (auto* imagem = filtro.getComponent<engine::RawImage>()) {
        imagem->texture = ListaFiltros[static_cast<std::size_t>(id)];
        // The texture must be set first, as the native size is taken from it.
        imagem->setNativeSize();
    } else {
        engine::Log::error("Selfie: PrefabFiltro não tem RawImage");
    }
    // This is a toggle, so it closes the box only because the choice is made while the box is
    // open. The early returns above leave it open.
    CliqueMenuFlitro();
}

void Selfie::LimparTodosFiltro() {
    if (ObjetoDaCena::existe(BoxImgFiltro, "Selfie", "BoxImgFiltro")) destroiFilhos(*BoxImgFiltro);
    CliqueMenuFlitro();
}

// Stops the camera as soon as the loading screen is up. The camera object itself is kept, so
// update still runs on it and onDestroy calls stop once more.
void Selfie::Volta() {
    mostra(telaLoading, true, "telaLoading");
    if (webcamTexture) webcamTexture->stop();
    mostra(Buddy, false, "Buddy");
}

} // namespace meadow
