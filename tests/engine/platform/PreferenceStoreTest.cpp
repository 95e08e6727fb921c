/*
 * Checks that the preference store keeps its keys through reopening, kills, damaged files,
 * simultaneous starts and disks that cannot be written. Most tests build a store file, harm it
 * from outside, open a PreferenceStore on it, and then compare the keys, the log lines and the
 * copies set aside. The helpers also use SQLite directly to fill and measure files, so they depend
 * on the table "preferences" with a key and a value column, and on pages of 4096 bytes. Kills,
 * other copies of the app and file limits are played out in forked children, which leave by _exit
 * or a signal so that they do not run on into the test program. Tests that loop over cases empty
 * the folder or use a new one for each, since a file set aside by one case would be counted in the
 * next.
 */
#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string_view>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::Log;
using engine::PreferenceStore;
using testsupport::TempFolder;

namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setSink(nullptr);
        Log::clear();
    }
    void TearDown() override { Log::restoreDefaultSink(); }

    // The path at which the tests open the store; the damaged copies appear beside it.
    std::filesystem::path file() const { return folder / PreferenceStore::kFileName; }

    // An entry counts by its prefix alone, so a log kept under such a name would be counted too.
    // The sort is there because a folder is listed in no fixed order.
    std::vector<std::filesystem::path> damagedCopies() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().filename().string().starts_with("preferences.sqlite.damaged-")) found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    TempFolder folder;
};

std::string readAll(const std::filesystem::path& path) {
    // Binary on both the reading and the writing side, as the bytes are compared exactly.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // a store opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(PreferenceStoreTest, KeepsIntsAndTextsPerKeyAcrossReopening) {
    // Quotes and SQL inside a key survive only if the store treats them as data and not as part of
    // a statement.
    const std::string awkwardKey = "dados_aluno'; DROP TABLE preferences; --";
    {
        // This store closes at the end of the block, so the values read below have come through
        // the file.
        PreferenceStore store(file());
        ASSERT_TRUE(store.isPersistent());
        store.setInt("ligaDesligaMusicaana", 1);
        store.setInt("negative", -42);
        store.setString("usuario", "ana");
        store.setString(awkwardKey, "texto com \"aspas\" e acentuação");
        // A stored empty text is not the same as a missing key: the later read must return "" and
        // not its fallback.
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
    // The log was emptied before the test body, so this covers both openings and all the reads and
    // writes between.
    EXPECT_FALSE(Log::contains("preference store")) << "no trouble was expected";
}

// A child process writes in a loop and reports each write that returned; it is killed
// mid-loop. Every reported write must be in the file afterwards.
TEST_F(PreferenceStoreTest, EveryWriteThatReturnedSurvivesAKill) {
    // The child reports through this pipe: it writes each number only after both setInt calls for
    // it have returned.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        // Opened after the fork, because a SQLite connection must not be carried across one.
        PreferenceStore store(file());
        // The loop has no end of its own; only the kill, or a failed report, stops it.
        for (int i = 1;; ++i) {
            // "k" is written before its numbered key and the report comes last. A kill between
            // these steps can leave "k" one ahead of the last report.
            store.setInt("k", i);
            store.setInt(engine::concat("k", i), i);
            // An int is far below the size a pipe writes in one piece, so no half report can
            // arrive. _exit leaves without closing the store.
            if (::write(pipeEnds[1], &i, sizeof i) != sizeof i) ::_exit(1);
        }
    }
    ::close(pipeEnds[1]);
    int last = 0;
    int reported = 0;
    // Returns false at the end of the pipe, which comes only when both the child and this process
    // have closed their writing ends.
    auto readReport = [&] {
        int value = 0;
        if (::read(pipeEnds[0], &value, sizeof value) != sizeof value) return false;
        last = value;
        ++reported;
        return true;
    };
    // The count is tested first, so the loop stops at 300 without waiting for another report.
    while (reported < 300 && readReport()) {}
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Reports already in the pipe outlive the child. Without reading them, "last" would be too low
    // and the upper bound on "k" below could fail wrongly.
    while (readReport()) {}
    ::close(pipeEnds[0]);
    // A child that left through _exit(1) was not killed in mid-loop, so the run would prove
    // nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself after " << reported << " writes";
    ASSERT_GE(last, 300);

    PreferenceStore store(file());
    ASSERT_TRUE(store.isPersistent());
    const int k = store.getInt("k");
    // With a last report of 512, "k" is 512, or 513 if the kill came after that write and before
    // its report.
    EXPECT_GE(k, last);
    EXPECT_LE(k, last + 1) << "at most the write in flight at the kill may be there unreported";
    int missing = 0;
    // The fallback -1 is no value the child writes, so a missing key cannot pass for a kept one.
    for (int i = 1; i <= last; ++i)
        if (store.getInt(engine::concat("k", i), -1) != i) ++missing;
    EXPECT_EQ(missing, 0) << "of " << last << " reported writes";
}

