#pragma once
// Random key events for one game, from a seeded generator: the keys a player
// (or a cat on the keyboard) might press, with held keys released again and
// the ten-key duck sequence now and then. The events go to a sink as the
// game's keys and actions, exactly as the platform would deliver them.

#include "game/Key.h"

#include <cstdint>
#include <functional>
#include <random>
#include <set>

enum class GameState;

class KeyStorm {
public:
    using Sink = std::function<void(Key key, KeyAction action)>;

    // Wild: anything, pause and free camera included. Sprint: Up held from
    // the start, steering and harmless switches only, so the game reaches
    // its end (the finish line or the last life).
    enum class Style { Wild, Sprint };

    // escapeRate: mean number of Escapes per second of play (0: never).
    KeyStorm(std::uint64_t seed, Style style, double escapeRate, Sink sink);

    // The events of one frame's polling, wallSeconds after the last call.
    void poll(GameState state, double wallSeconds);

    long events() const { return events_; }
    int duckSequences() const { return duckSequences_; }

private:
    void send(Key key, KeyAction action);
    void tap(Key key);  // press and release
    void toggleHeld(Key key);
    void oneEvent();

    std::mt19937_64 rng_;
    Style style_;
    double escapeRate_;
    Sink sink_;
    std::set<Key> held_;  // keys pressed and not yet released
    long events_ = 0;
    int duckSequences_ = 0;
    double startDelay_;  // seconds on the start screen before Space becomes likely
    double onStartScreen_ = 0;
};
