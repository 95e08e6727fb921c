/*
 * Checks access to a component through its registered type name, using a small component
 * registered here. The registration runs before the tests and supplies the names that
 * ComponentePorNome looks up. The test then finds the component in a live world, reads and writes
 * its fields and calls its operation, with refused cases between the accepted ones.
 */
#include <gtest/gtest.h>

#include "activities/host/ComponentePorNome.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

using meadow::ComponentePorNome;

namespace {

// Repeats the field name IndexPeca inside a record, so a lookup that searched nested records could
// hit the wrong one.
struct Inner {
    int IndexPeca = 0;
    static void describe(engine::RecordBuilder<Inner>& r) { r.field("IndexPeca", &Inner::IndexPeca); }
};

// Stands for an activity the host reaches by name only.
class AtividadeDeTeste : public engine::Component {
public:
    // Starts true so that writing false is a visible change.
    bool PodeDescer = true;
    int IndexPeca = 0;
    Inner interno;
    int menus = 0;
    void Menu() { ++menus; }
};

// The nested record is registered before the component's own IndexPeca, so a search that went into
// records in order would meet the inner field first.
const engine::Registration<AtividadeDeTeste> registration("AtividadeDeTeste", [](engine::TypeBuilder<AtividadeDeTeste>& t) {
    t.field("interno", &AtividadeDeTeste::interno)
        .field("PodeDescer", &AtividadeDeTeste::PodeDescer)
        .field("IndexPeca", &AtividadeDeTeste::IndexPeca);
    t.op("Menu", &AtividadeDeTeste::Menu);
});

} // namespace

TEST(ComponentePorNome, ReachesFieldsAndOperationsOfAComponentByItsTypeName) {
    engine::Log::setSink(nullptr);
    engine::World world;
    EXPECT_EQ(ComponentePorNome::encontra("AtividadeDeTeste"), nullptr);
    auto& inactive = world.createObject("Desligada");
    inactive.addComponent<AtividadeDeTeste>();
    inactive.setActive(false);
    EXPECT_EQ(ComponentePorNome::encontra("AtividadeDeTeste"), nullptr) << "only active objects count";

    auto& alvo = world.createObject("Atividade").addComponent<AtividadeDeTeste>();
    ASSERT_EQ(ComponentePorNome::encontra("AtividadeDeTeste"), &alvo);
    EXPECT_TRUE(ComponentePorNome::escreveBool(alvo, "PodeDescer", false));
    EXPECT_FALSE(alvo.PodeDescer);
    EXPECT_TRUE(ComponentePorNome::escreveInt(alvo, "IndexPeca", 4));
    EXPECT_EQ(alvo.IndexPeca, 4);
    EXPECT_EQ(alvo.interno.IndexPeca, 0) << "a field of the same name inside a record is not the one";
    EXPECT_EQ(ComponentePorNome::leInt(alvo, "IndexPeca"), 4);
    EXPECT_FALSE(ComponentePorNome::leInt(alvo, "PodeDescer")) << "not an int";
    // An unknown field or operation name is answered with false, not an exception.
    EXPECT_FALSE(ComponentePorNome::escreveBool(alvo, "Nada", true));
    EXPECT_TRUE(ComponentePorNome::chama(alvo, "Menu"));
    EXPECT_EQ(alvo.menus, 1);
    EXPECT_FALSE(ComponentePorNome::chama(alvo, "Outra"));
    engine::Log::restoreDefaultSink();
}
