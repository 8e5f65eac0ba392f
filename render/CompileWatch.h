#pragma once
// A watch over one call into the GL driver's shader compiler or linker,
// which runs on the calling thread and takes whatever source it is given:
// a source whose expressions nest tens of thousands deep makes it recurse
// until the stack runs out (a crash), one whose calls double at every level
// keeps it busy for minutes. While a watch lives, either ends the game with
// its line on the console and exit code -1 (255): a crash through a signal
// handler on a stack of its own, a call that takes more processor time than
// its limit through a watch thread. Processor time, not time on the clock:
// a game stopped in the middle of a compile (Ctrl-Z, a debugger) and
// continued goes on as if it had never stopped. Nothing else changes for a
// compile that finishes.

#include "core/InputLimits.h"

#include <string>

class CompileWatch {
public:
    // crashLine: what the console says when the driver crashes in the call;
    // lateLine: when the call has used cpuSeconds of processor time, all of
    // the process's threads counted, and not returned.
    CompileWatch(const std::string& crashLine, const std::string& lateLine, double cpuSeconds = limits::compileSeconds);
    ~CompileWatch();
    CompileWatch(const CompileWatch&) = delete;
    CompileWatch& operator=(const CompileWatch&) = delete;
};
