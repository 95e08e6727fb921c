// The README's table of driver commands is the driver's own table, row for row.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/Script.h"

namespace {

// The rows "| `USAGE` | HELP |" after the README's header row "| command | what it does |".
std::vector<std::string> readmeRows() {
    std::ifstream in(std::string(MEADOW_SOURCE_DIR) + "/README.md");
    std::vector<std::string> rows;
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        if (line == "| command | what it does |") {
            inTable = true;
            std::getline(in, line);  // |---|---|
            continue;
        }
        if (!inTable) continue;
        if (line.empty() || line.front() != '|') break;
        rows.push_back(line);
    }
    return rows;
}

} // namespace

TEST(CommandTable, TheReadmeListsEveryCommandWithItsArgumentsAndHelp) {
    std::vector<std::string> table;
    for (const app::DriverCommand& c : app::driverCommands()) {
        const std::string usage = std::string(c.name) + (*c.arguments ? " " : "") + c.arguments;
        table.push_back("| `" + usage + "` | " + c.help + " |");
    }
    EXPECT_EQ(readmeRows(), table);
}

// Every command of the table can be written in a script and reaches its own entry.
TEST(CommandTable, EveryCommandParsesToItsEntry) {
    for (const app::DriverCommand& c : app::driverCommands()) {
        std::string line = c.name;
        for (const char s : std::string(c.shape)) line += s == '>' ? " to" : s == 'S' ? "" : " 1";
        const auto script = app::parseScript(line);
        ASSERT_TRUE(script) << line << ": " << script.error();
        ASSERT_EQ(script->size(), 1u);
        EXPECT_EQ((*script)[0].command, &c) << line;
        EXPECT_EQ((*script)[0].op, c.op) << line;
    }
}
