#pragma once
// What each key does, in the player's words: the one table every text that
// lists the keys comes from or is held to. --help prints it
// (config/CommandLine.cpp), the asset generator draws the start screen's line
// of keys from it (tools/assetgen/screens.cpp), and tests/test_key_guide.cpp
// holds the manual page (dist/talvix.6.in) and the README's table of keys to
// it. Header only, so the generator uses it without linking the game.

#include <cctype>
#include <string>

namespace keyguide {

struct Row {
    const char* keys;  // as the player reads them: "Space", "W A S D", "Up / Down"
    const char* does;  // in lower case; a row of keys "A / B" says "what A / what B"
};

inline constexpr Row rows[] = {
    {"Space", "start"},
    {"W A S D", "steer (bank, pitch, move)"},
    {"Up / Down", "faster / slower"},
    {"Escape", "quit"},
    {"F2", "frame-rate report on the console"},
    {"F3", "wireframe"},
    {"F4 / F5", "texture filter / mipmapping on walls and floor"},
    {"F6", "pause"},
    {"F7", "free camera: J/L, I/K, O/U move the eye; H/F, T/G, Y/R the look-at point"},
    {"F8", "meteor culling off/on"},
    {"F9", "transparency of the lives spheres"},
    {"F10", "light mode: 1 and 2 shift the side lights"},
    {"F11", "normal mapping off/on"},
};

// The start screen's line: the keys a first game needs, in the order it
// needs them, each named as in the table (one side of an "A / B" row) and
// shown in capitals.
struct ScreenKey {
    const char* key;    // as in `rows`
    const char* shown;  // on the screen
};
inline constexpr ScreenKey startScreenKeys[] = {
    {"W A S D", "W A S D"}, {"Up", "UP"}, {"Down", "DOWN"}, {"F6", "F6"}, {"Escape", "ESC"},
};

// What `key` does by the table: a row's whole text, or one side of an
// "A / B" row; empty when no row names the key.
inline std::string whatKeyDoes(const std::string& key)
{
    const std::string sides = " / ";
    for (const Row& row : rows) {
        const std::string keys = row.keys;
        std::string does = row.does;
        if (keys == key) return does;
        const std::size_t keysSplit = keys.find(sides), doesSplit = does.find(sides);
        if (keysSplit == std::string::npos || doesSplit == std::string::npos) continue;
        if (keys.substr(0, keysSplit) == key) return does.substr(0, doesSplit);
        if (keys.substr(keysSplit + sides.size()) == key) return does.substr(doesSplit + sides.size());
    }
    return {};
}

// "W A S D STEER  ·  UP FASTER  ·  ...": each key of the start screen with
// the first word of what it does, in capitals (UTF-8); empty when one of
// them is not in the table.
inline std::string startScreenLine()
{
    std::string line;
    for (const ScreenKey& screenKey : startScreenKeys) {
        const std::string does = whatKeyDoes(screenKey.key);
        if (does.empty()) return {};
        std::string word = does.substr(0, does.find(' '));
        for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!line.empty()) line += "  \u00b7  ";
        line += std::string(screenKey.shown) + " " + word;
    }
    return line;
}

}  // namespace keyguide
