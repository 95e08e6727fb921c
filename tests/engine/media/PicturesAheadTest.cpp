#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/media/PicturesAhead.h"
#include "engine/media/Png.h"
#include "engine/media/Texture.h"
#include "engine/platform/Resources.h"
#include "engine/scene/ShownPictures.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Resources;
using engine::Texture;

// Only what starts shown: not under an inactive object, not on a disabled component, each once.
TEST(ShownPictures, AreThePicturesOfTheObjectsThatStartShown) {
    testsupport::TempFolder folder;
    folder.write("s.json", R"({"scene": "S", "objects": [
      {"name": "Fundo", "components": [{"type": "RawImage", "fields": {"texture": "Imagens/Fundo"}}]},
      {"name": "Canvas", "children": [
        {"name": "Logo", "components": [{"type": "Image", "fields": {"sprite": "Imagens/Logo", "color": "#FFFFFFFF"}},
                                        {"type": "Image", "enabled": false, "fields": {"sprite": "Imagens/Apagada"}}]},
        {"name": "Outro", "components": [{"type": "Image", "fields": {"sprite": "Imagens/Fundo"}}]},
        {"name": "Painel", "active": false, "children": [
          {"name": "Barra", "components": [{"type": "Image", "fields": {"sprite": "Imagens/Barra"}}]}]}]},
      {"name": "Som", "components": [{"type": "AudioSource", "fields": {"clip": "Audios/Musica"}}]}]})");
    EXPECT_EQ(engine::shownPictures(folder.file("s.json")), (std::vector<std::string>{"Imagens/Fundo", "Imagens/Logo"}));
    folder.write("bad.json", "{\"objects\": [");
    EXPECT_TRUE(engine::shownPictures(folder.file("bad.json")).empty());
    EXPECT_TRUE(engine::shownPictures(folder.file("missing.json")).empty());
}

// Decoded ahead at the scale of the screen asked for, they are the very pictures the scene loads
// next; a screen that opened at another size gets them anew at its own scale.
TEST(PicturesAhead, TheSceneFindsThemInTheCacheAtItsScreensScale) {
    testsupport::TempFolder folder;
    std::filesystem::create_directories(folder / "Resources" / "Imagens");
    ASSERT_TRUE(engine::Png::writeFile(engine::Image(2208, 1242, {9, 8, 7, 255}), folder / "Resources" / "Imagens" / "Fundo.png"));
    engine::Log::setSink(nullptr);
    Resources::setRoot(folder / "Resources");
    for (const bool sameSize : {true, false}) {
        engine::PicturesAhead ahead({"Imagens/Fundo", "Imagens/Nenhuma"}, 1280, 720);
        const std::weak_ptr<Texture> early = Resources::load<Texture>("Imagens/Fundo");
        ASSERT_FALSE(early.expired());
        // The display opens; at another size the front end sets another scale.
        Texture::setShownScale(sameSize ? Texture::shownScaleFor(1280, 720) : 1.0);
        ahead.displayOpened();
        const auto scenes = Resources::load<Texture>("Imagens/Fundo");
        ahead.release();
        EXPECT_EQ(early.lock() == scenes, sameSize);
        EXPECT_DOUBLE_EQ(scenes->decodedScale(), Texture::shownScale());
        EXPECT_EQ(scenes->image().width(), sameSize ? 1280 : 2208);
        Resources::clearCache();
    }
    Texture::setShownScale(1.0);
    Resources::setRoot(Resources::contentFolder() / "Resources");
    engine::Log::restoreDefaultSink();
}

} // namespace
