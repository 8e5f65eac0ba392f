// The console's queue: lines leave in the order they came, both streams in
// one order; a reader that stops reading costs lines beyond the bound, and
// one line tells how many, where they went missing.

#include "core/ConsoleQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ConsoleQueue, KeepsOrderAndCountsWhatDidNotFitWhereItWasLost)
{
    const std::string lost1 = "1:" + ConsoleQueue::lostLine(1) + "\n";
    const std::string lost3 = "1:" + ConsoleQueue::lostLine(3) + "\n";
    // ops: "+text" queues a line for standard output, "!text" one for
    // standard error, "<" lets the reader take one line; the rest is
    // taken at the end. got: each line taken, "fd:text".
    const struct {
        const char* name;
        std::size_t limit;
        std::vector<std::string> ops, got;
    } cases[] = {
        {"a reader that keeps up: every line, as given",
         10,
         {"+GAME STARTS", "<", "!talvix: oops", "<", "+", "<", "+WIREFRAME ON", "<"},
         {"1:GAME STARTS\n", "2:talvix: oops\n", "1:\n", "1:WIREFRAME ON\n"}},
        {"both streams wait in one order", 100, {"+a", "!b", "+c"}, {"1:a\n", "2:b\n", "1:c\n"}},
        {"a stuck reader: the count follows the lines that fitted",
         10,
         {"+12345", "+678", "+x", "!y", "+z"},
         {"1:12345\n", "1:678\n", lost3}},
        {"nothing overtakes the lost lines, though room came back",
         10,
         {"+12345", "+678", "+toolong", "<", "+ab", "<", "+cd"},
         {"1:12345\n", "1:678\n", "1:" + ConsoleQueue::lostLine(3) + "\n"}},
        {"lines after the count go out again",
         10,
         {"+12345", "+678", "+x", "<", "<", "<", "+after"},
         {"1:12345\n", "1:678\n", lost1, "1:after\n"}},
        {"one line longer than the bound goes when nothing else waits",
         10,
         {"+a line of thirty-one characters", "+next"},
         {"1:a line of thirty-one characters\n", lost1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleQueue queue(c.limit);
        std::vector<std::string> got;
        const auto take = [&] {
            ConsoleQueue::Line line;
            if (!queue.pop(line)) return false;
            got.push_back(std::to_string(line.fd) + ":" + line.text);
            return true;
        };
        for (const std::string& op : c.ops) {
            if (op == "<")
                EXPECT_TRUE(take());
            else
                queue.push(op.substr(1), op[0] == '!' ? 2 : 1);
        }
        while (take()) {}
        EXPECT_TRUE(queue.empty());
        EXPECT_EQ(got, c.got);
    }
}

}  // namespace
