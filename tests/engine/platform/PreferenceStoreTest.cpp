/*
 * Tests a key-value store kept in an SQLite file, largely by spoiling the file between two
 * openings. A test ends one store by closing its scope or killing its process, may change bytes on
 * disk, then opens another store on the same path. It checks which keys came back, what was logged
 * and whether the damaged file was kept beside the new one. Helpers make the damage, from
 * whole-file garbage to a single page located through SQLite's own statistics. Their offsets count
 * on pages of 4096 bytes.
 */
#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string_view>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using engine::Log;
using engine::PreferenceStore;
using testsupport::TempFolder;

namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Switches off output but not recording: Log::contains still finds the lines logged during
        // the test.
        Log::setSink(nullptr);
        Log::clear();
    }
    void TearDown() override { Log::restoreDefaultSink(); }

    // Names the path and creates nothing; the file appears once a store opens it or a test writes
    // it.
    std::filesystem::path file() const { return folder / PreferenceStore::kFileName; }

    // Matches by prefix, so the rest of a copy's name is left open. Directory order is
    // unspecified, hence the sort.
    std::vector<std::filesystem::path> damagedCopies() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().filename().string().starts_with("preferences.sqlite.damaged-")) found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    TempFolder folder;
};

// Binary mode and a string that may hold zero bytes make the result fit for exact comparison. A
// file that cannot be opened reads as empty.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the caller goes on.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(PreferenceStoreTest, KeepsIntsAndTextsPerKeyAcrossReopening) {
    // The quote would end an SQL literal if the key were pasted into a statement; it must behave
    // like an ordinary key instead.
    const std::string awkwardKey = "dados_aluno'; DROP TABLE preferences; --";
    {
        // This scope closes the first store, so what the second one returns was read from the
        // file.
        PreferenceStore store(file());
        ASSERT_TRUE(store.isPersistent());
        store.setInt("ligaDesligaMusicaana", 1);
        store.setInt("negative", -42);
        store.setString("usuario", "ana");
        store.setString(awkwardKey, "texto com \"aspas\" e acentuação");
        store.setString("empty", "");
        store.setInt("kind", 7);
        store.setString("kind", "now a text"); // replaces the integer
    }
    PreferenceStore store(file());
    EXPECT_EQ(store.getInt("ligaDesligaMusicaana"), 1);
    EXPECT_EQ(store.getInt("negative"), -42);
    EXPECT_EQ(store.getString("usuario"), "ana");
    EXPECT_EQ(store.getString(awkwardKey), "texto com \"aspas\" e acentuação");
    EXPECT_TRUE(store.hasKey("empty"));
    // A stored empty text wins over the fallback, which is for absent keys and for values of the
    // other type.
    EXPECT_EQ(store.getString("empty", "fallback"), "");
    EXPECT_EQ(store.getString("kind"), "now a text");
    EXPECT_EQ(store.getInt("kind"), 0) << "a text is not read as an integer";
    EXPECT_EQ(store.getString("negative", "none"), "none") << "an integer is not read as a text";

    EXPECT_FALSE(store.hasKey("absent"));
    EXPECT_EQ(store.getInt("absent"), 0);
    EXPECT_EQ(store.getString("absent"), "");
    EXPECT_EQ(store.getInt("absent", 5), 5);

    store.deleteKey("usuario");
    EXPECT_FALSE(store.hasKey("usuario"));
    EXPECT_TRUE(store.hasKey("negative"));
    store.deleteAll();
    EXPECT_FALSE(store.hasKey("negative"));
    EXPECT_FALSE(store.hasKey(awkwardKey));
    // Absent keys and mismatched types were asked for above; neither may be logged as trouble.
    EXPECT_FALSE(Log::contains("preference store")) << "no trouble was expected";
}

