// The game's command line: what each call asks for, and what --help tells.

#include "config/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using commandline::Action;

// Each row gives one argument list, the action parse must pick, and the argument it must name when
// it refuses. The rows show that the first of --help and --version wins, that --hud mixes with
// either, and that matching is exact in case and form.
TEST(CommandLine, EachCallAsksForOneThing)
{
    const struct {
        std::vector<std::string> arguments;
        Action action;
        // Empty when nothing is refused, and also for the row that refuses the empty argument
        // itself, so only the action column tells those two apart.
        std::string refused;
    } cases[] = {
        {{}, Action::Play, ""},
        {{"-h"}, Action::Help, ""},
        {{"--help"}, Action::Help, ""},
        {{"--version"}, Action::Version, ""},
        {{"-v"}, Action::Version, ""},
        {{"--version", "--help"}, Action::Version, ""},  // the first ask wins
        {{"-h", "--version"}, Action::Help, ""},
        // The heads-up display goes with playing, and with the asks, in any place.
        {{"--hud"}, Action::Play, ""},
        {{"--hud", "--hud"}, Action::Play, ""},
        {{"--render-scale", "0.5", "--hud"}, Action::Play, ""},
        {{"--hud", "--help"}, Action::Help, ""},
        // Anything else is refused, also beside a known argument, and the
        // first unknown one is named.
        {{"--fullscreen"}, Action::Refuse, "--fullscreen"},
        {{"-help"}, Action::Refuse, "-help"},
        {{"--Help"}, Action::Refuse, "--Help"},
        {{"-V"}, Action::Refuse, "-V"},
        {{"-version"}, Action::Refuse, "-version"},
        {{""}, Action::Refuse, ""},
        {{"--"}, Action::Refuse, "--"},
        {{"config.cfg"}, Action::Refuse, "config.cfg"},
        {{"--help", "extra", "more"}, Action::Refuse, "extra"},
        {{"--version", "--bogus"}, Action::Refuse, "--bogus"},
        {{"--HUD"}, Action::Refuse, "--HUD"},
        {{"--hud=1"}, Action::Refuse, "--hud=1"},
        {{"--hud", "on"}, Action::Refuse, "on"},
    };
    for (const auto& c : cases) {
        std::string call;
        // Each argument is quoted in the trace, so {"-h", "--version"} shows as talvix '-h'
        // '--version' and an empty argument stays visible as ''.
        for (const std::string& a : c.arguments) call += " '" + a + "'";
        SCOPED_TRACE("talvix" + call);
        const commandline::Request request = commandline::parse(c.arguments);
        EXPECT_EQ(request.action, c.action);
        EXPECT_EQ(request.refused, c.refused);
        // Only an exact "--hud" counts here; "--HUD" and "--hud=1" appear only in refused rows.
        const bool hudAsked = std::find(c.arguments.begin(), c.arguments.end(), "--hud") != c.arguments.end();
        // Refused rows such as {"--hud", "on"} contain --hud, but the test makes no claim about
        // request.hud for them.
        if (c.action != Action::Refuse) {
            EXPECT_EQ(request.hud, hudAsked);
        }
    }
}

