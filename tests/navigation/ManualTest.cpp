// The manual as it ships: the template opened from the real main menu scene, whose own language
// marks carry the same names as the manual's.
#include <gtest/gtest.h>


#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "navigation/Manual.h"
#include "navigation/menuPrincipal.h"
#include "shell/controleGeral.h"
#include "tests/support/ShippedScenes.h"

using engine::SceneObject;
using meadow::controleGeral;

namespace {

constexpr float kFraco = 1.0f / 255.0f;

struct ManualTest : testsupport::ShippedScenes {
    ManualTest() {
        controleGeral::Idioma = 0;
        fresh.store().setString("usuario", "ana");
        EXPECT_TRUE(world.openSceneNow("menuPrincipal"));
        frames(2);
    }
    meadow::menuPrincipal& menu() { return *world.findObjectsOfType<meadow::menuPrincipal>().at(0); }
    meadow::Manual& manual() {
        auto found = world.findObjectsOfType<meadow::Manual>();
        if (found.empty()) throw std::runtime_error("no manual open");
        return *found.front();
    }
    // Opens the manual; its start (and the first page's reveal) runs in the frame that follows.
    void abre() {
        menu().Manual(true);
        frames(1);
    }
    const meadow::InfosManual& pagina() { return manual().ManualInfos.at(static_cast<std::size_t>(manual().contPrint)); }
    static bool visivel(const engine::ObjectRef& o) { return o.get() && o->activeInHierarchy(); }
    static std::string texto(const meadow::CaixaTextoManual& c) {
        return c.CaixaTexto->getComponentInChildren<engine::Text>(true)->text;
    }
    bool anterior() { return manual().Botoes.at(0)->interactable; }
    bool proximo() { return manual().Botoes.at(1)->interactable; }
    static float alpha(SceneObject* marca) { return marca->getComponent<engine::RawImage>()->color.a; }
    SceneObject* marcaDoManual(int i) {
        return world.find("ManualMobile(Clone)")->findChild("Idiomas/Circulo" + std::to_string(i));
    }
    SceneObject* marcaDoMenu(int i) { return world.find("CanvasMenu/Menu/Idiomas/Circulo" + std::to_string(i)); }
    // Runs until the page on screen is complete (its boxes at 0.6 s each).
    void completaPagina() { frames(static_cast<int>(pagina().Box.size()) * 36 + 2); }
};

} // namespace

TEST_F(ManualTest, EveryPageHasAPictureAndBoxesInThreeLanguages) {
    abre();
    const auto& paginas = manual().ManualInfos;
    ASSERT_GE(paginas.size(), 2u);
    for (std::size_t p = 0; p < paginas.size(); ++p) {
        SCOPED_TRACE(p);
        ASSERT_NE(paginas[p].Print.get(), nullptr);
        EXPECT_NE(paginas[p].Print->getComponent<engine::RawImage>()->texture.get(), nullptr);
        ASSERT_FALSE(paginas[p].Box.empty());
        for (const auto& caixa : paginas[p].Box) {
            ASSERT_NE(caixa.Seta.get(), nullptr);
            ASSERT_NE(caixa.CaixaTexto.get(), nullptr);
            ASSERT_NE(caixa.CaixaTexto->getComponentInChildren<engine::Text>(true), nullptr);
            ASSERT_EQ(caixa.Texto.size(), 3u);
            for (const auto& t : caixa.Texto) EXPECT_FALSE(t.empty());
            EXPECT_NE(caixa.Texto[0], caixa.Texto[1]);
        }
        // Only the first page shows at the start.
        EXPECT_EQ(visivel(paginas[p].Print), p == 0);
    }
    EXPECT_EQ(manual().canvas.get(), world.find("ManualMobile(Clone)"));
}

TEST_F(ManualTest, BoxesAppearEverySixTenthsAndThePageButtonsWaitForTheLast) {
    abre();
    const auto& caixas = pagina().Box;
    ASSERT_GE(caixas.size(), 2u);
    EXPECT_TRUE(visivel(pagina().Print));
    EXPECT_FALSE(anterior());
    EXPECT_FALSE(proximo());
    // Box k appears 0.2 s + k × 0.6 s after the page starts; check two frames either side.
    int agora = 0;
    for (std::size_t k = 0; k < caixas.size(); ++k) {
        SCOPED_TRACE(k);
        const int quando = 12 + 36 * static_cast<int>(k);
        frames(quando - 2 - agora);
        EXPECT_FALSE(visivel(caixas[k].CaixaTexto));
        EXPECT_FALSE(visivel(caixas[k].Seta));
        EXPECT_FALSE(proximo());
        frames(4);
        agora = quando + 2;
        EXPECT_TRUE(visivel(caixas[k].CaixaTexto));
        EXPECT_TRUE(visivel(caixas[k].Seta));
        EXPECT_EQ(texto(caixas[k]), caixas[k].Texto[0]);
    }
    const int fim = 36 * static_cast<int>(caixas.size());
    frames(fim - 2 - agora);
    EXPECT_FALSE(proximo());
    frames(4);
    EXPECT_FALSE(anterior());  // first page
    EXPECT_TRUE(proximo());
}