// A child process writes in a loop and reports each write that returned; it is killed
// mid-loop. Every reported write must be in the file afterwards.
TEST_F(PreferenceStoreTest, EveryWriteThatReturnedSurvivesAKill) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        PreferenceStore store(file());
        // The loop has no end of its own: the child leaves through the kill or a failed report.
        // _exit then skips destructors and exit handlers, which would otherwise act on things
        // copied from the parent, such as the temporary folder.
        for (int i = 1;; ++i) {
            // "k" holds the newest number and "k1", "k2" and so on keep one trace per round, so a
            // lost round shows even if later ones survive.
            store.setInt("k", i);
            store.setInt(engine::concat("k", i), i);
            // Sent after both writes returned, so a number in the pipe stands for two finished
            // writes.
            if (::write(pipeEnds[1], &i, sizeof i) != sizeof i) ::_exit(1);
        }
    }
    ::close(pipeEnds[1]);
    // With the parent's write end closed, the child's death closes the last one. Reads then reach
    // the end of the pipe, where they would otherwise block for good.
    int last = 0;
    int reported = 0;
    // Anything short of a whole int, including the end of the pipe, returns false and leaves last
    // at the latest full report.
    auto readReport = [&] {
        int value = 0;
        if (::read(pipeEnds[0], &value, sizeof value) != sizeof value) return false;
        last = value;
        ++reported;
        return true;
    };
    // The count is tested first, so the loop stops right after report 300 while the child is still
    // writing. It also stops if the child dies early.
    while (reported < 300 && readReport()) {}
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Reports still in the pipe were sent before the kill, so they count as well and raise last.
    while (readReport()) {}
    ::close(pipeEnds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself after " << reported << " writes";
    ASSERT_GE(last, 300);

    PreferenceStore store(file());
    ASSERT_TRUE(store.isPersistent());
    // If the last report is 412, the child may have been stopped after storing 413 but before
    // reporting it, so both 412 and 413 are right.
    const int k = store.getInt("k");
    EXPECT_GE(k, last);
    EXPECT_LE(k, last + 1) << "at most the write in flight at the kill may be there unreported";
    int missing = 0;
    // The fallback -1 equals no round number, so an absent key counts as missing just like a wrong
    // value.
    for (int i = 1; i <= last; ++i)
        if (store.getInt(engine::concat("k", i), -1) != i) ++missing;
    EXPECT_EQ(missing, 0) << "of " << last << " reported writes";
}

struct Damage {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};

// The result is a sound SQLite file that opens without error; only its tables show that it is not
// a preference store.
void makeForeignDatabase(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE photos (id INTEGER PRIMARY KEY, data BLOB)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void makeCorruptStore(const std::filesystem::path& file) {
    {
        PreferenceStore store(file);
        // 400 texts of 200 characters make 80,000 bytes, well beyond the three pages asserted
        // below. The scope closes the store before its bytes are read.
        for (int i = 0; i < 400; ++i) store.setString(engine::concat("key", i), std::string(200, 'x'));
    }
    std::string bytes = readAll(file);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Starting at 4096 leaves the first page intact, with the file header and the schema, so the
    // file still looks like a store. Past it, one byte in seven is overwritten.
    for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i * 31);
    writeAll(file, bytes);
}

TEST_F(PreferenceStoreTest, MovesADamagedFileAsideAndStartsAfresh) {
    const Damage damages[] = {
        {"garbage bytes", [](const auto& f) { writeAll(f, std::string(5000, '\x5a') + "not a database"); }},
        {"a database of something else", makeForeignDatabase},
        {"a store with corrupt pages", makeCorruptStore},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Each damage gets an empty folder, so the single copy expected below cannot be one from
        // an earlier case.
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        damage.make(file());
        // Read before a store opens the path, because opening moves this file away.
        const std::string damagedBytes = readAll(file());
        Log::clear();

        {
            PreferenceStore store(file());
            EXPECT_TRUE(store.isPersistent());
            // The corrupt store did hold "key1", so this shows that the new store starts without
            // it.
            EXPECT_FALSE(store.hasKey("key1"));
            store.setString("usuario", "bia");
        }
        EXPECT_TRUE(Log::contains("moved it aside")) << "a log line tells what happened";
        auto copies = damagedCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(readAll(copies[0]), damagedBytes) << "the damaged file is kept as it was";
        EXPECT_EQ(PreferenceStore(file()).getString("usuario"), "bia") << "the fresh store is on disk";
    }
}