// One way to spoil a store: make() leaves a bad file at the path it is given, and name labels the
// failures.
struct Damage {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};

// The result is a sound SQLite file that lacks the store's table, so a check of the file format
// alone would accept it.
void makeForeignDatabase(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE photos (id INTEGER PRIMARY KEY, data BLOB)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void makeCorruptStore(const std::filesystem::path& file) {
    {
        // The inner block closes the store before its file is read, so that its content is in the
        // main file and not in a log beside it.
        PreferenceStore store(file);
        for (int i = 0; i < 400; ++i) store.setString(engine::concat("key", i), std::string(200, 'x'));
    }
    std::string bytes = readAll(file);
    // 400 texts of 200 characters make about 80,000 bytes, well over three pages. A failed ASSERT
    // here leaves only this helper.
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // The first page is spared, so the file still opens as a database. From byte 4096 on each
    // seventh byte is replaced, which touches all the later pages.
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
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        damage.make(file());
        // Taken after the damage and before the store opens, as the copy set aside must equal
        // exactly this.
        const std::string damagedBytes = readAll(file());
        // Earlier cases, and the store opened while making the damage, may have logged lines that
        // would satisfy the checks below.
        Log::clear();

        {
            PreferenceStore store(file());
            EXPECT_TRUE(store.isPersistent());
            // The corrupt store did hold "key1" before the damage; none of the three files may
            // bring it back.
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
    // The order of writing decides the place in the file: row ids rise with each insert, so these
    // rows lie at the start of the table, and the middle pages hold only the others.
    const std::vector<std::pair<std::string, std::string>> pupil = {
        {"usuario", "ana"},
        {"dados_aluno", "12*N*Ana Lima*305*a*b*c*d*ana@escola.example*Meadow Steps Reader"},
        {"atvCompletasana", "S|S|N|N|N|N|N|N|N|N"},
        {"atvCompletasRAana", "S|N|N|N|N|N|N|N|N|N"},
    };
    const std::pair<std::string, std::string> last = {"atvPixelCompletasana", "S|S|S|N|N|N|N|N|N|N|N|N|N"};

    // Written in one transaction: thousands of durable writes one by one would take a while.
    void write(const std::filesystem::path& file) const {
        // Opening the store creates the table. The temporary closes at the end of the statement,
        // before the direct connection below is opened.
        PreferenceStore(file).setInt("ligaDesligaMusicaana", 1);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        // Binds key and value as text. SQLITE_TRANSIENT makes SQLite take its own copies, so the
        // statement does not depend on the caller's strings.
        auto put = [&](const std::string& key, const std::string& value) {
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(db, "INSERT INTO preferences VALUES (?1, ?2)", -1, &insert, nullptr);
            sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, value.c_str(), -1, SQLITE_TRANSIENT);
            EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
            sqlite3_finalize(insert);
        };
        for (const auto& [key, value] : pupil) put(key, value);
        // Values of 90 characters spread 3000 rows over many leaf pages, so that one page can be
        // damaged without touching the pupil's rows.
        for (int i = 0; i < kOthers; ++i) put(engine::concat("outro", i), std::string(90, static_cast<char>('a' + i % 26)));
        put(last.first, last.second);
        ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // 4 pupil keys, 3000 others and 2 more, "ligaDesligaMusicaana" and the last one: 3006 in all.
    int keys() const { return static_cast<int>(pupil.size()) + kOthers + 2; }
};

// Page numbers count from 1, as SQLite's do. On a leaf of the table each cell is one row, so cells
// tells how many keys go with the page.
struct Page {
    int number = 0;
    int cells = 0;
};

// The pages of one b-tree of the file, in file order (SQLite's page statistics).
std::vector<Page> pagesOf(const std::filesystem::path& file, const char* btree, const char* type) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    // dbstat exists only in a SQLite built with it. Without it the query is null, no row is
    // stepped to and the list comes out empty, which the callers' checks on the pages catch.
    sqlite3_prepare_v2(db, "SELECT pageno, ncell FROM dbstat WHERE name = ?1 AND pagetype = ?2 ORDER BY pageno", -1,
                       &query, nullptr);
    // SQLITE_STATIC makes no copy; that holds here because both texts outlive the statement.
    sqlite3_bind_text(query, 1, btree, -1, SQLITE_STATIC);
    sqlite3_bind_text(query, 2, type, -1, SQLITE_STATIC);
    std::vector<Page> pages;
    while (sqlite3_step(query) == SQLITE_ROW) pages.push_back({sqlite3_column_int(query, 0), sqlite3_column_int(query, 1)});
    sqlite3_finalize(query);
    sqlite3_close(db);
    return pages;
}

// Fills one whole page with noise. The page number is the seed, so the same page gets the same
// bytes in each run.
void overwritePage(const std::filesystem::path& file, int number) {
    std::string bytes = readAll(file);
    std::mt19937 random(static_cast<unsigned>(number));
    // Pages count from 1 and offsets from 0: page 3 covers bytes 8192 to 12287.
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
    // A lost table page takes its rows with it, but the intact key index still tells how many
    // there were. A lost index page costs no row, yet takes away that count.
    const Case cases[] = {
        {"a page of keys in the middle", "preferences", "leaf", true},
        {"a page of the key index", "sqlite_autoindex_preferences_1", "leaf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        pupil.write(file());
        // Measured while the file is still sound, since the damage would disturb the statistics.
        const auto pages = pagesOf(file(), c.btree, c.type);
        // With three or more leaves the middle one is neither the first nor the last, so the
        // pupil's own keys at both ends are spared.
        ASSERT_GE(pages.size(), 3u);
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
        // The cells of an index page are entries that point to rows, not rows, so they do not
        // count as lost.
        const int lost = tableDamaged ? damaged.cells : 0;
        // A table page of 35 cells, for example, must give "kept 2971 keys of " out of the 3006,
        // and ", 35 lost".
        EXPECT_TRUE(Log::contains(engine::concat("kept ", pupil.keys() - lost, " keys of ")));
        // Equality works both ways: with the index damaged, a line claiming ", 0 lost" would fail
        // the test, because the store cannot know that.
        EXPECT_EQ(Log::contains(engine::concat(", ", lost, " lost")), c.knowsLost);
        EXPECT_TRUE(Log::contains("moved it aside"));
        auto copies = damagedCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(readAll(copies[0]), damagedBytes) << "the damaged file is kept as it was";
    }
}

TEST_F(PreferenceStoreTest, ASecondDamagedFileDoesNotReplaceTheFirst) {
    writeAll(file(), "first garbage, long enough to be read as a database header ........");
    // The first opening sets the garbage aside and puts a new store in its place, which the second
    // garbage then overwrites.
    PreferenceStore(file()).setInt("x", 1);
    writeAll(file(), "second garbage, long enough to be read as a database header .......");
    PreferenceStore(file()).setInt("x", 2);
    auto copies = damagedCopies();
    // Both openings can fall within the same second, so a name made from the time alone would not
    // keep the two apart.
    ASSERT_EQ(copies.size(), 2u);
    std::set<std::string> contents{readAll(copies[0]), readAll(copies[1])};
    EXPECT_EQ(contents.size(), 2u) << "both damaged files are kept";
}

TEST_F(PreferenceStoreTest, KeepsWorkingInMemoryWhenTheFileCannotBeOpened) {
    // A plain file stands where the path needs a folder, so opening fails whatever rights the user
    // has.
    writeAll(folder / "not-a-folder", "x");
    PreferenceStore store(folder / "not-a-folder" / PreferenceStore::kFileName);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_TRUE(Log::contains("kept in memory"));
    store.setInt("ligaDesligaNotificacao", 1);
    store.setString("usuario", "caio");
    EXPECT_EQ(store.getInt("ligaDesligaNotificacao"), 1);
    EXPECT_EQ(store.getString("usuario"), "caio");
    EXPECT_FALSE(store.hasKey("absent"));
}

} // namespace

namespace {

// Runs `body` in a child process: its exit status, or 128 + the signal that ended it.
int inChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and static destructors inherited from the parent. The locals
    // of body are already destroyed by then, so a store opened inside it has been closed.
    if (child == 0) ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by SIGKILL gives 128 + 9 = 137, apart from the small codes the bodies return.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Keys "key0" … written in one transaction into a store the store itself made: thousands of
// durable writes one by one would take a while.
void writeKeys(const std::filesystem::path& file, int count, const std::function<std::string(int)>& valueOf) {
    // This also leaves the key "usuario", so the file holds count + 1 keys; the checks on "kept"
    // lines have to allow for it.
    PreferenceStore(file).setString("usuario", "ana");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO preferences VALUES (?1, ?2)", -1, &insert, nullptr);
    for (int i = 0; i < count; ++i) {
        const std::string key = engine::concat("key", i);
        const std::string value = valueOf(i);
        // One statement serves all the rows, and SQLite refuses new bindings on a statement that
        // has been stepped until it is reset.
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, value.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
    }
    sqlite3_finalize(insert);
    ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// In a child process: every write past zero bytes fails as on a full disk, and does not end it.
void fillTheDisk() {
    // Exceeding the limit raises SIGXFSZ, which ends a process by default. When it is ignored, the
    // write returns an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    // The hard limit falls to zero as well, so an ordinary user cannot raise it again. Pipes are
    // not affected.
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &none);
}

// Counts lines, not occurrences: a line holding the text twice counts once.
int linesContaining(std::string_view text) {
    const auto lines = Log::lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// Copies of the app that start together, on an empty data folder or on a damaged store, all
// keep their keys in the one file; a damaged store is salvaged once. A failing trial says which
// demand failed and shows every copy's log lines, so a rare failure can be read afterwards.
TEST_F(PreferenceStoreTest, CopiesStartingTogetherShareOneStore) {
    // Even trials start on an empty folder and odd ones on the damaged store, so eight trials give
    // four of each.
    constexpr int kTrials = 8;
    constexpr int kCopies = 3;
    constexpr int kOldKeys = 100;
    std::string damaged;
    writeKeys(file(), kOldKeys, [](int) { return std::string(40, 'o'); });
    // Only the key index is damaged, so all the old rows can still be read and each must be there
    // afterwards.
    overwritePage(file(), pagesOf(file(), "sqlite_autoindex_preferences_1", "leaf").at(0).number);
    damaged = readAll(file());
    // Indexed by a child's exit status. 0 means no failure and 1 is not used by the children, so
    // the first two entries are empty.
    const char* const childFailures[] = {"", "", "ran in memory", "lost its own key", "read a store without its table"};
    int failedTrials = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        const bool onDamage = trial % 2 == 1;
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        if (onDamage) writeAll(file(), damaged);
        // Nothing is written to this pipe; it only ends. A read returns once the last writing end
        // is closed, so each child closes its own and the parent closes the final one after all
        // are forked.
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<pid_t> copies;
        std::vector<int> logs;
        for (int copy = 0; copy < kCopies; ++copy) {
            // Each copy sends its log lines through its own pipe, because its memory is gone after
            // it ends.
            int log[2];
            ASSERT_EQ(::pipe(log), 0);
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(gate[1]);
                ::close(log[0]);
                // The child inherits the parent's log, and lines from earlier trials must not be
                // reported as its own.
                Log::clear();
                char byte;
                (void)!::read(gate[0], &byte, 1);  // every copy starts when the gate closes
                PreferenceStore store(file());
                // The value is copy + 1, so the first copy does not store 0, which is also what a
                // missing key reads as.
                store.setInt(engine::concat("copy", copy), copy + 1);
                store.setString("usuario", "ana");
                int status = 0;
                // Only the first demand that fails is reported, since a store in memory explains
                // what follows from it.
                if (!store.isPersistent()) status = 2;
                else if (store.getInt(engine::concat("copy", copy)) != copy + 1) status = 3;
                else if (Log::contains("no such table")) status = 4;
                for (const auto& line : Log::lines()) {
                    const std::string text = line + "\n";
                    (void)!::write(log[1], text.data(), text.size());
                }
                ::_exit(status);
            }
            ::close(log[1]);
            copies.push_back(child);
            logs.push_back(log[0]);
        }
        ::close(gate[0]);
        ::close(gate[1]);
        std::vector<std::string> problems;
        std::string logLines;
        for (int copy = 0; copy < kCopies; ++copy) {
            char buffer[4096];
            std::string text;
            // The pipe is read to its end before the child is waited for. A child with more lines
            // than the pipe can hold blocks until they are read, so waiting first could hang.
            for (ssize_t n; (n = ::read(logs[copy], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
            ::close(logs[copy]);
            int status = 0;
            ::waitpid(copies[copy], &status, 0);
            // A copy ended by a signal gets -1, which is outside 2 to 4 and so reads "ended
            // abnormally".
            const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            if (code != 0)
                problems.push_back(engine::concat("copy ", copy, " ",
                                                  code >= 2 && code <= 4 ? childFailures[code] : "ended abnormally"));
            // Puts the copy's number before each complete line; text after the last line break is
            // left out.
            for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
                logLines += engine::concat("  copy ", copy, ": ", text.substr(at, end - at), "\n");
        }
        // Opened after all the copies have ended, so it shows what they left on disk and not what
        // they saw themselves.
        PreferenceStore store(file());
        if (!store.isPersistent()) problems.push_back("the store ran in memory afterwards");
        for (int copy = 0; copy < kCopies; ++copy)
            if (store.getInt(engine::concat("copy", copy)) != copy + 1)
                problems.push_back(engine::concat("copy ", copy, "'s key is not in the file"));
        int oldKeysLost = 0;
        // On an empty folder the condition is false at once, as there were no old keys to lose.
        for (int i = 0; onDamage && i < kOldKeys; ++i) oldKeysLost += !store.hasKey(engine::concat("key", i));
        if (oldKeysLost > 0) problems.push_back(engine::concat(oldKeysLost, " keys of the damaged store lost"));
        const std::size_t asides = damagedCopies().size();
        // A damaged store must give exactly one copy aside, even with three salvaging at once, and
        // an empty folder none.
        if (asides != (onDamage ? 1u : 0u)) {
            std::string names;
            for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
                names += " " + entry.path().filename().string();
            problems.push_back(engine::concat(asides, " damaged copies (the folder holds", names, ")"));
        }
        if (problems.empty()) continue;
        ++failedTrials;
        std::string report;
        for (const auto& problem : problems) report += problem + "; ";
        // Records the failure without leaving the test, so the remaining trials still run and are
        // counted.
        ADD_FAILURE() << "trial " << trial << (onDamage ? " (damaged store): " : " (empty folder): ") << report << "\n"
                      << logLines;
    }
    EXPECT_EQ(failedTrials, 0) << "trials in which a copy lost its keys, of " << kTrials;
}

// Another copy reading the damaged file while it is salvaged has made its log: a log with nothing
// in it is not kept as a second name beside the one copy set aside.
TEST_F(PreferenceStoreTest, ACopyReadingTheDamagedFileLeavesOneCopyAside) {
    writeKeys(file(), 100, [](int) { return std::string(40, 'o'); });
    overwritePage(file(), pagesOf(file(), "sqlite_autoindex_preferences_1", "leaf").at(0).number);
    const std::string damagedBytes = readAll(file());
    sqlite3* reader = nullptr;
    // SQLite does not read the file on opening; it is the query below that makes the log appear.
    ASSERT_EQ(sqlite3_open(file().c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_TRUE(std::filesystem::exists(file().string() + "-wal"));
    {
        PreferenceStore store(file());
        ASSERT_TRUE(store.isPersistent());
        // The reader closes while the new store is already in use. The key written after that must
        // still be found at the next opening.
        sqlite3_close(reader);
        store.setInt("after", 1);
    }
    const auto copies = damagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readAll(copies[0]), damagedBytes);
    PreferenceStore store(file());
    EXPECT_EQ(store.getInt("after"), 1);
    // The last of the hundred keys: the damaged page belonged to the index, so no row had to be
    // lost.
    EXPECT_TRUE(store.hasKey("key99"));
}

// Damage that SQLite reads without an error of its own, or with one it does not call damage.
TEST_F(PreferenceStoreTest, DamageSQLiteMissesIsFoundAtOpeningAndSalvaged) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        // False where the cut may take rows with it; then more than half of the keys must survive.
        bool keepsAll;
    };
    // Offset 47 is the low byte of the header's schema format number, for which SQLite knows 1 to
    // 4, so the rows themselves are untouched. The other two leave a file that is no longer as
    // long as its pages require.
    const Case cases[] = {
        {"a header value SQLite does not support", [](std::string& b) { b[47] = 5; }, true},
        {"one byte cut off the end", [](std::string& b) { b.pop_back(); }, false},
        {"a page cut off the end", [](std::string& b) { b.resize(b.size() - 4096); }, false},
    };
    constexpr int kKeys = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        // Each value carries its key's number, so a salvage that pairs a key with another row's
        // value is noticed.
        writeKeys(file(), kKeys, [](int i) { return engine::concat("value", i); });
        std::string bytes = readAll(file());
        c.damage(bytes);
        writeAll(file(), bytes);
        Log::clear();

        PreferenceStore store(file());
        EXPECT_TRUE(store.isPersistent());
        EXPECT_TRUE(Log::contains("moved it aside"));
        int kept = 0;
        for (int i = 0; i < kKeys; ++i) {
            // "absent" is no stored value, so it marks a lost key without a second query.
            const std::string value = store.getString(engine::concat("key", i), "absent");
            if (value == "absent") continue;
            ++kept;
            EXPECT_EQ(value, engine::concat("value", i)) << "a kept key has its own value";
        }
        if (c.keepsAll) EXPECT_EQ(kept, kKeys);
        else EXPECT_GT(kept, kKeys / 2);
        // The store counts "usuario" too: if all 300 numbered keys are kept, the line must say
        // "kept 301 keys of ".
        EXPECT_TRUE(Log::contains(engine::concat("kept ", kept + 1, " keys of "))) << "with \"usuario\"";
        store.setInt("written", 1);
        // A second store opens the file while the first is still open, so the value has to come
        // from disk.
        EXPECT_EQ(PreferenceStore(file()).getInt("written"), 1);
    }
}

// The first leaf of the table, or the first page, gone: the salvage still reaches what lies after.
TEST_F(PreferenceStoreTest, AFirstPageGoneCostsOnlyWhatItHeld) {
    const PupilStore pupil;
    struct Case {
        const char* name;
        int page;     // counted from 1; 0 is the leaf of the lowest row ids
        bool zeroes;  // zeroed, else random bytes
    };
    // No row lives on page 1 or on the table's root page, which only points to other pages, so
    // these two cases lose nothing. A lost first leaf costs the rows that were on it.
    const Case cases[] = {
        {"first leaf zeroed", 0, true},
        {"first leaf overwritten", 0, false},
        {"header and schema page overwritten", 1, false},
        {"root page of the table overwritten", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        pupil.write(file());
        int page = c.page;
        int lost = 0;
        // The number of the first leaf depends on how the tree grew, so it is looked up in the
        // sound file, along with its count of rows.
        if (page == 0) {
            sqlite3* db = nullptr;
            sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
            sqlite3_stmt* query = nullptr;
            // The path spells out the way from the root with padded numbers, so text order runs
            // through the leaves from left to right and the first holds the lowest row ids.
            sqlite3_prepare_v2(db, "SELECT pageno, ncell FROM dbstat WHERE name = 'preferences' AND pagetype = 'leaf' "
                                   "ORDER BY path LIMIT 1", -1, &query, nullptr);
            ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
            page = sqlite3_column_int(query, 0);
            lost = sqlite3_column_int(query, 1);
            sqlite3_finalize(query);
            sqlite3_close(db);
        }
        std::string bytes = readAll(file());
        std::mt19937 random(7);
        // Page 2, for example, covers bytes 4096 to 8191.
        for (std::size_t i = static_cast<std::size_t>(page - 1) * 4096; i < static_cast<std::size_t>(page) * 4096; ++i)
            bytes[i] = c.zeroes ? '\0' : static_cast<char>(random());
        writeAll(file(), bytes);
        Log::clear();

        PreferenceStore store(file());
        ASSERT_TRUE(store.isPersistent());
        EXPECT_TRUE(Log::contains(engine::concat("kept ", pupil.keys() - lost, " keys of ")));
        // Here ", 0 lost" is demanded as well: the key index is intact, so the store can know that
        // nothing is missing.
        EXPECT_TRUE(Log::contains(engine::concat(", ", lost, " lost")));
        // Only the key written last is checked, since the pupil's first keys have the lowest row
        // ids and may go with the first leaf.
        EXPECT_EQ(store.getString(pupil.last.first), pupil.last.second);
    }
}

// A SQLite file whose writes end the process at a chosen write or sync: a kill at that point.
class KillingFiles {
public:
    // Makes the wrapped file layer the default for the process, so connections opened later go
    // through it without the store knowing. It is meant for a child, because the countdown ends
    // the whole process.
    static void install(int killAt) {
        countdown() = killAt;
        static sqlite3_vfs vfs = [] {
            sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
            // A copy of the real layer, so calls that are not replaced below, such as deleting a
            // file, still reach it directly.
            sqlite3_vfs wrapped = *real;
            wrapped.zName = "killing";
            // SQLite reserves this many bytes per file. The sum leaves room for the wrapper with
            // the real file right behind it.
            wrapped.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
            wrapped.pAppData = real;
            wrapped.xOpen = open;
            return wrapped;
        }();
        sqlite3_vfs_register(&vfs, 1);
    }
    static int& countdown() {
        static int n = 0;
        return n;
    }

private:
    // base has to come first: SQLite holds a pointer to it, and the casts turn that same pointer
    // back into a File.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static void tick() {
        // The process dies before the counted call is passed on: with 1, the first write or sync
        // does not happen. Once below zero the count cannot reach zero again, so a start that
        // needs fewer steps runs to its end.
        if (--countdown() == 0) ::kill(::getpid(), SIGKILL);
    }
    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* wrapper = reinterpret_cast<File*>(file);
        // The real file lives in the memory directly after the wrapper, which szOsFile made room
        // for.
        wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
        auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
        // The real layer is given itself and not the wrapped copy, whose pAppData was replaced.
        const int rc = base->xOpen(base, name, wrapper->real, flags, outFlags);
        // One table can serve all the files because each function finds the real file through its
        // argument and not through this table.
        static sqlite3_io_methods methods;
        // An open that failed may leave no methods. Passing that on as null tells SQLite that
        // there is nothing to close.
        if (wrapper->real->pMethods) {
            methods = *wrapper->real->pMethods;
            methods.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
            methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); };
            // Only writes and syncs count down. Cutting, locking and the shared index are passed
            // on without a tick, so no kill lands exactly on them.
            methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
                tick();
                return real(f)->pMethods->xWrite(real(f), b, n, o);
            };
            methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); };
            methods.xSync = [](sqlite3_file* f, int flags) {
                tick();
                return real(f)->pMethods->xSync(real(f), flags);
            };
            methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); };
            methods.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
            methods.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
            methods.xCheckReservedLock = [](sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); };
            methods.xFileControl = [](sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); };
            methods.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
            methods.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
            methods.xShmMap = [](sqlite3_file* f, int p, int s, int e, void volatile** m) { return real(f)->pMethods->xShmMap(real(f), p, s, e, m); };
            methods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); };
            methods.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
            methods.xShmUnmap = [](sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); };
            methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); };
            methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); };
            file->pMethods = &methods;
        } else {
            file->pMethods = nullptr;
        }
        return rc;
    }
};

