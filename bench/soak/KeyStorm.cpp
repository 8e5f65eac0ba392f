#include "KeyStorm.h"

#include "app/Game.h"
#include "app/KeyHandler.h"

#include <GLFW/glfw3.h>

#include <array>

namespace {

constexpr std::array<int, 10> functionKeys = {GLFW_KEY_F2, GLFW_KEY_F3, GLFW_KEY_F4, GLFW_KEY_F5,
                                              GLFW_KEY_F6, GLFW_KEY_F7, GLFW_KEY_F8, GLFW_KEY_F9,
                                              GLFW_KEY_F10, GLFW_KEY_F11};
constexpr std::array<int, 4> steerKeys = {GLFW_KEY_W, GLFW_KEY_A, GLFW_KEY_S, GLFW_KEY_D};
constexpr std::array<int, 12> cameraKeys = {GLFW_KEY_J, GLFW_KEY_L, GLFW_KEY_I, GLFW_KEY_K,
                                            GLFW_KEY_O, GLFW_KEY_U, GLFW_KEY_H, GLFW_KEY_F,
                                            GLFW_KEY_T, GLFW_KEY_G, GLFW_KEY_Y, GLFW_KEY_R};
// Keys that mean nothing to the game, GLFW's "unknown key" among them.
constexpr std::array<int, 7> strayKeys = {GLFW_KEY_F1, GLFW_KEY_F12, GLFW_KEY_X, GLFW_KEY_Q,
                                          GLFW_KEY_ENTER, GLFW_KEY_LEFT, GLFW_KEY_UNKNOWN};

// The switches that do not stop the flight (no pause, no free camera).
constexpr std::array<int, 8> flyingFunctionKeys = {GLFW_KEY_F2, GLFW_KEY_F3, GLFW_KEY_F4, GLFW_KEY_F5,
                                                   GLFW_KEY_F8, GLFW_KEY_F9, GLFW_KEY_F10, GLFW_KEY_F11};

enum Kind { Steer, SpeedUp, SlowDown, Function, Space, LightShift, Camera, Stray, Duck };
// Relative weights of the kinds of event, in the order above.
constexpr std::array<double, 9> wildWeights = {20, 25, 8, 5, 2, 3, 5, 2, 0.4};
constexpr std::array<double, 9> sprintWeights = {20, 0, 0, 3, 1, 3, 0, 2, 0.2};

template <typename Rng, std::size_t N>
int pick(Rng& rng, const std::array<int, N>& keys)
{
    return keys[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
}

}  // namespace

KeyStorm::KeyStorm(std::uint64_t seed, Style style, double escapeRate, Sink sink)
    : rng_(seed), style_(style), escapeRate_(escapeRate), sink_(std::move(sink)),
      startDelay_(std::uniform_real_distribution<double>(0.0, 1.5)(rng_))
{
}

void KeyStorm::send(int key, int action)
{
    ++events_;
    sink_(key, action);
}

void KeyStorm::tap(int key)
{
    send(key, GLFW_PRESS);
    send(key, GLFW_RELEASE);
}

void KeyStorm::toggleHeld(int key)
{
    if (held_.erase(key)) {
        send(key, GLFW_RELEASE);
    } else {
        held_.insert(key);
        send(key, GLFW_PRESS);
    }
}

void KeyStorm::poll(GameState state, double wallSeconds)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    // Space comes soon after the start screen shows, as a player would press it.
    if (state == GameState::StartScreen) {
        onStartScreen_ += wallSeconds;
        if (onStartScreen_ > startDelay_ && unit(rng_) < 0.3) tap(GLFW_KEY_SPACE);
    }

    if (style_ == Style::Sprint && state == GameState::Running && !held_.count(GLFW_KEY_UP))
        toggleHeld(GLFW_KEY_UP);

    // Held keys repeat, as the window system repeats them. A sprint's big
    // steps stand for long frames, in which a held Up repeats many times.
    for (int key : held_) {
        if (style_ == Style::Sprint && key == GLFW_KEY_UP)
            for (int i = 0; i < 5; ++i) send(key, GLFW_REPEAT);
        else if (unit(rng_) < 0.5)
            send(key, GLFW_REPEAT);
    }

    const int n = std::uniform_int_distribution<int>(0, 3)(rng_);
    for (int i = 0; i < n; ++i) oneEvent();

    if (escapeRate_ > 0 && unit(rng_) < escapeRate_ * wallSeconds) tap(GLFW_KEY_ESCAPE);
}

void KeyStorm::oneEvent()
{
    const auto& weights = style_ == Style::Sprint ? sprintWeights : wildWeights;
    std::discrete_distribution<int> kinds(weights.begin(), weights.end());
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    switch (kinds(rng_)) {
    case Steer: toggleHeld(pick(rng_, steerKeys)); break;
    case SpeedUp: toggleHeld(GLFW_KEY_UP); break;
    case SlowDown: toggleHeld(GLFW_KEY_DOWN); break;
    case Function:
        // Pause and the free camera stop the flight; they come back off soon
        // because every switch is a toggle and is picked as often as the others.
        tap(style_ == Style::Sprint ? pick(rng_, flyingFunctionKeys) : pick(rng_, functionKeys));
        break;
    case Space: tap(GLFW_KEY_SPACE); break;
    case LightShift: tap(unit(rng_) < 0.5 ? GLFW_KEY_1 : GLFW_KEY_2); break;
    case Camera: toggleHeld(pick(rng_, cameraKeys)); break;
    case Stray: tap(pick(rng_, strayKeys)); break;
    case Duck:
        ++duckSequences_;
        for (int key : KeyHandler::secretSequence) tap(key);
        break;
    }
}
