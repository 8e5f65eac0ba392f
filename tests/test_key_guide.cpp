// The texts that list the keys, held to the one table of what each key does:
// --help, the manual page, the README, and the start screen's line.

#include "config/CommandLine.h"
#include "config/KeyGuide.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;  // keys, what they do

Rows tableRows()
{
    Rows rows;
    for (const keyguide::Row& row : keyguide::rows) rows.emplace_back(row.keys, row.does);
    return rows;
}

std::string sourceFile(const std::string& path)
{
    std::ifstream in(std::string(TALVIX_SOURCE_DIR) + "/" + path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines after the one equal to `heading`, up to the first that `ends`.
std::vector<std::string> section(const std::string& text, const std::string& heading,
                                 const std::function<bool(const std::string&)>& ends)
{
    std::vector<std::string> lines = linesOf(text), inside;
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != heading) ++i;
    for (++i; i < lines.size() && !ends(lines[i]); ++i) inside.push_back(lines[i]);
    return inside;
}

// --help: "  KEYS<spaces>WHAT" under "Keys:", up to an empty line.
Rows helpRows(const std::string& help)
{
    Rows rows;
    for (const std::string& line : section(help, "Keys:", [](const std::string& l) { return l.empty(); })) {
        const std::size_t gap = line.find("  ", 2);
        const std::size_t what = line.find_first_not_of(' ', gap);
        if (line.rfind("  ", 0) != 0 || gap == std::string::npos || what == std::string::npos) {
            rows.emplace_back(line, "(not a row of keys)");
            continue;
        }
        rows.emplace_back(line.substr(2, gap - 2), line.substr(what));
    }
    return rows;
}

// The manual page: ".TP", ".B KEYS", "WHAT" under ".SH KEYS", up to the next
// section; roff's "\-" read as "-".
Rows manualRows(const std::string& page)
{
    const auto plain = [](std::string s) {
        for (std::size_t at; (at = s.find("\\-")) != std::string::npos;) s.erase(at, 1);
        return s;
    };
    const std::vector<std::string> lines =
        section(page, ".SH KEYS", [](const std::string& l) { return l.rfind(".SH", 0) == 0; });
    Rows rows;
    for (std::size_t i = 0; i < lines.size(); i += 3) {
        const bool whole = i + 2 < lines.size() && lines[i] == ".TP" && lines[i + 1].rfind(".B ", 0) == 0;
        if (!whole) {
            rows.emplace_back(lines[i], "(not a .TP, .B, text entry)");
            break;
        }
        rows.emplace_back(plain(lines[i + 1].substr(3)), plain(lines[i + 2]));
    }
    return rows;
}

// The README: "| KEYS | WHAT |" under "## Keys" and its two header lines, up
// to the first line that is not a row.
Rows readmeRows(const std::string& readme)
{
    std::vector<std::string> lines =
        section(readme, "## Keys", [](const std::string& l) { return !l.empty() && l[0] != '|'; });
    Rows rows;
    const std::string bar = " | ";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line == "| Key | |" || line == "|---|---|") continue;
        const std::size_t split = line.find(bar);
        if (line.size() < 4 || line.compare(0, 2, "| ") != 0 || line.compare(line.size() - 2, 2, " |") != 0 ||
            split == std::string::npos) {
            rows.emplace_back(line, "(not a row of the table)");
            continue;
        }
        rows.emplace_back(line.substr(2, split - 2),
                          line.substr(split + bar.size(), line.size() - 2 - split - bar.size()));
    }
    return rows;
}

TEST(KeyGuide, EveryTextListsTheTableInItsOrder)
{
    const std::string page = sourceFile("dist/talvix.6.in"), readme = sourceFile("README.md");
    ASSERT_FALSE(page.empty());
    ASSERT_FALSE(readme.empty());
    const struct {
        const char* text;
        Rows rows;
    } texts[] = {
        {"--help", helpRows(commandline::usage({}, {}))},
        {"dist/talvix.6.in", manualRows(page)},
        {"README.md", readmeRows(readme)},
    };
    const Rows table = tableRows();
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(t.rows, table);
    }
}

// The start screen shows a few keys, each by what the table says it does:
// one named there that the table has lost leaves the generator no line.
TEST(KeyGuide, StartScreenKeysAreInTheTable)
{
    for (const keyguide::ScreenKey& key : keyguide::startScreenKeys) {
        SCOPED_TRACE(key.key);
        EXPECT_FALSE(keyguide::whatKeyDoes(key.key).empty());
    }
    EXPECT_FALSE(keyguide::startScreenLine().empty());
    EXPECT_EQ(keyguide::whatKeyDoes("Down"), "slower") << "one side of an A / B row";
    EXPECT_EQ(keyguide::whatKeyDoes("F5"), "mipmapping on walls and floor");
    EXPECT_EQ(keyguide::whatKeyDoes("W"), "") << "a key the table does not name alone";
}

}  // namespace
