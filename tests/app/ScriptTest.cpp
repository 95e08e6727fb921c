/*
 * Checks the two parsers that turn text into a run, app::parseScript and app::parseCommandLine,
 * without starting the app. Both give back a result that tests as true and holds the value, or
 * tests as false and holds an error text, so each test asserts which of the two it has before
 * reading from it.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/Script.h"

using app::Op;

TEST(Script, ReadsEveryCommandWithItsArguments) {
    auto script = app::parseScript(R"(# a comment
wait 2.5
frames 3
tap Numero1   # trailing comment
press "Botao Grande"
release
drag Peca1 to Alvo2 5
drag-by Peca1 -40 12.5
type InputUsuario maria & joão
key Return
screenshot out/menu.png
expect scene menuPrincipal
expect active Painel
expect inactive Esconde
expect text TxtLesson Lesson 3
expect pref usuario "maria # 1"
expect log scene "menuPrincipal" opened
expect file Pintura_*.png
set-pref usuario maria
set-pref-int somAtivo 0
dump-tree
quit
)");
    ASSERT_TRUE(script) << script.error();
    ASSERT_EQ(script->size(), 21u);
    const auto& s = *script;
    EXPECT_EQ(s[0].op, Op::Wait);
    EXPECT_DOUBLE_EQ(s[0].number, 2.5);
    EXPECT_EQ(s[0].line, 2);
    EXPECT_EQ(s[2].args, std::vector<std::string>{"Numero1"});
    EXPECT_EQ(s[3].args, std::vector<std::string>{"Botao Grande"});
    EXPECT_EQ(s[5].op, Op::Drag);
    // The word "to" only separates the two objects and is not kept as an argument; the step count
    // goes into number.
    EXPECT_EQ(s[5].args, (std::vector<std::string>{"Peca1", "Alvo2"}));
    EXPECT_EQ(s[5].number, 5);
    EXPECT_EQ(s[6].dx, -40);
    EXPECT_EQ(s[6].dy, 12.5f);
    // The last argument takes the rest of the line, spaces included, without needing quotes.
    EXPECT_EQ(s[7].args, (std::vector<std::string>{"InputUsuario", "maria & joão"}));
    EXPECT_EQ(s[13].args, (std::vector<std::string>{"TxtLesson", "Lesson 3"}));
    // Inside quotes a # does not start a comment.
    EXPECT_EQ(s[14].args, (std::vector<std::string>{"usuario", "maria # 1"}));
    EXPECT_EQ(s[15].args, std::vector<std::string>{"scene \"menuPrincipal\" opened"});
    EXPECT_EQ(s[18].op, Op::SetPrefInt);
    EXPECT_EQ(s[18].number, 0);
    EXPECT_EQ(s[20].op, Op::Quit);
}

TEST(Script, BadLinesSayWhereAndWhy) {
    const std::pair<const char*, const char*> cases[] = {
        {"jump Botao", "1: unknown command \"jump\""},
        {"wait\n", "1: missing argument"},
        {"\nwait soon", "2: \"soon\" is not a number of seconds"},
        {"frames 2.5", "1: \"2.5\" is not a whole number"},
        {"tap", "1: missing argument"},
        {"tap A B", "1: too many arguments"},
        {"drag A B", "1: drag takes OBJECT to OBJECT [STEPS]"},
        {"drag A to B 0", "1: steps must be 1 to 1000"},
        {"drag-by A x 1", "1: drag-by takes OBJECT DX DY"},
        {"expect colour Botao", "1: unknown expectation"},
        {"expect text Botao", "1: missing text"},
        {"press \"unclosed", "1: missing argument"},
    };
    for (auto [text, why] : cases) {
        const auto script = app::parseScript(text);
        ASSERT_FALSE(script) << text;
        // Searching backwards from position 0 can match only at the very start, so the message
        // must begin with the line number and may go on after the expected text. In the "wait
        // soon" case the empty first line counts, which gives 2.
        EXPECT_EQ(script.error().rfind(why, 0), 0u) << text << " gave " << script.error();
    }
}

TEST(CommandLine, OptionsAndTheirErrors) {
    auto o = app::parseCommandLine({"--script", "s.txt", "--data-dir", "/tmp/d", "--start-scene", "MenuDidaticos",
                                    "--seed", "7", "--size", "2208x1242", "--fps", "30"});
    ASSERT_TRUE(o) << o.error();
    EXPECT_FALSE(o->headless);  // a script runs in the window when there is a display
    EXPECT_EQ(o->script, "s.txt");
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->startScene, "MenuDidaticos");
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->width, 2208);
    EXPECT_EQ(o->height, 1242);
    EXPECT_EQ(o->fps, 30);
    // --seed is refused for its absent value, and --headless with --window because the two come
    // together.
    for (auto bad : std::vector<std::vector<std::string>>{{"--size", "big"}, {"--fps", "0"}, {"--seed"}, {"--what"}, {"--headless", "--window"}}) {
        const auto refused = app::parseCommandLine(bad);
        ASSERT_FALSE(refused);
        EXPECT_FALSE(refused.error().empty());
    }
}
