// The gallery panel as it ships in the main menu's scene, on a fresh data folder: pictures are
// written into the folder, the panel is shown the way the chooser shows it, and its buttons are
// pressed the way a pupil presses them.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <set>
#include <thread>

#include "engine/core/World.h"
#include "engine/media/Png.h"
#include "engine/platform/Desktop.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "gallery/CacheMiniaturas.h"
#include "gallery/Galeria.h"
#include "gallery/ImagemClique.h"
#include "gallery/OrdemGaleria.h"
#include "navigation/menuPrincipal.h"
#include "shell/Configuracoes.h"
#include "tests/support/ShippedScenes.h"
#include "tests/support/TempFolder.h"

using engine::SceneObject;
using meadow::Galeria;

namespace {

class RecordingSpawner final : public engine::ProcessSpawner {
public:
    std::vector<std::vector<std::string>> started;
    bool spawn(const std::vector<std::string>& argv) override {
        started.push_back(argv);
        return true;
    }
};

struct GalleryPanel : testsupport::ShippedScenes {
    std::shared_ptr<RecordingSpawner> spawner = std::make_shared<RecordingSpawner>();

    GalleryPanel() {
        meadow::Configuracoes::CaminhoGaleria() = fresh.folder().string();
        engine::Desktop::setCurrent(std::make_unique<engine::Desktop>(spawner));
        fresh.store().setString("usuario", "ana");
        EXPECT_TRUE(world.openSceneNow("menuPrincipal"));
        frames(2);
    }
    ~GalleryPanel() override { engine::Desktop::setCurrent(nullptr); }
    meadow::menuPrincipal& menu() { return *world.findObjectsOfType<meadow::menuPrincipal>(true).front(); }
    Galeria& galeria() { return *world.findObjectsOfType<Galeria>(true).front(); }
    SceneObject& objeto(const char* nome) {
        SceneObject* o = galeria().object().findChild(nome);
        if (!o) throw std::runtime_error(std::string("no ") + nome);
        return *o;
    }

    // Pictures named foto1.png … fotoN.png, each of its own width so a thumbnail tells which it
    // shows, saved in that order: foto1 is the oldest.
    void fotos(int n) {
        for (int i = 1; i <= n; ++i) foto("foto" + std::to_string(i) + ".png", 10 + i, 8);
    }
    // Each picture a minute after the one before (file times of quick writes may be equal).
    void foto(const std::string& nome, int w, int h) {
        ASSERT_TRUE(engine::Png::writeFile(engine::Image(w, h, {30, 120, 200, 255}), fresh.folder() / nome));
        std::filesystem::last_write_time(fresh.folder() / nome, salvas_ + std::chrono::minutes(++gravadas_));
    }
    // Written as they come, each a minute after the one before, like foto().
    void arquivo(const std::string& nome, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(fresh.folder() / nome, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::filesystem::last_write_time(fresh.folder() / nome, salvas_ + std::chrono::minutes(++gravadas_));
    }
    std::set<std::string> nomesNaPasta() {
        std::set<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(fresh.folder())) out.insert(e.path().filename().string());
        return out;
    }
    std::filesystem::file_time_type salvas_ = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    int gravadas_ = 0;
    void abre() {
        menu().clickGaleriaSelfie(1);
        frames(2);
    }
    void pagina(bool mais) {
        (mais ? objeto("CaixaGaleria/BtnVai") : objeto("CaixaGaleria/BtnVolta")).getComponent<engine::Button>()->press();
        frames(2);
    }

