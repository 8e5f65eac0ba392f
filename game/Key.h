#pragma once
// The keys as the game knows them. The platform glue turns the window
// system's key numbers into these; everything past it (the key handler, the
// tests, the benchmark, the autopilot's key driver) speaks only this.

// clang-format off
enum class Key {
    Other,  // any key the game has no name for
    Space, Escape, Enter,
    Up, Down, Left, Right,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
};
// clang-format on

enum class KeyAction { Press, Repeat, Release };

// Function key n (1..12); Other for any other n.
constexpr Key functionKey(int n)
{
    return n >= 1 && n <= 12 ? static_cast<Key>(static_cast<int>(Key::F1) + n - 1) : Key::Other;
}
// Digit key d (0..9); Other for any other d.
constexpr Key digitKey(int d)
{
    return d >= 0 && d <= 9 ? static_cast<Key>(static_cast<int>(Key::Num0) + d) : Key::Other;
}
// Letter key 'A'..'Z'; Other for any other character.
constexpr Key letterKey(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<Key>(static_cast<int>(Key::A) + (c - 'A')) : Key::Other;
}
