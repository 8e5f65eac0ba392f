// The game's command line: what each call asks for, and what --help tells.

#include "config/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using commandline::Action;

TEST(CommandLine, EachCallAsksForOneThing)
{
    const struct {
        std::vector<std::string> arguments;
        Action action;
        std::string refused;
    } cases[] = {
        {{}, Action::Play, ""},
        {{"-h"}, Action::Help, ""},
        {{"--help"}, Action::Help, ""},
        {{"--version"}, Action::Version, ""},
        {{"-v"}, Action::Version, ""},
        {{"--version", "--help"}, Action::Version, ""},  // the first ask wins
        {{"-h", "--version"}, Action::Help, ""},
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
    };
    for (const auto& c : cases) {
        std::string call;
        for (const std::string& a : c.arguments) call += " '" + a + "'";
        SCOPED_TRACE("talvix" + call);
        const commandline::Request request = commandline::parse(c.arguments);
        EXPECT_EQ(request.action, c.action);
        EXPECT_EQ(request.refused, c.refused);
    }
}

TEST(CommandLine, RefusedLineNamesTheArgumentAndPointsAtHelp)
{
    const std::string line = commandline::refusedLine("--fulscreen");
    EXPECT_NE(line.find("'--fulscreen'"), std::string::npos) << line;
    EXPECT_NE(line.find("--help"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << "one line: " << line;
    EXPECT_NE(commandline::refusedExitCode, 0);
    EXPECT_NE(commandline::refusedExitCode, 255);
}

TEST(CommandLine, HelpNamesTheSettingsFileAndEachDataFolderOnceInOrder)
{
    const std::string help = commandline::usage(
        "/home/p/.config/talvix/config.cfg", {"/tmp/here", "/opt/t/games", "/opt/t/share/games/talvix", "/tmp/here"});
    EXPECT_NE(help.find("/home/p/.config/talvix/config.cfg"), std::string::npos) << help;
    const std::size_t here = help.find("  /tmp/here\n");
    const std::size_t exe = help.find("  /opt/t/games\n");
    const std::size_t installed = help.find("  /opt/t/share/games/talvix\n");
    ASSERT_NE(here, std::string::npos) << help;
    EXPECT_LT(here, exe);
    EXPECT_LT(exe, installed);
    EXPECT_EQ(help.find("/tmp/here", here + std::string("  /tmp/here").size()), std::string::npos)
        << "a folder tried twice is named once";
    for (const char* word : {"Escape", "F11", "Exit codes", "255", "2 an unknown argument"})
        EXPECT_NE(help.find(word), std::string::npos) << word;

    // Without HOME or XDG_CONFIG_HOME the help still says where the file would be.
    const std::string noHome = commandline::usage({}, {"/tmp/here"});
    EXPECT_NE(noHome.find("$XDG_CONFIG_HOME/talvix/config.cfg"), std::string::npos) << noHome;
}

}  // namespace
