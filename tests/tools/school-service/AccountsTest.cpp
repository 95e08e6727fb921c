/*
 * Tests password hashing, user lookup and the messages given for bad account files. Most cases
 * build their JSON in memory from a shared hash and a valid record, changing one part at a time,
 * and parse it directly. The last two tests go through files on disk, one with a missing and a
 * broken file, the other with the demo accounts. The shared hash is made on first use and never
 * changes, so the tests can run in any order.
 */
#include "tools/school-service/Accounts.h"

#include "tests/support/TempFolder.h"
#include "tests/support/RunApp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <string>

using school::Accounts;
using school::AccountsError;

namespace {

// Cheap to make, so the table below stays fast; the format is the same at any count.
const std::string& someHash() {
    // Entries made with this hash accept the password "banana", which the lookups below rely on.
    static const std::string hash = school::hashPassword("banana", 1000);
    return hash;
}

// dump() escapes quotes and control characters, so a record with a line break still gives valid
// JSON and fails for its content, not its syntax. It throws on invalid UTF-8, which is why the
// case with a stray byte is written by hand.
std::string entry(const std::string& usuario, const std::string& senha, const std::string& registro) {
    return nlohmann::json{{"usuario", usuario}, {"senha", senha}, {"registro", registro}}.dump();
}

// Ten fields split by '*', one more than the minimum the table below expects. Counting from 0,
// field 0 is 7 and field 3 is 305, the two whose digits are spoiled there.
const std::string kRecord = "7*N*Ana Souza*305*a*b*c*d*ana@escola.example*Meadow Steps Reader";

// Only AccountsError is caught, so another exception fails the test instead of passing as a
// message. "(loaded)" contains none of the texts the table looks for, so a bad file that is
// accepted fails its case too.
std::string loadError(const std::string& json) {
    try {
        Accounts::parse(json, "accounts.json");
    } catch (const AccountsError& e) {
        return e.what();
    }
    return "(loaded)";
}

} // namespace

TEST(SchoolAccounts, HashRoundTripAndWrongPasswords) {
    const std::string hash = school::hashPassword("maçã 123 & =#+", 2000);
    EXPECT_TRUE(hash.starts_with("pbkdf2-sha256$2000$"));
    EXPECT_TRUE(school::verifyPassword("maçã 123 & =#+", hash));
    // Each one differs in a single way: empty, last character missing, accents removed, upper
    // case, a space at the end. Trimming or folding before the comparison would let one through.
    for (const char* wrong : {"", "maçã 123 & =#", "maca 123 & =#+", "MAÇÃ 123 & =#+", "maçã 123 & =#+ "})
        EXPECT_FALSE(school::verifyPassword(wrong, hash)) << wrong;
    // A fresh salt each time: the same password never gives the same string twice.
    EXPECT_NE(school::hashPassword("banana", 1000), school::hashPassword("banana", 1000));
    // A stored value that is not in the hash format matches nothing, not even a password equal to
    // it.
    EXPECT_FALSE(school::verifyPassword("banana", "banana"));
}

TEST(SchoolAccounts, ChecksUserNamesByteForByte) {
    const std::string name = "joão & maria=1#2+3";
    const auto accounts =
        Accounts::parse(R"({"accounts":[)" + entry(name, someHash(), kRecord) + "]}", "accounts.json");
    EXPECT_EQ(accounts.check(name, "banana"), kRecord);
    EXPECT_EQ(accounts.check(name, "Banana"), std::nullopt);
    // "1#2 3" is what "1#2+3" turns into when form decoding reads '+' as a space, so the two must
    // stay different users. The others cover accents, case, a trailing space and the empty name.
    for (const char* other :
         {"joao & maria=1#2+3", "JOÃO & MARIA=1#2+3", "joão & maria=1#2 3", "joão & maria=1#2+3 ", ""})
        EXPECT_EQ(accounts.check(other, "banana"), std::nullopt) << other;
}