    std::vector<SceneObject*> miniaturas() {
        std::vector<SceneObject*> out;
        for (auto& c : galeria().object().children())
            if (c->getComponent<meadow::ImagemClique>() && !c->isDestroyPending()) out.push_back(c.get());
        return out;
    }
    // Which page mark shows the "page on screen" picture, as a string of 'x' (current) and 'o'.
    std::string marcas() {
        std::string out;
        for (auto& m : objeto("CaixaGaleria/Indicadores").children()) {
            if (m->isDestroyPending()) continue;
            auto* imagem = m->getComponent<engine::RawImage>();
            out += imagem->texture == galeria().TexturesIndicador.at(0) ? 'x' : 'o';
        }
        return out;
    }
    bool vai() { return objeto("CaixaGaleria/BtnVai").activeSelf(); }
    bool volta() { return objeto("CaixaGaleria/BtnVolta").activeSelf(); }
    engine::Vec2 lugar(int coluna, int linha) {
        const Galeria& g = galeria();
        return {g.InicioPrateleiraX + g.Espaco * coluna, g.InicioPrateleiraY - g.EspacoAbaixo * linha};
    }
    static engine::Vec2 em(const SceneObject* o) { return engine::Vec2(o->localPosition()); }
    static int largura(const SceneObject* miniatura) {
        return miniatura->getComponent<meadow::ImagemClique>()->Imagem->texture->width();
    }
    int prontas() {
        int n = 0;
        for (SceneObject* m : miniaturas()) n += m->getComponent<meadow::ImagemClique>()->Imagem->isActiveAndEnabled();
        return n;
    }
    // The thumbnails decoded ahead are done (on a real clock nothing waits for them).
    static void decodificadasAntes() {
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (meadow::CacheMiniaturas::daGaleria().decodificando() && std::chrono::steady_clock::now() < limite)
            std::this_thread::yield();
        ASSERT_FALSE(meadow::CacheMiniaturas::daGaleria().decodificando());
    }
    void toca(SceneObject* miniatura) {
        miniatura->getComponent<engine::Button>()->press();
        frames(1);
    }
};

std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A PNG that only announces a picture of 16384x16384: a valid header and nothing behind it.
std::vector<std::uint8_t> soCabecalhoGigante() {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto chunk = [&](const char* tipo, std::vector<std::uint8_t> dados) {
        const auto n = static_cast<std::uint32_t>(dados.size());
        for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<std::uint8_t>(n >> s));
        const std::size_t inicio = png.size();
        png.insert(png.end(), tipo, tipo + 4);
        png.insert(png.end(), dados.begin(), dados.end());
        const std::uint32_t c = crc32(png.data() + inicio, png.size() - inicio);
        for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<std::uint8_t>(c >> s));
    };
    chunk("IHDR", {0, 0, 0x40, 0, 0, 0, 0x40, 0, 8, 6, 0, 0, 0});
    chunk("IDAT", {});
    chunk("IEND", {});
    return png;
}

// A real picture cut in half: its header is fine, its rows end too early.
std::vector<std::uint8_t> cortada() {
    engine::Image imagem(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) imagem.setPixel(x, y, {static_cast<std::uint8_t>(x * 37 + y * 11), 90, 200, 255});
    auto bytes = engine::Png::encode(imagem).value();
    bytes.resize(bytes.size() / 2);
    return bytes;
}

} // namespace

TEST_F(GalleryPanel, SevenPicturesMakeTwoPagesOfSixAndOne) {
    fotos(7);
    abre();
    EXPECT_EQ(fresh.store().getString("Caminho"), fresh.folder().string() + "/");
    auto page0 = miniaturas();
    ASSERT_EQ(page0.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(em(page0[i]), lugar(i % 3, i / 3)) << "thumbnail " << i;
        // Newest first.
        EXPECT_EQ(page0[i]->getComponent<meadow::ImagemClique>()->url,
                  fresh.folder().string() + "/foto" + std::to_string(7 - i) + ".png");
        EXPECT_EQ(page0[i]->localScale(), engine::Vec3(1));
    }
    EXPECT_EQ(marcas(), "xo");
    EXPECT_TRUE(vai());
    EXPECT_FALSE(volta());

    pagina(true);
    auto page1 = miniaturas();
    ASSERT_EQ(page1.size(), 1u);
    EXPECT_EQ(em(page1[0]), lugar(0, 0));
    EXPECT_EQ(largura(page1[0]), 11);
    EXPECT_EQ(marcas(), "ox");
    EXPECT_FALSE(vai());
    EXPECT_TRUE(volta());

    pagina(false);
    EXPECT_EQ(miniaturas().size(), 6u);
    EXPECT_EQ(marcas(), "xo");
}