// A start killed at any write or sync of the salvage leaves the next start to salvage just as much.
TEST_F(PreferenceStoreTest, ASalvageKilledHalfwayIsDoneAgainAtTheNextStart) {
    constexpr int kKeys = 200;
    writeKeys(file(), kKeys, [](int i) { return std::string(60, static_cast<char>('a' + i % 26)); });
    // A page of the key index: every row is still there to be salvaged.
    const auto indexPages = pagesOf(file(), "sqlite_autoindex_preferences_1", "leaf");
    // Without a leaf the next line would index an empty list.
    ASSERT_FALSE(indexPages.empty());
    overwritePage(file(), indexPages[0].number);
    const std::string damaged = readAll(file());
    int killedRuns = 0;
    int shortTrials = 0;
    // The steps grow with the distance: 1 to 6 one by one, then 8, 10, 12, 15, 18 and so on. The
    // first points are each tried and the later ones sampled, which keeps the number of runs down.
    for (int killAt = 1;; killAt += 1 + killAt / 6) {
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        writeAll(file(), damaged);
        const int status = inChild([&] {
            // Installed in the child only, so the parent's next start uses the ordinary file
            // layer.
            KillingFiles::install(killAt);
            PreferenceStore store(file());
            return 0;
        });
        // The child opened and closed its store before the countdown ran out, so there are no
        // later points left to kill at.
        if (status == 0) break;
        ASSERT_EQ(status, 128 + SIGKILL);
        ++killedRuns;
        Log::clear();
        PreferenceStore store(file());
        int kept = 0;
        // The damaged page was in the index, so all 200 keys must be there wherever the kill fell.
        for (int i = 0; i < kKeys; ++i) kept += store.hasKey(engine::concat("key", i));
        if (kept != kKeys) ++shortTrials;
    }
    // Guards against a run that proves nothing, for instance if the wrapped layer were not used
    // and the first child simply succeeded.
    EXPECT_GT(killedRuns, 5);
    EXPECT_EQ(shortTrials, 0) << "starts after a kill that lost keys, of " << killedRuns;
}