TEST(SchoolAccounts, BadFilesSayWhichEntryAndWhatIsWrong) {
    const std::string good = entry("ana", someHash(), kRecord);
    // A well-formed salt and digest, so that in the hash cases only the part under test is wrong.
    const std::string salt = "00112233445566778899aabbccddeeff";
    // Parentheses matter here: they give 64 times 'a', while braces would make a string of two
    // characters.
    const std::string hash64(64, 'a');
    // `where` is the place the message must name and `what` a piece of the reason. Both are
    // searched as fragments, so the wording around them may change.
    struct Case {
        std::string json;
        std::string where;
        std::string what;
    };
    // The cases go from the whole file to single entries, then the hash, then the record. Indexes
    // count from 0, so a fault after one good entry is reported at accounts[1].
    // "7*N*Ana*305*a*b*c*d" has 8 fields, one too few, while the later records have enough and
    // spoil one field each, up to the last, which is just "0".
    const Case cases[] = {
        {"{\"accounts\":[", "accounts.json", "not valid JSON"},
        {"{\"accounts\":[{\"usuario\":\"an\xff\"}]}", "accounts.json", "not valid JSON"},
        {"[]", "accounts.json", "\"accounts\" array"},
        {R"({"accounts":{}})", "accounts.json", "\"accounts\" array"},
        {R"({"accounts":[], "users":[]})", "accounts.json", "unknown top-level key \"users\""},
        {R"({"accounts":[)" + good + R"(, "ana"]})", "accounts[1]", "must be an object"},
        {R"({"accounts":[{"usuario":"ana","registro":")" + kRecord + R"("}]})", "accounts[0] (usuario \"ana\")",
         "\"senha\" must be a text"},
        {R"({"accounts":[{"usuario":7,"senha":"x","registro":"y"}]})", "accounts[0]", "\"usuario\" must be a text"},
        {R"({"accounts":[{"usuario":"ana","password":"x","senha":"x","registro":"y"}]})",
         "accounts[0] (usuario \"ana\")", "unknown key \"password\""},
        {R"({"accounts":[)" + entry("", someHash(), kRecord) + "]}", "accounts[0]", "\"usuario\" must not be empty"},
        {R"({"accounts":[)" + good + "," + good + "]}", "accounts[1] (usuario \"ana\")", "appears twice"},
        {R"({"accounts":[)" + entry("ana", "banana", kRecord) + "]}", "accounts[0]", "pbkdf2-sha256$<iterations>"},
        {R"({"accounts":[)" + entry("ana", "pbkdf2-sha256$0$" + salt + "$" + hash64, kRecord) + "]}", "accounts[0]",
         "iteration count"},
        {R"({"accounts":[)" + entry("ana", "pbkdf2-sha256$99999999999$" + salt + "$" + hash64, kRecord) + "]}",
         "accounts[0]", "iteration count"},
        {R"({"accounts":[)" + entry("ana", "pbkdf2-sha256$1000$zz$" + hash64, kRecord) + "]}", "accounts[0]", "salt"},
        {R"({"accounts":[)" + entry("ana", "pbkdf2-sha256$1000$" + salt + "$abcd", kRecord) + "]}", "accounts[0]",
         "64 hex digits"},
        {R"({"accounts":[)" + entry("ana", "pbkdf2-sha1$1000$" + salt + "$" + hash64, kRecord) + "]}", "accounts[0]",
         "pbkdf2-sha256$<iterations>"},
        {R"({"accounts":[)" + entry("ana", someHash(), "7*N*Ana*305*a*b*c*d") + "]}", "accounts[0] (usuario \"ana\")",
         "at least 9 fields"},
        {R"({"accounts":[)" + entry("ana", someHash(), "x7*N*Ana*305*a*b*c*d*e") + "]}", "accounts[0]", "field 0"},
        {R"({"accounts":[)" + entry("ana", someHash(), "7*N*Ana*3o5*a*b*c*d*e") + "]}", "accounts[0]", "field 3"},
        {R"({"accounts":[)" + entry("ana", someHash(), "7*N*Ana <b>*305*a*b*c*d*e") + "]}", "accounts[0]", "'<'"},
        {R"({"accounts":[)" + entry("ana", someHash(), "7*N*Ana^*305*a*b*c*d*e") + "]}", "accounts[0]", "'^'"},
        {R"({"accounts":[)" + entry("ana", someHash(), "7*N*Ana\n*305*a*b*c*d*e") + "]}", "accounts[0]", "control"},
        {R"({"accounts":[)" + entry("ana", someHash(), "0") + "]}", "accounts[0]", "refused credentials"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const std::string message = loadError(c.json);
        // Checked apart from `where`, which often holds only the entry, so that each message is
        // shown to name the file as well.
        EXPECT_NE(message.find("accounts.json"), std::string::npos) << message;
        EXPECT_NE(message.find(c.where), std::string::npos) << message;
        EXPECT_NE(message.find(c.what), std::string::npos) << message;
    }
    // An empty list is valid. This also shows that loadError can report success.
    EXPECT_EQ(loadError(R"({"accounts":[]})"), "(loaded)");
}

TEST(SchoolAccounts, LoadNamesTheFileItCannotRead) {
    testsupport::TempFolder temp;
    // Caught by hand rather than with EXPECT_THROW because the message is examined.
    try {
        Accounts::load(temp.file("missing.json"));
        FAIL() << "loaded a missing file";
    } catch (const AccountsError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.json: cannot open"), std::string::npos) << e.what();
    }
    // Readable and valid JSON, but the entry lacks two of its keys, so the error has to come from
    // parsing and not from opening.
    temp.write("broken.json", R"({"accounts":[{"usuario":"ana"}]})");
    EXPECT_THROW(Accounts::load(temp.file("broken.json")), AccountsError);
}

// The demo pupils the README lists, with their passwords, and records the app can read.
TEST(SchoolAccounts, DemoAccountsMatchTheReadme) {
    const auto accounts = Accounts::load(MEADOW_SOURCE_DIR "/tools/school-service/demo-accounts.json");
    struct Demo {
        const char* usuario;
        const char* senha;
        const char* prof;
    };
    for (const Demo demo :
         {Demo{"ana", "maçã123", "N"}, Demo{"bruno", "banana", "N"}, Demo{"prof.carla", "escola", "S"}}) {
        SCOPED_TRACE(demo.usuario);
        const auto record = accounts.check(demo.usuario, demo.senha);
        // Must be an ASSERT: the lines below dereference the record, so the test has to stop here
        // without one.
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(accounts.check(demo.usuario, "wrong"), std::nullopt);
        // Takes the second field with the '*' that ends it. In "7*N*Ana" the first '*' is at 1, so
        // two characters from 2 give "N*"; a longer field such as "NX" would not match.
        EXPECT_EQ(record->substr(record->find('*') + 1, 2), std::string(demo.prof) + "*");
        std::string upper = *record;
        // Upper case makes the search ignore how the record spells the name. The unsigned char
        // parameter matters, as toupper is undefined for the negative values that bytes of
        // accented letters can have.
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        EXPECT_NE(upper.find("MEADOW STEPS READER"), std::string::npos);
    }
    // No accounts beyond the three above, so one added to the demo file has to be added here too.
    EXPECT_EQ(accounts.all().size(), 3u);
}
