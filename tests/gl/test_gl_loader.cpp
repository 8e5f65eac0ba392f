// The start-up check of GL entry points covers exactly the functions the game
// calls that GLEW loads: the game's sources outside the loader are scanned for
// GL function names (comments left out), each one GLEW holds a pointer for
// (a __glew<Name> variable in its library) must be in the checked list, and
// each one in the list must be called somewhere. Without a context none is
// loaded.

#include "render/GlLoader.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

bool loadedByGlew(const std::string& name)
{
    return dlsym(RTLD_DEFAULT, ("__glew" + name.substr(2)).c_str()) != nullptr;
}

// The text without its // and /* */ comments (string literals are kept whole).
std::string withoutComments(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            const std::size_t end = text.find('"', i + 1);
            out += text.substr(i, end == std::string::npos ? std::string::npos : end + 1 - i);
            if (end == std::string::npos) break;
            i = end;
        } else if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
            out += '\n';
        } else if (text.compare(i, 2, "/*") == 0) {
            i = text.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The GL function names the game's code calls: every C++ source of the game's
// folders (all of the tree but the tests, tools, benchmark, assets and build
// output), the loader's own files left out.
std::set<std::string> calledByTheGame()
{
    const std::set<std::string> notTheGame = {"tests", "tools", "bench", "assets", "dist", "docs", "scripts"};
    const std::regex glName(R"(\bgl[A-Z][A-Za-z0-9]*\b)");
    std::set<std::string> named;
    for (const auto& folder : fs::directory_iterator(TALVIX_SOURCE_DIR)) {
        const std::string name = folder.path().filename().string();
        if (!folder.is_directory() || notTheGame.count(name) || name.rfind("build", 0) == 0 || name[0] == '.') continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
            const fs::path& path = entry.path();
            if (path.extension() != ".cpp" && path.extension() != ".h") continue;
            if (path.stem() == "GlLoader") continue;  // the list itself
            std::ifstream in(path);
            const std::string text =
                withoutComments(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
            for (std::sregex_iterator m(text.begin(), text.end(), glName), end; m != end; ++m) named.insert(m->str());
        }
    }
    return named;
}

TEST(GlEntryPoints, CommentsAreLeftOutOfTheScan)
{
    EXPECT_EQ(withoutComments("a // glOne\nb /* glTwo\n */ c \"// glThree\" d"), "a \nb  c \"// glThree\" d");
}

TEST(GlEntryPoints, TheCheckedListIsWhatTheGameCalls)
{
    ASSERT_TRUE(loadedByGlew("glCreateProgram")) << "GLEW's pointer variables are not visible here";
    ASSERT_FALSE(loadedByGlew("glClear")) << "a GL 1.1 function has no GLEW pointer";

    std::set<std::string> checked;
    for (const gl::EntryPoint& e : gl::entryPoints()) checked.insert(e.name);

    const std::set<std::string> called = calledByTheGame();
    ASSERT_TRUE(called.count("glCreateProgram")) << "the scan found the game's GL calls";
    for (const std::string& name : called) {
        if (loadedByGlew(name)) {
            EXPECT_TRUE(checked.count(name)) << name << " is called but not checked at start-up";
        }
    }
    for (const std::string& name : checked) EXPECT_TRUE(called.count(name)) << name << " is checked but never called";
}

TEST(GlEntryPoints, WithoutAContextEveryOneIsMissingAndTheLineSaysSo)
{
    // In a process of its own: a test before this one may have made this
    // process's context, and GLEW would then hold its functions.
    EXPECT_EXIT(
        {
            const bool allMissing = gl::missingEntryPoints().size() == gl::entryPoints().size();
            std::fprintf(stderr, "%s\n", gl::entryPointProblem().c_str());
            std::exit(allMissing ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "^OpenGL 3\\.3 functions missing: glActiveTexture, glAttachShader, glBindBuffer and ");
}

}  // namespace
