#include "KeyStorm.h"

#include "app/Game.h"
#include "game/KeyHandler.h"

#include <array>

namespace {

constexpr std::array<Key, 10> functionKeys = {Key::F2, Key::F3, Key::F4, Key::F5,  Key::F6,
                                              Key::F7, Key::F8, Key::F9, Key::F10, Key::F11};
constexpr std::array<Key, 4> steerKeys = {Key::W, Key::A, Key::S, Key::D};
constexpr std::array<Key, 12> cameraKeys = {Key::J, Key::L, Key::I, Key::K, Key::O, Key::U,
                                            Key::H, Key::F, Key::T, Key::G, Key::Y, Key::R};
// Keys that mean nothing to the game, one it has no name for among them.
constexpr std::array<Key, 7> strayKeys = {Key::F1, Key::F12, Key::X, Key::Q, Key::Enter, Key::Left, Key::Other};

// The switches that do not stop the flight (no pause, no free camera).
constexpr std::array<Key, 8> flyingFunctionKeys = {Key::F2, Key::F3, Key::F4,  Key::F5,
                                                   Key::F8, Key::F9, Key::F10, Key::F11};

enum Kind { Steer, SpeedUp, SlowDown, Function, Space, LightShift, Camera, Stray, Duck };
// Relative weights of the kinds of event, in the order above.
constexpr std::array<double, 9> wildWeights = {20, 25, 8, 5, 2, 3, 5, 2, 0.4};
constexpr std::array<double, 9> sprintWeights = {20, 0, 0, 3, 1, 3, 0, 2, 0.2};

template <typename Rng, std::size_t N>
Key pick(Rng& rng, const std::array<Key, N>& keys)
{
    return keys[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
}

}  // namespace

KeyStorm::KeyStorm(std::uint64_t seed, Style style, double escapeRate, Sink sink) :
    rng_(seed),
    style_(style),
    escapeRate_(escapeRate),
    sink_(std::move(sink)),
    startDelay_(std::uniform_real_distribution<double>(0.0, 1.5)(rng_))
{
}

void KeyStorm::send(Key key, KeyAction action)
{
    ++events_;
    sink_(key, action);
}

void KeyStorm::tap(Key key)
{
    send(key, KeyAction::Press);
    send(key, KeyAction::Release);
}

void KeyStorm::toggleHeld(Key key)
{
    if (held_.erase(key)) {
        send(key, KeyAction::Release);
    } else {
        held_.insert(key);
        send(key, KeyAction::Press);
    }
}

void KeyStorm::poll(GameState state, double wallSeconds)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    // Space comes soon after the start screen shows, as a player would press it.
    if (state == GameState::StartScreen) {
        onStartScreen_ += wallSeconds;
        if (onStartScreen_ > startDelay_ && unit(rng_) < 0.3) tap(Key::Space);
    }

    if (style_ == Style::Sprint && state == GameState::Running && !held_.count(Key::Up)) toggleHeld(Key::Up);

    // Held keys repeat, as the window system repeats them. A sprint's big
    // steps stand for long frames, in which a held Up repeats many times.
    for (Key key : held_) {
        if (style_ == Style::Sprint && key == Key::Up)
            for (int i = 0; i < 5; ++i) send(key, KeyAction::Repeat);
        else if (unit(rng_) < 0.5)
            send(key, KeyAction::Repeat);
    }

    const int n = std::uniform_int_distribution<int>(0, 3)(rng_);
    for (int i = 0; i < n; ++i) oneEvent();

    if (escapeRate_ > 0 && unit(rng_) < escapeRate_ * wallSeconds) tap(Key::Escape);
}

void KeyStorm::oneEvent()
{
    const auto& weights = style_ == Style::Sprint ? sprintWeights : wildWeights;
    std::discrete_distribution<int> kinds(weights.begin(), weights.end());
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    switch (kinds(rng_)) {
    case Steer: toggleHeld(pick(rng_, steerKeys)); break;
    case SpeedUp: toggleHeld(Key::Up); break;
    case SlowDown: toggleHeld(Key::Down); break;
    case Function:
        // Pause and the free camera stop the flight; they come back off soon
        // because every switch is a toggle and is picked as often as the others.
        tap(style_ == Style::Sprint ? pick(rng_, flyingFunctionKeys) : pick(rng_, functionKeys));
        break;
    case Space: tap(Key::Space); break;
    case LightShift: tap(unit(rng_) < 0.5 ? Key::Num1 : Key::Num2); break;
    case Camera: toggleHeld(pick(rng_, cameraKeys)); break;
    case Stray: tap(pick(rng_, strayKeys)); break;
    case Duck:
        ++duckSequences_;
        for (Key key : KeyHandler::secretSequence) tap(key);
        break;
    }
}