// The render scale: steered unless pinned; a value the game cannot draw at
// is refused with the option and its value named.
TEST(CommandLine, RenderScale)
{
    // The refused text joins option and value with one space even for the = form, so
    // "--render-scale=0.7.1" is named as "--render-scale 0.7.1", while a missing value leaves the
    // bare option.
    const struct {
        std::vector<std::string> arguments;
        Action action;
        bool automatic;
        float scale;
        std::string refused;
    } cases[] = {
        {{}, Action::Play, true, 1.0f, ""},
        {{"--render-scale", "auto"}, Action::Play, true, 1.0f, ""},
        {{"--render-scale", "0.75"}, Action::Play, false, 0.75f, ""},
        {{"--render-scale=1"}, Action::Play, false, 1.0f, ""},
        {{"--render-scale", "0.35"}, Action::Play, false, 0.35f, ""},
        {{"--render-scale", "0.6", "--render-scale", "auto"}, Action::Play, true, 1.0f, ""},  // the last wins
        {{"--render-scale", "0.6", "--help"}, Action::Help, false, 0.6f, ""},
        // Outside the floor .. 1, not a plain decimal, or no value at all.
        {{"--render-scale", "0.34"}, Action::Refuse, true, 1.0f, "--render-scale 0.34"},
        {{"--render-scale", "1.01"}, Action::Refuse, true, 1.0f, "--render-scale 1.01"},
        {{"--render-scale", "0"}, Action::Refuse, true, 1.0f, "--render-scale 0"},
        {{"--render-scale", "-1"}, Action::Refuse, true, 1.0f, "--render-scale -1"},
        {{"--render-scale", "nan"}, Action::Refuse, true, 1.0f, "--render-scale nan"},
        {{"--render-scale", "1e0"}, Action::Refuse, true, 1.0f, "--render-scale 1e0"},
        {{"--render-scale", " 0.7"}, Action::Refuse, true, 1.0f, "--render-scale  0.7"},
        {{"--render-scale", "0.7x"}, Action::Refuse, true, 1.0f, "--render-scale 0.7x"},
        {{"--render-scale", "Auto"}, Action::Refuse, true, 1.0f, "--render-scale Auto"},
        {{"--render-scale", ""}, Action::Refuse, true, 1.0f, "--render-scale "},
        {{"--render-scale=0.7.1"}, Action::Refuse, true, 1.0f, "--render-scale 0.7.1"},
        {{"--render-scale"}, Action::Refuse, true, 1.0f, "--render-scale"},
    };
    for (const auto& c : cases) {
        std::string call;
        for (const std::string& a : c.arguments) call += " '" + a + "'";
        SCOPED_TRACE("talvix" + call);
        const commandline::Request request = commandline::parse(c.arguments);
        EXPECT_EQ(request.action, c.action);
        EXPECT_EQ(request.refused, c.refused);
        // The automatic and scale columns of refused rows are placeholders and are never compared.
        if (c.action == Action::Refuse) continue;
        EXPECT_EQ(request.renderScale.automatic, c.automatic);
        // An automatic request is checked only for its flag, so the 1.0 in those rows is not
        // compared. A pinned one must carry its parsed value, and the --help row shows that a
        // scale parsed before --help is kept.
        if (!c.automatic) {
            EXPECT_FLOAT_EQ(request.renderScale.scale, c.scale);
        }
    }
    // For a refused render scale the line states the accepted range and quotes the value after the
    // space, here '2'.
    EXPECT_EQ(commandline::refusedLine("--render-scale 2"),
              "talvix: --render-scale takes auto or a number from 0.35 to 1, not '2' (talvix --help lists what the "
              "game understands)");
    // With the bare option, as parse reports a missing value, the quoted value is empty.
    EXPECT_EQ(commandline::refusedLine("--render-scale"),
              "talvix: --render-scale takes auto or a number from 0.35 to 1, not '' (talvix --help lists what the "
              "game understands)");
}

TEST(CommandLine, RefusedLineNamesTheArgumentAndPointsAtHelp)
{
    // A misspelled option must come back quoted in the line, together with a pointer to --help.
    const std::string line = commandline::refusedLine("--fulscreen");
    EXPECT_NE(line.find("'--fulscreen'"), std::string::npos) << line;
    EXPECT_NE(line.find("--help"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << "one line: " << line;
    // The refusal code must differ from 0 and from 255, so it cannot be taken for success or for
    // the other code the help text lists.
    EXPECT_NE(commandline::refusedExitCode, 0);
    EXPECT_NE(commandline::refusedExitCode, 255);
}

TEST(CommandLine, HelpNamesTheSettingsFileAndEachDataFolderOnceInOrder)
{
    // The folder list names /tmp/here twice, first and last, so the test can check that help shows
    // it once and in the first place.
    const std::string help = commandline::usage(
        "/home/p/.config/talvix/config.cfg", {"/tmp/here", "/opt/t/games", "/opt/t/share/games/talvix", "/tmp/here"});
    EXPECT_NE(help.find("/home/p/.config/talvix/config.cfg"), std::string::npos) << help;
    // Each folder is looked for on its own line, indented by two spaces; the positions found must
    // then rise in list order.
    const std::size_t here = help.find("  /tmp/here\n");
    const std::size_t exe = help.find("  /opt/t/games\n");
    const std::size_t installed = help.find("  /opt/t/share/games/talvix\n");
    ASSERT_NE(here, std::string::npos) << help;
    EXPECT_LT(here, exe);
    EXPECT_LT(exe, installed);
    // Searching on from just past the first /tmp/here entry must find no second copy.
    EXPECT_EQ(help.find("/tmp/here", here + std::string("  /tmp/here").size()), std::string::npos)
        << "a folder tried twice is named once";
    // The help must also name keys and exit codes, among them the code 2 for an unknown argument.
    for (const char* word : {"Escape", "F11", "Exit codes", "255", "2 an unknown argument"})
        EXPECT_NE(help.find(word), std::string::npos) << word;

    // Without HOME or XDG_CONFIG_HOME the help still says where the file would be.
    const std::string noHome = commandline::usage({}, {"/tmp/here"});
    // An empty settings path makes usage print a path built on $XDG_CONFIG_HOME.
    EXPECT_NE(noHome.find("$XDG_CONFIG_HOME/talvix/config.cfg"), std::string::npos) << noHome;
}

}  // namespace