TEST_F(GalleryPanel, OnePageOrNoneShowsNeitherPageButton) {
    const std::pair<int, std::string> cases[] = {{6, "x"}, {1, "x"}, {0, ""}};
    for (const auto& [n, esperado] : cases) {
        for (const auto& e : std::filesystem::directory_iterator(fresh.folder()))
            if (e.path().extension() == ".png") std::filesystem::remove(e.path());
        fotos(n);
        abre();
        EXPECT_EQ(miniaturas().size(), static_cast<std::size_t>(n)) << n << " pictures";
        EXPECT_EQ(marcas(), esperado) << n << " pictures";
        EXPECT_FALSE(vai()) << n << " pictures";
        EXPECT_FALSE(volta()) << n << " pictures";
        menu().clickFechaGaleria();
        frames(10);
        ASSERT_FALSE(menu().TelaGaleria->activeSelf());
    }
}

TEST_F(GalleryPanel, FourPlacesARowStillHoldSixAPage) {
    fotos(8);
    galeria().Vagas = 4;
    abre();
    auto page0 = miniaturas();
    ASSERT_EQ(page0.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(em(page0[i]), lugar(i % 4, i / 4)) << "thumbnail " << i;
}

TEST_F(GalleryPanel, AFileThatIsNoPictureLosesItsSlotAndOnlyPngFilesAreListed) {
    fotos(3);
    std::ofstream(fresh.folder() / "foto2.png", std::ios::binary) << "not a picture at all";
    std::filesystem::last_write_time(fresh.folder() / "foto2.png", salvas_ + std::chrono::minutes(2));
    std::ofstream(fresh.folder() / "notas.txt") << "hello";
    abre();
    EXPECT_EQ(galeria().arquivos(), (std::vector<std::string>{"foto3.png", "foto2.png", "foto1.png"}));
    auto shown = miniaturas();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(largura(shown[0]), 13);
    EXPECT_EQ(largura(shown[1]), 11);
    EXPECT_EQ(em(shown[1]), lugar(1, 0));  // the next file took the broken one's slot
    EXPECT_TRUE(engine::Log::contains("foto2.png\" não é uma imagem PNG válida"));
    EXPECT_EQ(marcas(), "x");
}

// Damaged, cut and impossibly large files among the newest: none keeps a slot, none counts as a
// page, and the good pictures fill page one in their order.
TEST_F(GalleryPanel, OnlyPicturesThatCanBeShownTakeSlotsAndCountInThePages) {
    foto("foto1.png", 11, 8);
    foto("foto2.png", 12, 8);
    arquivo("cortada.png", cortada());
    foto("foto3.png", 13, 8);
    arquivo("gigante.png", soCabecalhoGigante());
    foto("foto4.png", 14, 8);
    arquivo("lixo.png", {'n', 'o', 'p', 'e'});
    foto("foto5.png", 15, 8);
    foto("foto6.png", 16, 8);
    const auto antes = nomesNaPasta();
    abre();
    auto shown = miniaturas();
    ASSERT_EQ(shown.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(largura(shown[i]), 16 - i) << "thumbnail " << i;
        EXPECT_EQ(em(shown[i]), lugar(i % 3, i / 3)) << "thumbnail " << i;
    }
    EXPECT_EQ(marcas(), "x");
    EXPECT_FALSE(vai());
    for (const char* nome : {"cortada.png", "gigante.png", "lixo.png"})
        EXPECT_TRUE(engine::Log::contains(std::string(nome) + "\" não é uma imagem PNG válida")) << nome;
    EXPECT_EQ(nomesNaPasta(), antes) << "the gallery writes nothing into the picture folder";

    // A seventh good picture makes a second page, and it holds that one alone.
    menu().clickFechaGaleria();
    frames(10);
    foto("foto7.png", 17, 8);
    abre();
    EXPECT_EQ(marcas(), "xo");
    pagina(true);
    ASSERT_EQ(miniaturas().size(), 1u);
    EXPECT_EQ(largura(miniaturas()[0]), 11);
    EXPECT_FALSE(vai());
}

// A thumbnail has the pixels its frame shows on the screen, the enlarged picture those of the
// picture area, both decoded off the main thread; the decoder never holds a picture whole.
TEST_F(GalleryPanel, ThumbnailsAndTheEnlargedPictureAreDecodedAtTheSizeTheyAreShown) {
    engine::Image grande(1800, 1200);
    for (int y = 0; y < grande.height(); ++y)
        for (int x = 0; x < grande.width(); ++x) grande.setPixel(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 80, 255});
    ASSERT_TRUE(engine::Png::writeFile(grande, fresh.folder() / "grande.png"));
    const std::size_t antes = engine::PngDecoderMemory::inUse();
    engine::PngDecoderMemory::resetPeak();
    abre();
    EXPECT_LT(engine::PngDecoderMemory::peak() - antes, 1800u * 1200 * 4 / 8) << "the thumbnail and a row, never the picture";

    SceneObject* miniatura = miniaturas().at(0);
    auto* foto = miniatura->getComponent<meadow::ImagemClique>()->Imagem.get();
    const auto& pequena = foto->texture->image();
    EXPECT_EQ(foto->texture->width(), 1800) << "layouts see the picture's own size";
    const float naTela = foto->object().rect()->sizeDelta().x * foto->object().lossyScale().x;
    EXPECT_NEAR(pequena.width(), naTela, 1.0f);
    EXPECT_TRUE(foto->isActiveAndEnabled());

    toca(miniatura);
    auto* imagem = objeto("ImagemGrande/ImagemGrandeColocado").getComponent<engine::RawImage>();
    ASSERT_NE(imagem->texture.value, foto->texture.value);
    EXPECT_EQ(imagem->texture->width(), 1800);
    const float ampliada = 1800 * imagem->object().localScale().x * imagem->object().parent()->lossyScale().x;
    EXPECT_NEAR(imagem->texture->image().width(), std::min(ampliada, 1800.0f), 1.0f);
    EXPECT_EQ(Galeria::ImagemClicada, foto->texture.value) << "the shared state keeps the thumbnail's texture";
}

