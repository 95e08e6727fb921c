/*
 * Writes small scene files to a temporary content folder, opens them through a SceneFileSource and
 * checks which values reach the Animacoes and NixTween components. One scene must load with its
 * records, object references and sound bound; the other must be refused for a field its record
 * does not have. The scenes are written before the source is made and handed to the world.
 */
#include <gtest/gtest.h>

#include "animation/Animacoes.h"
#include "animation/NixTween.h"
#include "engine/scene/SceneFileSource.h"
#include "tests/animation/TweenFixture.h"
#include "tests/support/ContentFolder.h"

using engine::Vec3;

namespace {

struct AnimacoesCena : animtest::TweenWorld {
    // Declared before source, so the folder outlives the fixture's own pointer to the source that
    // reads from it.
    scenetest::ContentFolder content;
    std::shared_ptr<engine::SceneFileSource> source;
    AnimacoesCena() {
        content.sound("Audios/bip");
        content.scene("Boa", R"({"objects": [
            {"name": "Controle", "components": [{"type": "Animacoes", "fields": {
                "EventoMudar": [],
                "posicao": {"tempo": 0.4, "destino": [1, 2, 3], "tipo": 5},
                "varAlpha": {"imagemRaw": true, "destino": 0.5}}}]},
            {"name": "Nix", "rect": {}, "components": [
                {"type": "AudioSource"},
                {"type": "NixTween", "fields": {
                    "go": {"ref": "Controle"}, "Loop": true, "SomQuandoInicia": "Audios/bip",
                    "posicao": {"eRect": true, "espera": 0.5, "doEstadoAtual": false},
                    "preencherFill": {"ativo": true, "tempo": 0.1}}}]},
            {"name": "Botao", "components": [{"type": "Button", "fields": {"onClick": [
                {"target": {"ref": "Nix"}, "component": "NixTween", "op": "fun_alpha", "arg": true},
                {"target": {"ref": "Controle"}, "component": "Animacoes", "op": "fun_posicao3D"}]}}]}]})");
        // Only NixTween's position record chooses UI or local position.
        content.scene("Errada", R"({"objects": [{"name": "Controle", "components": [
            {"type": "Animacoes", "fields": {"posicao": {"eRect": true}}}]}]})");
        source = std::make_shared<engine::SceneFileSource>(content.path());
        world.setSceneSource(source);
    }
};

} // namespace

TEST_F(AnimacoesCena, SceneFilesSetTheRecordsByTheirNamesAndBindTheSequences) {
    ASSERT_TRUE(world.openSceneNow("Boa"));
    // The component pointers belong to the world's open scene, so they are used before the next
    // scene is asked for.
    auto* anim = world.find("Controle")->getComponent<meadow::Animacoes>();
    auto* nix = world.find("Nix")->getComponent<meadow::NixTween>();
    ASSERT_TRUE(anim && nix);
    EXPECT_EQ(anim->posicao.destino, Vec3(1, 2, 3));
    EXPECT_EQ(anim->posicao.tipo, 5);
    EXPECT_TRUE(anim->varAlpha.imagemRaw);
    // The scene file gives no escala for this component, so the default has to survive loading.
    EXPECT_TRUE(anim->escala.doEstadoAtual);  // what a new record holds
    EXPECT_EQ(nix->go, world.find("Controle"));
    EXPECT_TRUE(nix->posicao.eRect);
    EXPECT_FALSE(nix->posicao.doEstadoAtual);
    EXPECT_TRUE(nix->Loop);
    ASSERT_TRUE(nix->SomQuandoInicia);
    // The clip keeps the path as the scene file writes it, with no folder prefix or extension.
    EXPECT_EQ(nix->SomQuandoInicia.path, "Audios/bip");
    EXPECT_EQ(nix->runningSequences(), 0u);  // the fill record is never started on its own

    // The load must fail as a whole, and the log must name the field at fault.
    EXPECT_FALSE(world.openSceneNow("Errada"));
    EXPECT_TRUE(engine::Log::contains("eRect"));
}
