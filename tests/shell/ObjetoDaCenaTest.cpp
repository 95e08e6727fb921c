// The one check for a field the scene data left empty, for every kind of handle a field holds.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/AudioClip.h"
#include "engine/ui/Text.h"
#include "shell/ObjetoDaCena.h"

using meadow::ObjetoDaCena::existe;

// An owner name and a field name go into each call, and both must turn up in the log line of a
// handle that holds nothing.
TEST(ObjetoDaCena, AnEmptyOrDestroyedHandleOfAnyKindIsLoggedWithItsOwnerAndField) {
    engine::Log::setSink(nullptr);
    engine::Log::clear();
    engine::World world;
    auto& vivo = world.createObject("Vivo");
    auto& texto = vivo.addComponent<engine::Text>();
    auto& morto = world.createObject("Morto");
    const engine::ObjectRef objetoMorto(morto);
    const engine::Ref<engine::Text> textoMorto(&morto.addComponent<engine::Text>());
    // Both dead handles were taken while the object still lived, so they differ from the
    // default-made ones: they were set once and what they point to is gone. The frame that follows
    // comes before either handle is tested.
    engine::destroy(morto);
    world.frame(1.0 / 60);
    const engine::AssetRef<engine::AudioClip> som(std::make_shared<engine::AudioClip>("bip", nullptr, 0.5, 0));

    struct Caso {
        const char* campo;
        bool existe;
        bool esperado;
    };
    // All seven calls to existe run while this array is filled, so every log line is already there
    // when the loop starts. The log is not cleared between rows, so each row needs a field name of
    // its own.
    const Caso casos[] = {
        {"ObjetoVivo", existe(engine::ObjectRef(vivo), "Dono", "ObjetoVivo"), true},
        {"ObjetoNenhum", existe(engine::ObjectRef(), "Dono", "ObjetoNenhum"), false},
        {"ObjetoMorto", existe(objetoMorto, "Dono", "ObjetoMorto"), false},
        {"TextoVivo", existe(engine::Ref<engine::Text>(&texto), "Dono", "TextoVivo"), true},
        {"TextoMorto", existe(textoMorto, "Dono", "TextoMorto"), false},
        {"Som", existe(som, "Dono", "Som"), true},
        {"SomNenhum", existe(engine::AssetRef<engine::AudioClip>(), "Dono", "SomNenhum"), false},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(c.existe, c.esperado) << c.campo;
        // The message is expected exactly when the result is false. "Som" is not mistaken for
        // "SomNenhum", because the searched text goes on with " está vazio" right after the name.
        EXPECT_EQ(engine::Log::contains(engine::concat("Dono: o campo ", c.campo, " está vazio")), !c.esperado) << c.campo;
    }
    engine::Log::restoreDefaultSink();
}

TEST(ObjetoDaCena, AtivaShowsAndHidesAHeldObjectAndOnlyLogsAnEmptyOne) {
    engine::Log::setSink(nullptr);
    engine::Log::clear();
    engine::World world;
    auto& painel = world.createObject("Painel");
    meadow::ObjetoDaCena::ativa(engine::ObjectRef(painel), false, "Dono", "Painel");
    EXPECT_FALSE(painel.activeSelf());
    meadow::ObjetoDaCena::ativa(engine::ObjectRef(painel), true, "Dono", "Painel");
    EXPECT_TRUE(painel.activeSelf());
    // Neither call on a live object may log, and the clear at the start makes zero the right
    // count.
    EXPECT_EQ(engine::Log::count(), 0u);
    meadow::ObjetoDaCena::ativa(engine::ObjectRef(), true, "Dono", "Vazio");
    EXPECT_TRUE(engine::Log::contains("Dono: o campo Vazio está vazio"));
    engine::Log::restoreDefaultSink();
}