// Killed after it gave the damaged file its second name and before the fresh store took its
// place, a salvage leaves both names on the one file: the next salvage keeps that one name.
TEST_F(PreferenceStoreTest, ASalvageKilledAfterNamingTheCopyKeepsThatOneName) {
    writeKeys(file(), 100, [](int) { return std::string(40, 'o'); });
    overwritePage(file(), pagesOf(file(), "sqlite_autoindex_preferences_1", "leaf").at(0).number);
    // The name follows the store's own pattern for copies, so it can be recognised as one.
    const std::filesystem::path earlier = file().string() + ".damaged-20270104-235959";
    // A hard link gives the same file a second name, which is how a salvage stopped between its
    // two steps leaves the folder.
    std::filesystem::create_hard_link(file(), earlier);
    const std::string damagedBytes = readAll(file());

    PreferenceStore store(file());
    ASSERT_TRUE(store.isPersistent());
    EXPECT_TRUE(store.hasKey("key99"));
    EXPECT_TRUE(Log::contains("moved it aside as " + earlier.string()));
    // The whole list is compared, so a further name made by this salvage would fail.
    EXPECT_EQ(damagedCopies(), std::vector<std::filesystem::path>{earlier});
    EXPECT_EQ(readAll(earlier), damagedBytes);
}