// On a real clock no frame waits for a picture: frames go on while the frames of the page fill
// in, and the page ends as it does on the virtual clock; so does the enlarged picture.
TEST_F(GalleryPanel, OnARealClockThePageFillsInOverLaterFrames) {
    world.setWaitsForBackgroundWork(false);
    fotos(7);
    abre();
    auto prontas = [&] {
        int n = 0;
        for (SceneObject* m : miniaturas()) n += m->getComponent<meadow::ImagemClique>()->Imagem->isActiveAndEnabled();
        return n;
    };
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (prontas() < 6 && std::chrono::steady_clock::now() < limite) frames(1);
    auto shown = miniaturas();
    ASSERT_EQ(shown.size(), 6u);
    ASSERT_EQ(prontas(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(largura(shown[i]), 17 - i) << "thumbnail " << i;
        EXPECT_EQ(em(shown[i]), lugar(i % 3, i / 3)) << "thumbnail " << i;
        EXPECT_TRUE(shown[i]->getComponent<engine::Button>()->interactable) << "thumbnail " << i;
    }
    EXPECT_EQ(marcas(), "xo");

    // The enlarged picture starts as its thumbnail and is sharpened once decoded for the screen.
    foto("grande.png", 900, 600);
    menu().clickFechaGaleria();
    frames(10);
    abre();
    while (prontas() < 6 && std::chrono::steady_clock::now() < limite) frames(1);
    auto* pequena = miniaturas().at(0)->getComponent<meadow::ImagemClique>()->Imagem.get();
    ASSERT_TRUE(pequena->texture);
    toca(miniaturas().at(0));
    auto* imagem = objeto("ImagemGrande/ImagemGrandeColocado").getComponent<engine::RawImage>();
    while (imagem->texture == pequena->texture && std::chrono::steady_clock::now() < limite) frames(1);
    ASSERT_NE(imagem->texture, pequena->texture);
    EXPECT_EQ(imagem->texture->width(), 900);
    EXPECT_GT(imagem->texture->decodedScale(), pequena->texture->decodedScale());
}

TEST_F(GalleryPanel, APageSeenAgainShowsTheThumbnailsKeptInMemoryUntilAFileIsWrittenAnew) {
    fotos(2);
    auto texturas = [&] {
        std::vector<std::shared_ptr<engine::Texture>> out;
        for (SceneObject* m : miniaturas()) out.push_back(m->getComponent<meadow::ImagemClique>()->Imagem->texture.value);
        return out;
    };
    auto reabre = [&] {
        menu().clickFechaGaleria();
        frames(10);
        abre();
    };
    abre();
    const auto primeira = texturas();
    ASSERT_EQ(primeira.size(), 2u);
    reabre();
    EXPECT_EQ(texturas(), primeira);
    foto("foto1.png", 30, 8);  // written anew: now the newest
    reabre();
    const auto depois = texturas();
    ASSERT_EQ(depois.size(), 2u);
    EXPECT_EQ(largura(miniaturas()[0]), 30);
    EXPECT_NE(depois[0], primeira[1]);
    EXPECT_EQ(depois[1], primeira[0]);
}

// Closed, the gallery keeps in memory only what its next opening shows: the first page's
// thumbnails, which show again as they were; the second page's come again from their files.
TEST_F(GalleryPanel, ClosedItKeepsOnlyTheFirstPagesThumbnails) {
    fotos(8);
    abre();
    auto texturas = [&] {
        std::vector<std::shared_ptr<engine::Texture>> out;
        for (SceneObject* m : miniaturas()) out.push_back(m->getComponent<meadow::ImagemClique>()->Imagem->texture.value);
        return out;
    };
    const auto primeira = texturas();
    ASSERT_EQ(primeira.size(), 6u);
    pagina(true);
    ASSERT_EQ(miniaturas().size(), 2u);
    EXPECT_EQ(meadow::CacheMiniaturas::daGaleria().tamanho(), 8u);
    menu().clickFechaGaleria();
    frames(10);
    EXPECT_EQ(meadow::CacheMiniaturas::daGaleria().tamanho(), 6u);
    abre();
    EXPECT_EQ(texturas(), primeira);
    pagina(true);
    EXPECT_EQ(miniaturas().size(), 2u);
    EXPECT_EQ(largura(miniaturas()[1]), 11);  // foto1, the oldest, decoded again
}

// Ahead of the tap: the first page decoded while the menu stands idle, and a picture the app
// saves made small from its own pixels. Either way the tap shows the page in its own frame, with
// the pixels a decoding of the file gives.
TEST_F(GalleryPanel, ThumbnailsDecodedAheadShowTheFirstPageInTheFrameOfTheTap) {
    fotos(7);
    seconds(1.5);
    decodificadasAntes();
    world.setWaitsForBackgroundWork(false);
    menu().clickGaleriaSelfie(1);
    frames(1);
    ASSERT_EQ(miniaturas().size(), 6u);
    EXPECT_EQ(prontas(), 6);
    EXPECT_EQ(largura(miniaturas()[0]), 17);
    menu().clickFechaGaleria();
    frames(10);

    // As a selfie or a painting is saved: the file written, then its pixels handed over.
    engine::Image salva(900, 600);
    for (int y = 0; y < salva.height(); ++y)
        for (int x = 0; x < salva.width(); ++x)
            salva.setPixel(x, y, {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 3), 90, static_cast<std::uint8_t>(255 - x % 5)});
    const auto arquivo = fresh.folder() / "Selfie_2-3-2099-90000.png";
    ASSERT_TRUE(engine::Png::writeFile(salva, arquivo));
    meadow::CacheMiniaturas::daGaleria().guardaSalva(arquivo, std::make_shared<const engine::Image>(salva));
    decodificadasAntes();
    menu().clickGaleriaSelfie(1);
    frames(1);
    EXPECT_EQ(prontas(), 6);
    const auto& textura = miniaturas().at(0)->getComponent<meadow::ImagemClique>()->Imagem->texture;
    ASSERT_EQ(textura->width(), 900);
    ASSERT_LT(textura->decodedScale(), 1.0);
    EXPECT_EQ(textura->image(), engine::Texture::fromPngFileAtScale(arquivo, textura->decodedScale())->image());
}

