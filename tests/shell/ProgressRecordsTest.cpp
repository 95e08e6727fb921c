/*
 * Checks the progress records kept per pupil in the key-value store, the parsing of a student
 * record and the building of the server address. A record is a row of N and S entries joined by
 * "|", under a key that ends in the user name. The marking calls take no user, so the "usuario"
 * key must be set before them. Aluno and Configuracoes hold their results in static members, which
 * each new call to Salva or CarregaConfig overwrites.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "shell/Aluno.h"
#include "shell/Configuracoes.h"
#include "shell/RegistroProgresso.h"
#include "shell/controleGeral.h"
#include "engine/platform/Settings.h"
#include "tests/support/StoreFixture.h"

using meadow::controleGeral;
using meadow::RegistroProgresso;

namespace {
const std::string kTen = "N|N|N|N|N|N|N|N|N|N";

struct Progress : ::testing::Test {
    testsupport::FreshStore fresh;
    void SetUp() override { engine::Log::setSink(nullptr); }
    void TearDown() override { engine::Log::restoreDefaultSink(); }
    // The "usuario" key tells the later marking calls whose record to change, while inicializa
    // gets the name directly. Both have to name the same pupil.
    void login(const std::string& user) {
        fresh.store().setString("usuario", user);
        RegistroProgresso::inicializa(user);
    }
    std::string get(const std::string& key) { return fresh.store().getString(key); }
};
} // namespace

TEST_F(Progress, MarkingEntriesOfTheDidacticAndArRecords) {
    login("aluno7");
    EXPECT_EQ(get("atvCompletasaluno7"), kTen);
    EXPECT_EQ(get("atvCompletasRAaluno7"), kTen);
    // The pixel record is longer than the other two: thirteen entries against ten.
    EXPECT_EQ(get("atvPixelCompletasaluno7"), "N|N|N|N|N|N|N|N|N|N|N|N|N");

    // Didactic activities count from 1, so 3 marks the third entry.
    controleGeral::completouDidatico(3);
    EXPECT_EQ(get("atvCompletasaluno7"), "N|N|S|N|N|N|N|N|N|N");
    // Marking the same activity again leaves its S in place; the call sets the entry and does not
    // toggle it.
    controleGeral::completouDidatico(3);
    EXPECT_EQ(get("atvCompletasaluno7"), "N|N|S|N|N|N|N|N|N|N");
    EXPECT_TRUE(engine::Log::contains("STR didaticos: N|N|S|N|N|N|N|N|N|N"));

    // The RA record counts from 0, unlike the didactic one, so 0 marks the first entry.
    controleGeral::completouDidaticoRA(0);
    EXPECT_EQ(get("atvCompletasRAaluno7"), "S|N|N|N|N|N|N|N|N|N");
    EXPECT_TRUE(engine::Log::contains("STR didaticosRA: S|N|N|N|N|N|N|N|N|N"));
}

TEST_F(Progress, OutOfRangeLeavesTheRecordUnchanged) {
    login("aluno7");
    // With ten entries the didactic range is 1 to 10, so 0 and 11 are the nearest misses on either
    // side. For the RA record below, counted from 0, the last valid number is 9 and 10 already
    // falls outside.
    for (int n : {0, 11, -1}) controleGeral::completouDidatico(n);
    controleGeral::completouDidaticoRA(10);
    controleGeral::completouDidaticoRA(-1);
    EXPECT_EQ(get("atvCompletasaluno7"), kTen);
    EXPECT_EQ(get("atvCompletasRAaluno7"), kTen);
}

// inicializa is left out here, so the pupil has no record. The absent text counts as a single
// empty entry: 2 is out of range and must not even create the key, while 1 fits and writes a
// record of just "S".
TEST_F(Progress, AnAbsentRecordReadsAsOneEmptyEntry) {
    fresh.store().setString("usuario", "novo");
    controleGeral::completouDidatico(2);
    EXPECT_FALSE(fresh.store().hasKey("atvCompletasnovo"));
    controleGeral::completouDidatico(1);
    EXPECT_EQ(get("atvCompletasnovo"), "S");
}

TEST_F(Progress, TwoPupilsKeepTheirOwnRecordsAcrossLogouts) {
    login("aluno7");
    controleGeral::completouDidatico(1);
    login("aluno8");
    controleGeral::completouDidatico(10);
    fresh.store().setString("usuario", "");  // logout
    // This second login runs inicializa for a pupil who already has a record, and it must keep the
    // S from before instead of filling the record with N again.
    login("aluno7");
    EXPECT_EQ(get("atvCompletasaluno7"), "S|N|N|N|N|N|N|N|N|N");
    EXPECT_EQ(get("atvCompletasaluno8"), "N|N|N|N|N|N|N|N|N|S");
    EXPECT_EQ(controleGeral::getNomeJogador(), "aluno7");
    EXPECT_TRUE(engine::Log::contains("Nome jogador carregado: aluno7"));
}

TEST_F(Progress, StudentRecordIsReadFromTheStore) {
    // Fields are split at "*": the first is Id, the second the S or N flag for prof, then Nome and
    // Unidade, and the ninth is Email. The tenth is optional, and with this text in it TemLivro
    // becomes true.
    meadow::Aluno::Salva("12*S*Aluno Sete*305*a*b*c*d*e*meadow steps reader");
    EXPECT_EQ(meadow::Aluno::Id, 12);
    EXPECT_TRUE(meadow::Aluno::prof);
    EXPECT_EQ(meadow::Aluno::Nome, "Aluno Sete");
    EXPECT_EQ(meadow::Aluno::Unidade, 305);
    EXPECT_EQ(meadow::Aluno::Email, "e");
    EXPECT_EQ(meadow::Aluno::Iniciais, "Alu");
    EXPECT_TRUE(meadow::Aluno::TemLivro);
    EXPECT_EQ(fresh.store().getInt("not_ativo"), 1);  // every login leaves notifications on
    EXPECT_TRUE(meadow::Configuracoes::NOT_ATIVO);

    // This record ends after nine fields, so TemLivro has to drop back to false rather than keep
    // the value of the pupil before. A name shorter than three characters is taken whole.
    meadow::Aluno::Salva("3*N*Jo*1*a*b*c*d*jo@x");
    EXPECT_EQ(meadow::Aluno::Iniciais, "Jo");
    EXPECT_FALSE(meadow::Aluno::prof);
    EXPECT_FALSE(meadow::Aluno::TemLivro);
    // In UTF-8 "Ç" and "ã" take two bytes each, so a cut after three bytes would split the "ã".
    meadow::Aluno::Salva("4*N*Ção Zé*1*a*b*c*d*e");
    EXPECT_EQ(meadow::Aluno::Iniciais, "Ção");  // characters, not bytes
}

TEST_F(Progress, InvalidStudentRecordsAreNotLoaded) {
    // Nine fields are the minimum. The rows are an empty text, one with only eight fields, a first
    // field that is no number, a fourth that is no number, and a fourth with a space before its
    // digit.
    for (const char* bad : {"", "1*S*Nome*2*a*b*c*d", "x*S*Nome*2*a*b*c*d*e", "1*S*Nome*dois*a*b*c*d*e", "1*S*N* 2*a*b*c*d*e"}) {
        EXPECT_FALSE(meadow::Aluno::RegistroValido(bad)) << bad;
    }
    EXPECT_TRUE(meadow::Aluno::RegistroValido("1*S*Nome*2*a*b*c*d*e*f"));
}

TEST(Configuracoes, EndpointOfTheBrandFromTheSettings) {
    engine::Settings::set("schoolHost.Brelo", "escola.brelo.test");
    engine::Settings::set("schoolHost.Quor", "escola.quor.test");
    // Brelo is static and outlives this test, so its value is kept here and put back at the end.
    const bool brand = meadow::Configuracoes::Brelo;
    meadow::Configuracoes::Brelo = true;
    // urlServidor changes only when CarregaConfig runs, so each change of brand or setting needs a
    // new call before the address is compared.
    meadow::Configuracoes::CarregaConfig();
    EXPECT_EQ(meadow::Configuracoes::urlServidor, "https://escola.brelo.test:175/lumoportal/ws/executa.aspx");
    meadow::Configuracoes::Brelo = false;
    meadow::Configuracoes::CarregaConfig();
    EXPECT_EQ(meadow::Configuracoes::urlServidor, "https://escola.quor.test:177/quorportal/ws/executa.aspx");
    // A deployment may move the port; a setting that is no port falls back to the brand's own.
    engine::Settings::set("schoolPort.Quor", "8177");
    meadow::Configuracoes::CarregaConfig();
    EXPECT_EQ(meadow::Configuracoes::urlServidor, "https://escola.quor.test:8177/quorportal/ws/executa.aspx");
    // This value begins with digits, but taken whole it would add path segments to the address.
    // The result must hold port 177 and the unchanged path.
    engine::Settings::set("schoolPort.Quor", "177/../x");
    meadow::Configuracoes::CarregaConfig();
    EXPECT_EQ(meadow::Configuracoes::urlServidor, "https://escola.quor.test:177/quorportal/ws/executa.aspx");
    engine::Settings::set("schoolPort.Quor", "177");
    meadow::Configuracoes::Brelo = brand;
}
