/*
 * Push charges each line its text plus one line end; pop hands lines back in order, then the lost
 * count as a line of its own.
 */
#include "core/ConsoleQueue.h"

void ConsoleQueue::push(const std::string& text, int fd)
{
    const std::size_t size = text.size() + 1;
    // An empty queue takes any line: with a 10-byte limit, a 50-byte line still goes in alone.
    if (lost_ > 0 || (!lines_.empty() && bytes_ + size > limit_)) {
        ++lost_;
        return;
    }
    bytes_ += size;
    lines_.push_back({text + "\n", fd});
}

bool ConsoleQueue::pop(Line& next)
{
    if (!lines_.empty()) {
        next = std::move(lines_.front());
        lines_.pop_front();
        bytes_ -= next.text.size();
        return true;
    }
    if (lost_ == 0) return false;
    next = {lostLine(lost_) + "\n", 1};
    lost_ = 0;
    return true;
}

std::string ConsoleQueue::lostLine(unsigned long long lost)
{
    return "talvix: " + std::to_string(lost) + (lost == 1 ? " console line" : " console lines") +
           " lost while the console was not read";
}