// An intact store that cannot be written is read for the run; one line says changes will not be kept.
TEST_F(PreferenceStoreTest, AStoreThatCannotBeWrittenIsReadForTheRun) {
    struct Case {
        const char* name;
        std::filesystem::perms folderPerms;
        std::filesystem::perms filePerms;
        bool fullDisk;
    };
    using std::filesystem::perms;
    // Each case blocks writing in one way only. In the last, the modes let another user write both
    // the folder and the file, so nothing but the file limit stands in the way.
    const Case cases[] = {
        {"a read-only folder", perms(0555), perms(0644), false},
        {"a read-only file", perms(0777), perms(0444), false},
        {"a full disk", perms(0777), perms(0666), true},
    };
    constexpr int kKeys = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying a folder needs the right to write in it, so this comes before remove_all.
        std::filesystem::permissions(folder.path(), perms(0700));
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        writeKeys(file(), kKeys, [](int i) { return engine::concat(i); });
        const std::string before = readAll(file());
        std::filesystem::permissions(file(), c.filePerms);
        std::filesystem::permissions(folder.path(), c.folderPerms);
        // Run in a child because neither the change of user nor the file limit can be taken back.
        // The group is changed first, as a process that has given up root may no longer do so.
        // Status 77 means that the change failed.
        const int status = inChild([&] {
            // The folder's modes bind only a user other than root.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 77;
            if (c.fullDisk) fillTheDisk();
            Log::clear();
            PreferenceStore store(file());
            int kept = 0;
            for (int i = 0; i < kKeys; ++i) kept += store.getString(engine::concat("key", i)) == engine::concat(i);
            // The change must be seen for the rest of the run, although the store reports that it
            // is not persistent.
            store.setString("usuario", "bia");
            if (store.isPersistent()) return 2;
            if (kept != kKeys) return 3;
            if (store.getString("usuario") != "bia") return 4;
            // Together the two counts demand that the one line about the store is the one about
            // changes not being kept.
            if (linesContaining("changes will not be kept") != 1 || linesContaining("preference store") != 1) return 5;
            return 0;
        });
        // Given back before any check can end the test, since the temporary folder has to be
        // emptied afterwards.
        std::filesystem::permissions(folder.path(), perms(0700));
        if (status == 77) GTEST_SKIP() << "cannot run as another user";
        EXPECT_EQ(status, 0) << "2 written, 3 keys lost, 4 memory write lost, 5 log lines";
        // Not a byte may change, so "usuario" is still "ana" on disk despite the write above.
        EXPECT_EQ(readAll(file()), before);
        EXPECT_TRUE(damagedCopies().empty());
    }
}

