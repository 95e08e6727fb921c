/*
 * Checks when a picture loaded through Resources is released as scenes change. Each test writes
 * small PNG files, points Resources at them and opens scenes whose sprites hold the textures, then
 * runs frames and watches the textures through weak pointers, which do not keep them alive. The
 * resource root and the log sink are global, so both tests restore them at the end, after the
 * inner block has destroyed the world that uses them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/media/Png.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/platform/Resources.h"
#include "tests/support/CoreFixtures.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Resources;
using engine::Texture;

// Two scenes: "Menu" shows Fundo and Botao, "Jogo" shows Botao and Bola.
TEST(SceneResourceRelease, AClosedScenesPicturesGoOnceTheNextFrameIsDrawnAndSharedOnesStay) {
    testsupport::TempFolder folder;
    std::filesystem::create_directories(folder / "Resources" / "Imagens");
    for (const char* name : {"Fundo", "Botao", "Bola"})
        ASSERT_TRUE(engine::Png::writeFile(engine::Image(4, 4, {1, 2, 3, 255}), folder / "Resources" / "Imagens" /
                                                                                  (std::string(name) + ".png")));
    engine::Log::setSink(nullptr);
    Resources::setRoot(folder / "Resources");
    {
        engine::World world;
        auto source = std::make_shared<testsupport::LambdaSceneSource>();
        auto scene = [](std::vector<std::string> pictures) {
            // The list is captured by value because the source calls this function later, when the
            // scene is opened.
            return [pictures](engine::Scene& scene, std::string&) {
                for (const auto& p : pictures) {
                    auto object = engine::SceneObject::create(p);
                    object->addComponent<engine::SpriteRenderer>().sprite =
                        engine::AssetRef<Texture>(Resources::load<Texture>("Imagens/" + p));
                    scene.addRoot(object);
                }
                return true;
            };
        };
        source->add("Menu", scene({"Fundo", "Botao"}));
        source->add("Jogo", scene({"Botao", "Bola"}));
        world.setSceneSource(source);
        ASSERT_TRUE(world.openSceneNow("Menu"));
        testsupport::runFrames(world, 2);
        // The shared pointer returned by load is gone at the end of this statement, so from here
        // on only the scene and the engine can keep Fundo alive.
        std::weak_ptr<Texture> fundo = Resources::load<Texture>("Imagens/Fundo");
        // A bare address, kept only for comparison, so that it does not hold Botao alive itself.
        auto botao = Resources::load<Texture>("Imagens/Botao").get();

        auto load = world.loadSceneAsync("Jogo");
        // The wait is bounded, so a load that never completes fails at the check below and does
        // not hang the run.
        for (int i = 0; i < 5 && !load->isDone(); ++i) testsupport::runFrames(world, 1);
        ASSERT_TRUE(load->isDone());
        EXPECT_FALSE(fundo.expired());  // the frame that opened "Jogo" is the last to be let go
        testsupport::runFrames(world, 1);
        EXPECT_TRUE(fundo.expired());
        // The same address means that the texture was carried over from one scene to the next and
        // not loaded again.
        EXPECT_EQ(Resources::load<Texture>("Imagens/Botao").get(), botao);  // both scenes used it
    }
    // Must follow the world's end, as the scenes load by paths relative to this root.
    Resources::setRoot(Resources::contentFolder() / "Resources");
    engine::Log::restoreDefaultSink();
}

// "Abertura" shows the background Fundo (decoded), a larger Cartaz not yet decoded and a smaller
// Logo (decoded); "Filme" and "Jogo" show neither; "Menu" shows Fundo again.
TEST(SceneResourceRelease, TheLargestDecodedBackgroundStaysForOneSceneWithoutIt) {
    testsupport::TempFolder folder;
    std::filesystem::create_directories(folder / "Resources" / "Imagens");
    // The sides set the ranking. Cartaz is the largest at 700 but is never decoded, so Fundo at
    // 600 should be kept ahead of Logo at 520. Bola, at 4, only gives the other scenes something
    // to show.
    const std::pair<const char*, int> pictures[] = {{"Fundo", 600}, {"Cartaz", 700}, {"Logo", 520}, {"Bola", 4}};
    for (const auto& [name, side] : pictures)
        ASSERT_TRUE(engine::Png::writeFile(engine::Image(side, side, {1, 2, 3, 255}),
                                           folder / "Resources" / "Imagens" / (std::string(name) + ".png")));
    engine::Log::setSink(nullptr);
    Resources::setRoot(folder / "Resources");
    {
        engine::World world;
        auto source = std::make_shared<testsupport::LambdaSceneSource>();
        auto scene = [](std::vector<std::string> names) {
            return [names](engine::Scene& scene, std::string&) {
                for (const auto& p : names) {
                    auto object = engine::SceneObject::create(p);
                    object->addComponent<engine::SpriteRenderer>().sprite =
                        engine::AssetRef<Texture>(Resources::load<Texture>("Imagens/" + p));
                    scene.addRoot(object);
                }
                return true;
            };
        };
        source->add("Abertura", scene({"Fundo", "Cartaz", "Logo"}));
        source->add("Filme", scene({"Bola"}));
        source->add("Menu", scene({"Fundo"}));
        source->add("Jogo", scene({"Bola"}));
        world.setSceneSource(source);
        ASSERT_TRUE(world.openSceneNow("Abertura"));
        testsupport::runFrames(world, 2);
        // Returns a weak pointer, so looking a picture up here does not prolong its life.
        auto held = [](const char* name) { return std::weak_ptr<Texture>(Resources::load<Texture>(name)); };
        auto fundo = held("Imagens/Fundo"), cartaz = held("Imagens/Cartaz"), logo = held("Imagens/Logo");
        // The locked pointer lasts only for this statement: the picture is decoded, but no extra
        // owner remains.
        fundo.lock()->image();  // drawn, so decoded
        logo.lock()->image();
        // Kept to recognise the same texture object later; it is compared and not dereferenced.
        const Texture* firstFundo = fundo.lock().get();
        // The three frames give the requested scene time to open and the old scene's pictures time
        // to be let go before anything is checked.
        auto open = [&](const char* name) {
            world.loadScene(name);
            testsupport::runFrames(world, 3);
        };

        open("Filme");
        EXPECT_FALSE(fundo.expired());
        EXPECT_TRUE(cartaz.expired());  // never decoded: only its header would be read again
        EXPECT_TRUE(logo.expired());    // a smaller one
        open("Menu");
        // Menu must get the very object that was kept through Filme, not a fresh load of the same
        // file.
        EXPECT_EQ(world.find("Fundo")->getComponent<engine::SpriteRenderer>()->sprite.value.get(), firstFundo);
        // Menu showed Fundo again, so its allowance starts anew: Jogo is the first scene without
        // it and Filme, next, the second. Without that restart it would already be gone here,
        // since Filme came before Menu.
        open("Jogo");
        EXPECT_FALSE(fundo.expired());
        open("Filme");
        EXPECT_TRUE(fundo.expired());  // a second scene without it
    }
    Resources::setRoot(Resources::contentFolder() / "Resources");
    engine::Log::restoreDefaultSink();
}

} // namespace
