#pragma once
// The console's lines on their way out: a queue in the order they were
// given, bounded in bytes. A line that does not fit is dropped and counted;
// once every line before it is out, a line of its own tells the count, and
// lines are dropped until then so that none overtakes the lost ones. Plain
// data: the console's writer thread takes from it under its own lock.

#include <cstddef>
#include <deque>
#include <string>

class ConsoleQueue {
public:
    struct Line {
        std::string text;  // with its line end
        int fd = 1;        // the descriptor it goes to
    };

    explicit ConsoleQueue(std::size_t limitBytes) : limit_(limitBytes) {}

    // Queues text and a line end for fd, or drops it. A line longer than the
    // limit still goes when nothing else waits.
    void push(const std::string& text, int fd);
    // Takes the next line to write into `next`: the oldest line, or, with
    // none left and lines lost, the line telling how many (on fd 1). False
    // when nothing waits.
    bool pop(Line& next);
    bool empty() const { return lines_.empty() && lost_ == 0; }

    // "talvix: N console lines lost while the console was not read"
    static std::string lostLine(unsigned long long lost);

private:
    std::size_t limit_;
    std::deque<Line> lines_;
    std::size_t bytes_ = 0;
    unsigned long long lost_ = 0;
};