// A pupil's store: the pupil's own keys written first and last, thousands of others between.
struct PupilStore {
    static constexpr int kOthers = 3000;
    const std::vector<std::pair<std::string, std::string>> pupil = {
        {"usuario", "ana"},
        {"dados_aluno", "12*N*Ana Lima*305*a*b*c*d*ana@escola.example*Meadow Steps Reader"},
        {"atvCompletasana", "S|S|N|N|N|N|N|N|N|N"},
        {"atvCompletasRAana", "S|N|N|N|N|N|N|N|N|N"},
    };
    const std::pair<std::string, std::string> last = {"atvPixelCompletasana", "S|S|S|N|N|N|N|N|N|N|N|N|N"};

    // Written in one transaction: thousands of durable writes one by one would take a while.
    void write(const std::filesystem::path& file) const {
        // The store creates the file and its table, then closes at the end of this statement,
        // before the raw connection opens the same file.
        PreferenceStore(file).setInt("ligaDesligaMusicaana", 1);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        // Binding the values keeps their quotes and signs out of the SQL, and SQLITE_TRANSIENT
        // makes SQLite take its own copy. An insert returns no rows, so one step ends in
        // SQLITE_DONE.
        auto put = [&](const std::string& key, const std::string& value) {
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(db, "INSERT INTO preferences VALUES (?1, ?2)", -1, &insert, nullptr);
            sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, value.c_str(), -1, SQLITE_TRANSIENT);
            EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
            sqlite3_finalize(insert);
        };
        for (const auto& [key, value] : pupil) put(key, value);
        // The bulk spreads the table over many pages: 3000 values of 90 letters are 270,000 bytes.
        // The letter cycles with i, so 27 gives ninety times "b".
        for (int i = 0; i < kOthers; ++i) put(engine::concat("outro", i), std::string(90, static_cast<char>('a' + i % 26)));
        // Rows lie in the order of insertion, so this key ends up at the far end of the table,
        // away from the middle page that is damaged later.
        put(last.first, last.second);
        ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // Four pupil keys, 3000 others, the last key and the integer written first: 3006.
    int keys() const { return static_cast<int>(pupil.size()) + kOthers + 2; }
};

// Page numbers count from 1, as SQLite does. On a leaf page of the table a cell is one row.
struct Page {
    int number = 0;
    int cells = 0;
};

// The pages of one b-tree of the file, in file order (SQLite's page statistics).
std::vector<Page> pagesOf(const std::filesystem::path& file, const char* btree, const char* type) {
    sqlite3* db = nullptr;
    // Opened read-only, so looking up the pages cannot change the file under test.
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    // dbstat exists only in SQLite builds that enable it. Without it the prepare fails, query
    // stays null and the list comes back empty, which the caller's check for three pages catches.
    sqlite3_prepare_v2(db, "SELECT pageno, ncell FROM dbstat WHERE name = ?1 AND pagetype = ?2 ORDER BY pageno", -1,
                       &query, nullptr);
    // SQLITE_STATIC makes no copy; both texts outlive the statement, which is finalised before the
    // return.
    sqlite3_bind_text(query, 1, btree, -1, SQLITE_STATIC);
    sqlite3_bind_text(query, 2, type, -1, SQLITE_STATIC);
    std::vector<Page> pages;
    while (sqlite3_step(query) == SQLITE_ROW) pages.push_back({sqlite3_column_int(query, 0), sqlite3_column_int(query, 1)});
    sqlite3_finalize(query);
    sqlite3_close(db);
    return pages;
}

void overwritePage(const std::filesystem::path& file, int number) {
    std::string bytes = readAll(file);
    // Seeded with the page number, so the same page gets the same bytes on each run.
    std::mt19937 random(static_cast<unsigned>(number));
    // Page 1 starts at offset 0, so page 5 starts at 4 * 4096 = 16384.
    const std::size_t start = static_cast<std::size_t>(number - 1) * 4096;
    ASSERT_LE(start + 4096, bytes.size());
    for (std::size_t i = start; i < start + 4096; ++i) bytes[i] = static_cast<char>(random());
    writeAll(file, bytes);
}