// A new store on a full disk runs in memory with its table, on one log line.
TEST_F(PreferenceStoreTest, ANewStoreOnAFullDiskRunsInMemory) {
    // The child is needed because the file limit would otherwise stop the later tests from
    // writing.
    const int status = inChild([&] {
        fillTheDisk();
        Log::clear();
        PreferenceStore store(file());
        int kept = 0;
        for (int i = 0; i < 50; ++i) {
            store.setInt(engine::concat("key", i), i);
            // The fallback -1 tells a missing key from key0, whose stored value is 0. Reading back
            // at once shows that the table exists in memory.
            kept += store.getInt(engine::concat("key", i), -1) == i;
        }
        if (store.isPersistent()) return 2;
        if (kept != 50) return 3;
        if (linesContaining("preference store") != 1) return 4;
        return 0;
    });
    EXPECT_EQ(status, 0) << "2 written, 3 keys lost, 4 more than one log line";
}

// The files as a kill leaves them: the store, its log and the log's index, copied while open.
TEST_F(PreferenceStoreTest, ALogThatCannotBeUsedIsReportedWhenDropped) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
        // Whether the store must give up log content, and say so in the log.
        bool dropped;
    };
    // The log is a header of 32 bytes followed by frames of 24 + 4096 = 4120 bytes. Cutting 4120
    // bytes therefore removes the last frame whole.
    const Case cases[] = {
        {"log intact", [](const auto&) {}, false},
        {"log deleted", [](const auto& log) { std::filesystem::remove(log); }, true},
        {"a page of the log damaged",
         [](const auto& log) {
             std::string bytes = readAll(log);
             // Byte 100 of the page in the sixth frame: 32 + 5 * 4120 + 24 + 100 = 20756. Frame
             // checksums build on each other, so the frames from there on cannot be used.
             bytes[32 + 5 * (24 + 4096) + 24 + 100] ^= 0x55;
             writeAll(log, bytes);
         },
         true},
        {"the log cut short", [](const auto& log) { std::filesystem::resize_file(log, std::filesystem::file_size(log) - 4120); }, true},
    };
    constexpr int kKeys = 20;
    const std::filesystem::path source = folder / "source";
    std::filesystem::create_directories(source);
    // Kept open through the whole test: closing the last connection would move the log into the
    // main file and delete it, and there would be nothing to copy.
    PreferenceStore open(source / PreferenceStore::kFileName);
    for (int i = 0; i < kKeys; ++i) open.setInt(engine::concat("key", i), i);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path killed = folder / c.name;
        std::filesystem::create_directories(killed);
        // All three parts are copied for each case, so a case damages its own log and leaves the
        // source as it was.
        for (const char* part : {"", "-wal", "-shm"})
            std::filesystem::copy_file(source / (std::string(PreferenceStore::kFileName) + part),
                                       killed / (std::string(PreferenceStore::kFileName) + part));
        c.damage(killed / (std::string(PreferenceStore::kFileName) + "-wal"));
        Log::clear();
        PreferenceStore store(killed / PreferenceStore::kFileName);
        int kept = 0;
        for (int i = 0; i < kKeys; ++i) kept += store.getInt(engine::concat("key", i), -1) == i;
        // Checked in both directions: the intact log must not be mentioned, and a dropped one must
        // be.
        EXPECT_EQ(Log::contains("-wal"), c.dropped);
        if (!c.dropped) EXPECT_EQ(kept, kKeys);
        else EXPECT_LT(kept, kKeys);
    }
}

} // namespace
