#pragma once
// The game's console: every status and error line goes through here, so a
// test can capture exactly what a player would read. The game writes to
// standard output, and the few lines about the process itself (it cannot
// start, the command line is wrong) to standard error; a test installs its
// own sink, which receives both.
//
// Writing never stops the game: lines wait in a queue that a thread of the
// console's own writes out in order, both streams in one order. A console
// nobody reads (a paused terminal, a stuck pipe) fills the queue; lines
// beyond it are dropped, and once the console is read again one line tells
// how many. Before the process exits the queue goes out (see flush).

#include <functional>
#include <string>

namespace console {

using Sink = std::function<void(const std::string& line)>;

// Writes one line; the text carries no line end, the sink adds it.
void line(const std::string& text);

// The same on standard error.
void errorLine(const std::string& text);

// Waits until every line handed over has been written, or until no line has
// gone out for a second (a console nobody reads). Returns 0 when every line
// went out and no write failed since the last flush; else the errno of the
// failed write, or ETIMEDOUT. Runs by itself when the process exits (exit(),
// the end of main); call it before any other way out, and before waiting
// for the player.
int flush();

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so
// that none of them is handed to the next file or socket the process opens:
// with standard output closed, the display connection would get descriptor
// 1 and the console's lines would be written into it. Call first in main.
void keepStandardStreamsOpen();

// The pause before a fatal exit: asks for Enter and waits for it only where
// a player can answer, when standard input and output are one terminal and
// the game is its foreground job; returns at once otherwise (also when the
// game is put in the background while it waits).
void pause();

// Replaces the sink; an empty sink restores standard output.
void setSink(Sink sink);

// Captures every line written while it lives; restores standard output after.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::string& text() const { return text_; }  // each line ended by '\n'
    void clear() { text_.clear(); }

private:
    std::string text_;
};

}  // namespace console