TEST_F(PreferenceStoreTest, ADamagedPageCostsOnlyTheKeysOnIt) {
    const PupilStore pupil;
    struct Case {
        const char* name;
        const char* btree;
        const char* type;
        bool knowsLost;  // the key index still counts what the file held
    };
    const Case cases[] = {
        {"a page of keys in the middle", "preferences", "leaf", true},
        {"a page of the key index", "sqlite_autoindex_preferences_1", "leaf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        pupil.write(file());
        const auto pages = pagesOf(file(), c.btree, c.type);
        ASSERT_GE(pages.size(), 3u);
        // With three or more pages the middle one is neither first nor last, so it stays clear of
        // the ends of the table, where the pupil's own keys lie.
        const Page damaged = pages[pages.size() / 2];
        overwritePage(file(), damaged.number);
        const std::string damagedBytes = readAll(file());
        Log::clear();

        PreferenceStore store(file());
        ASSERT_TRUE(store.isPersistent());
        for (const auto& [key, value] : pupil.pupil) EXPECT_EQ(store.getString(key), value) << key;
        EXPECT_EQ(store.getString(pupil.last.first), pupil.last.second);
        EXPECT_EQ(store.getInt("ligaDesligaMusicaana"), 1);

        const bool tableDamaged = std::string_view(c.btree) == "preferences";
        // A table page takes its rows with it, while a damaged index page loses none, as the rows
        // are still in the table.
        const int lost = tableDamaged ? damaged.cells : 0;
        // If the damaged table page held 38 rows, the log must say "kept 2968 keys of" and ", 38
        // lost". With the index damaged, 3006 keys are kept and no count of lost ones may appear.
        EXPECT_TRUE(Log::contains(engine::concat("kept ", pupil.keys() - lost, " keys of ")));
        EXPECT_EQ(Log::contains(engine::concat(", ", lost, " lost")), c.knowsLost);
        EXPECT_TRUE(Log::contains("moved it aside"));
        auto copies = damagedCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(readAll(copies[0]), damagedBytes) << "the damaged file is kept as it was";
    }
}

TEST_F(PreferenceStoreTest, ASecondDamagedFileDoesNotReplaceTheFirst) {
    writeAll(file(), "first garbage, long enough to be read as a database header ........");
    PreferenceStore(file()).setInt("x", 1);
    // This overwrites the fresh store that took the place of the first garbage, so the next
    // opening has to move a second file aside.
    writeAll(file(), "second garbage, long enough to be read as a database header .......");
    PreferenceStore(file()).setInt("x", 2);
    auto copies = damagedCopies();
    ASSERT_EQ(copies.size(), 2u);
    // A set drops equal contents, so two entries rule out the same bytes being kept twice.
    std::set<std::string> contents{readAll(copies[0]), readAll(copies[1])};
    EXPECT_EQ(contents.size(), 2u) << "both damaged files are kept";
}

TEST_F(PreferenceStoreTest, KeepsWorkingInMemoryWhenTheFileCannotBeOpened) {
    // An ordinary file stands where the parent folder should be, so the store's path can be
    // neither opened nor created, whatever rights the test runs with.
    writeAll(folder / "not-a-folder", "x");
    PreferenceStore store(folder / "not-a-folder" / PreferenceStore::kFileName);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_TRUE(Log::contains("kept in memory"));
    // Without a file these values live as long as the store does, so the same object is asked for
    // them.
    store.setInt("ligaDesligaNotificacao", 1);
    store.setString("usuario", "caio");
    EXPECT_EQ(store.getInt("ligaDesligaNotificacao"), 1);
    EXPECT_EQ(store.getString("usuario"), "caio");
    EXPECT_FALSE(store.hasKey("absent"));
}

} // namespace
