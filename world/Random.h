#pragma once
// The game's random numbers: the C library's classic generator with a fixed
// seed, so every run (and every replay in one process) lays out the meteors
// the same way. Values lie in 0..32767.

class Random {
public:
    explicit Random(unsigned long seed = 1) : next_(seed) {}
    int operator()()
    {
        next_ = next_ * 1103515245UL + 12345UL;
        return static_cast<int>((next_ / 65536UL) % 32768UL);
    }

private:
    unsigned long next_;
};