TEST_F(ManualTest, PagesThroughToTheLastAndBack) {
    abre();
    const int paginas = static_cast<int>(manual().ManualInfos.size());
    completaPagina();
    for (int p = 1; p < paginas; ++p) {
        SCOPED_TRACE(p);
        const auto& antes = manual().ManualInfos[static_cast<std::size_t>(p - 1)];
        manual().Botoes[1]->press();
        EXPECT_FALSE(proximo());
        EXPECT_FALSE(visivel(antes.Print));
        for (const auto& caixa : antes.Box) {
            EXPECT_FALSE(visivel(caixa.CaixaTexto));
            EXPECT_EQ(texto(caixa), "");
        }
        EXPECT_EQ(manual().contPrint, p);
        completaPagina();
        EXPECT_TRUE(anterior());
        EXPECT_EQ(proximo(), p < paginas - 1);
    }
    manual().Botoes[1]->press();  // blocked on the last page
    EXPECT_EQ(manual().contPrint, paginas - 1);
    manual().Botoes[0]->press();
    completaPagina();
    EXPECT_EQ(manual().contPrint, paginas - 2);
    EXPECT_TRUE(visivel(pagina().Print));
    EXPECT_TRUE(proximo());
}

TEST_F(ManualTest, StartsInTheMenuLanguageAndSwitchesOnlyItsOwnMarksAndTexts) {
    menu().MudaIdioma(2);
    abre();
    EXPECT_EQ(manual().idioma, 2);
    // The manual's marks are its own, not the main menu's of the same names.
    EXPECT_NE(marcaDoManual(2), marcaDoMenu(2));
    EXPECT_FLOAT_EQ(alpha(marcaDoManual(2)), 1.0f);
    const auto& caixas = pagina().Box;
    frames(14);  // the first box is up, the others still hidden
    EXPECT_EQ(texto(caixas[0]), caixas[0].Texto[2]);

    manual().MudaIdioma(1);
    // At once, for the visible box and for those not yet revealed.
    for (const auto& caixa : caixas) EXPECT_EQ(texto(caixa), caixa.Texto[1]);
    EXPECT_FALSE(visivel(caixas[1].CaixaTexto));
    const float esperados[] = {kFraco, 1.0f, kFraco};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(alpha(marcaDoManual(i)), esperados[i]) << i;
        EXPECT_FLOAT_EQ(alpha(marcaDoMenu(i)), i == 2 ? 1.0f : kFraco) << i;
    }
    EXPECT_EQ(controleGeral::Idioma, 2);
    completaPagina();
    EXPECT_EQ(texto(caixas.back()), caixas.back().Texto[1]);

    manual().MudaIdioma(5);  // no such language: nothing changes
    EXPECT_EQ(manual().idioma, 1);
    EXPECT_EQ(texto(caixas[0]), caixas[0].Texto[1]);
}

TEST_F(ManualTest, ClosingMidPageStopsTheRevealAndRemovesTheManual) {
    for (int botao : {2, 3}) {
        SCOPED_TRACE(botao);
        abre();
        frames(14);
        manual().AcaoBotao(botao);
        frames(1);
        EXPECT_EQ(world.find("ManualMobile(Clone)"), nullptr);
        EXPECT_TRUE(world.findObjectsOfType<meadow::Manual>(true).empty());
        frames(120);  // nothing left running to touch the removed manual
        EXPECT_NE(world.find("CanvasMenu/Menu/Idiomas/Circulo0"), nullptr);
    }
}

TEST_F(ManualTest, TheCloseButtonIsTheMenusWayOutToo) {
    abre();
    auto* fechar = world.find("ManualMobile(Clone)")->findChild("BtnFecharManual");
    ASSERT_NE(fechar, nullptr);
    fechar->getComponent<engine::Button>()->press();
    frames(1);
    EXPECT_EQ(world.find("ManualMobile(Clone)"), nullptr);
    menu().Manual(false);  // the menu's held instance is already gone
    frames(1);
    abre();
    EXPECT_NE(world.find("ManualMobile(Clone)"), nullptr);
}