// A file decoded ahead that fails leaves its slot when the page shows, as one decoded then does.
TEST_F(GalleryPanel, AFileThatFailedAheadLosesItsSlotWhenThePageShows) {
    fotos(6);
    arquivo("cortada.png", cortada());
    seconds(1.5);
    decodificadasAntes();
    abre();
    auto shown = miniaturas();
    ASSERT_EQ(shown.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(largura(shown[i]), 16 - i) << "thumbnail " << i;
    EXPECT_TRUE(engine::Log::contains("cortada.png\" não é uma imagem PNG válida"));
}

TEST_F(GalleryPanel, ATappedThumbnailIsEnlargedAndSharedAndClosedByTheMenu) {
    fotos(2);
    abre();
    SceneObject& grande = objeto("ImagemGrande");
    toca(miniaturas()[0]);
    ASSERT_TRUE(grande.activeSelf());
    EXPECT_EQ(grande.siblingIndex(), static_cast<int>(grande.parent()->childCount()) - 1);
    auto* imagem = grande.findChild("ImagemGrandeColocado")->getComponent<engine::RawImage>();
    EXPECT_EQ(imagem->texture->width(), 12);
    EXPECT_EQ(imagem->object().rect()->sizeDelta(), engine::Vec2(12, 8));
    // It fills the picture area, keeping its aspect: here the area's height.
    EXPECT_EQ(imagem->object().localScale(), engine::Vec3(Galeria::LimiteImagemGrande.y / 8));
    EXPECT_LE(12 * imagem->object().localScale().x, Galeria::LimiteImagemGrande.x);
    const std::string caminho = fresh.folder().string() + "/foto2.png";
    EXPECT_EQ(fresh.store().getString("NomeImg"), caminho);

    grande.findChild("BtnCompartilhar")->getComponent<engine::Button>()->press();
    EXPECT_TRUE(engine::Log::contains("caminho " + caminho));
    ASSERT_EQ(spawner->started.size(), 1u);
    EXPECT_EQ(spawner->started[0], (std::vector<std::string>{engine::Desktop::kOpener, caminho}));

    grande.findChild("BtnFecharImagem")->getComponent<engine::Button>()->press();
    EXPECT_FALSE(grande.activeSelf());
}

TEST_F(GalleryPanel, AHugePictureIsEnlargedOnlyAsFarAsThePanelHolds) {
    foto("largo.png", 8000, 100);
    abre();
    toca(miniaturas().at(0));
    auto* imagem = objeto("ImagemGrande/ImagemGrandeColocado").getComponent<engine::RawImage>();
    const float escala = imagem->object().localScale().x;
    EXPECT_LT(escala, 0.4f);
    EXPECT_NEAR(8000 * escala, Galeria::LimiteImagemGrande.x, 0.5f);
}

TEST_F(GalleryPanel, DeletingTheOnlyPictureOfPageTwoGoesBackToPageOne) {
    fotos(7);
    abre();
    pagina(true);
    toca(miniaturas().at(0));
    objeto("ImagemGrande/BtnApagar").getComponent<engine::Button>()->press();
    ASSERT_TRUE(objeto("ImagemGrande/Pergunta").activeSelf());

    // "No" keeps the picture and the enlarged panel.
    objeto("ImagemGrande/Pergunta/CaixaPergunta/BtnNaoApagar").getComponent<engine::Button>()->press();
    EXPECT_FALSE(objeto("ImagemGrande/Pergunta").activeSelf());
    EXPECT_TRUE(objeto("ImagemGrande").activeSelf());
    EXPECT_TRUE(std::filesystem::exists(fresh.folder() / "foto1.png"));

    objeto("ImagemGrande/BtnApagar").getComponent<engine::Button>()->press();
    objeto("ImagemGrande/Pergunta/CaixaPergunta/BtnSimApagar").getComponent<engine::Button>()->press();
    frames(2);
    EXPECT_FALSE(std::filesystem::exists(fresh.folder() / "foto1.png"));
    EXPECT_FALSE(objeto("ImagemGrande").activeSelf());
    EXPECT_FALSE(objeto("ImagemGrande/Pergunta").activeSelf());
    EXPECT_EQ(miniaturas().size(), 6u);
    EXPECT_EQ(galeria().paginaNaTela(), 0);
    EXPECT_EQ(marcas(), "x");
    EXPECT_FALSE(volta());
    EXPECT_FALSE(vai());
}

TEST_F(GalleryPanel, DeletingAPictureAlreadyGoneStillRefreshesAndCloses) {
    fotos(2);
    abre();
    toca(miniaturas().at(0));
    std::filesystem::remove(fresh.folder() / "foto2.png");
    galeria().ClicouDelResp(true);
    frames(2);
    EXPECT_FALSE(objeto("ImagemGrande").activeSelf());
    EXPECT_EQ(miniaturas().size(), 1u);
}

// The path to delete is shared state anything may have set; only a picture this gallery listed,
// in its own folder, is ever removed.
TEST_F(GalleryPanel, DeleteAndShareTouchOnlyPicturesTheGalleryListed) {
    fotos(1);
    testsupport::TempFolder fora;
    fora.write("alheia.png", "x");
    abre();
    foto("depois.png", 4, 4);  // in the folder, but saved after the listing
    const std::string pasta = fresh.folder().string();
    // First: each refusal still refreshes, and the refresh lists "depois.png".
    const std::string alvos[] = {pasta + "/depois.png", fora.file("alheia.png"), pasta + "/preferences.sqlite",
                                 pasta + "/../" + fresh.folder().filename().string() + "/preferences.sqlite",
                                 pasta + "/sub/foto1.png", ""};
    for (const std::string& alvo : alvos) {
        Galeria::ImagemClicadaTXT = alvo;
        galeria().Compartilhar();
        galeria().ClicouDelResp(true);
        frames(2);
    }
    EXPECT_TRUE(std::filesystem::exists(fora / "alheia.png"));
    EXPECT_TRUE(std::filesystem::exists(fresh.folder() / "preferences.sqlite"));
    EXPECT_TRUE(std::filesystem::exists(fresh.folder() / "depois.png"));
    EXPECT_TRUE(std::filesystem::exists(fresh.folder() / "foto1.png"));
    EXPECT_TRUE(spawner->started.empty());
    EXPECT_TRUE(engine::Log::contains("não é uma foto da galeria; nada foi apagado"));
}

TEST_F(GalleryPanel, APictureSavedWhileThePanelIsHiddenIsListedWhenItShowsAgain) {
    fotos(6);
    abre();
    pagina(true);  // nothing after the last page: the refresh falls back to page 0
    EXPECT_EQ(galeria().paginaNaTela(), 0);
    menu().clickFechaGaleria();
    frames(10);
    foto("Selfie_1-2-2026-93015.png", 30, 20);
    abre();
    EXPECT_EQ(galeria().arquivos().size(), 7u);
    EXPECT_EQ(marcas(), "xo");
    EXPECT_TRUE(vai());
}

// Listed by name, day first without padding, a new picture could land mid-list.
TEST_F(GalleryPanel, TheNewestPictureComesFirstByTheDayInItsNameThenByItsFileTime) {
    foto("Selfie_10-3-2020-93015.png", 21, 8);
    foto("Pintura_9-3-2020-2359.png", 22, 8);
    foto("Pintura_2-11-2019-1200.png", 23, 8);  // saved later, but of an earlier day
    foto("Selfie_10-3-2020-8.png", 24, 8);      // the same day as the first, saved later
    foto("Selfie_10-3-2020-8-2.png", 25, 8);
    foto("desenho.png", 26, 8);                 // no date in the name: its file time, today
    abre();
    EXPECT_EQ(galeria().arquivos(),
              (std::vector<std::string>{"desenho.png", "Selfie_10-3-2020-8-2.png", "Selfie_10-3-2020-8.png",
                                        "Selfie_10-3-2020-93015.png", "Pintura_9-3-2020-2359.png",
                                        "Pintura_2-11-2019-1200.png"}));
}

TEST(DiaNoNome, ReadsTheDayOfASavedPictureOnly) {
    EXPECT_EQ(meadow::diaNoNome("Pintura_5-3-2025-973.png"), 20250305);
    EXPECT_EQ(meadow::diaNoNome("Selfie_31-12-2024-235959.png"), 20241231);
    EXPECT_EQ(meadow::diaNoNome("Selfie_1-1-2026-0-3.png"), 20260101);
    for (const char* nome : {"foto1.png", "Pintura_0-3-2025-1.png", "Pintura_5-13-2025-1.png", "Pintura_5-3-25-1.png",
                             "Selfie_5-3-2025.png", "Outra_5-3-2025-1.png", "Pintura_5-3-2025-1.png.txt"})
        EXPECT_EQ(meadow::diaNoNome(nome), std::nullopt) << nome;
}
