// The platform glue names the window system's keys: the game past it (the key
// handler, the tests, the autopilot) speaks only the game's names.

#include "game/KeyHandler.h"
#include "platform/Platform.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

TEST(PlatformKeys, GlfwKeysAndActionsGetTheGamesNames)
{
    const struct {
        int glfwKey;
        Key key;
    } cases[] = {
        {GLFW_KEY_SPACE, Key::Space},
        {GLFW_KEY_ESCAPE, Key::Escape},
        {GLFW_KEY_ENTER, Key::Enter},
        {GLFW_KEY_UP, Key::Up},
        {GLFW_KEY_DOWN, Key::Down},
        {GLFW_KEY_LEFT, Key::Left},
        {GLFW_KEY_RIGHT, Key::Right},
        {GLFW_KEY_F1, Key::F1},
        {GLFW_KEY_F12, Key::F12},
        {GLFW_KEY_0, Key::Num0},
        {GLFW_KEY_1, Key::Num1},
        {GLFW_KEY_9, Key::Num9},
        {GLFW_KEY_A, Key::A},
        {GLFW_KEY_S, Key::S},
        {GLFW_KEY_Z, Key::Z},
        {GLFW_KEY_F13, Key::Other},
        {GLFW_KEY_KP_1, Key::Other},
        {GLFW_KEY_UNKNOWN, Key::Other},
        {GLFW_KEY_LEFT_SHIFT, Key::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(gameKey(c.glfwKey), c.key) << "GLFW key " << c.glfwKey;

    // The secret sequence as the window system numbers it.
    const int typed[] = {262, 262, 263, 263, 264, 265, 264, 265, 88, 83};
    for (std::size_t i = 0; i < KeyHandler::secretSequence.size(); ++i)
        EXPECT_EQ(gameKey(typed[i]), KeyHandler::secretSequence[i]) << "key " << i;

    KeyAction action{};
    EXPECT_TRUE(gameKeyAction(GLFW_PRESS, action));
    EXPECT_EQ(action, KeyAction::Press);
    EXPECT_TRUE(gameKeyAction(GLFW_REPEAT, action));
    EXPECT_EQ(action, KeyAction::Repeat);
    EXPECT_TRUE(gameKeyAction(GLFW_RELEASE, action));
    EXPECT_EQ(action, KeyAction::Release);
    EXPECT_FALSE(gameKeyAction(7, action));
}
