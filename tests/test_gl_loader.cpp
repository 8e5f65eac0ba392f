// The start-up check of GL entry points covers every function the game calls
// that GLEW loads: the game's sources are scanned for GL function names, and
// each one GLEW holds a pointer for (a __glew<Name> variable in its library)
// must be in the checked list. Without a context none is loaded.

#include "render/GlLoader.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace {

bool loadedByGlew(const std::string& name)
{
    return dlsym(RTLD_DEFAULT, ("__glew" + name.substr(2)).c_str()) != nullptr;
}

TEST(GlEntryPoints, EveryGlewFunctionTheGameNamesIsChecked)
{
    ASSERT_TRUE(loadedByGlew("glCreateProgram")) << "GLEW's pointer variables are not visible here";
    ASSERT_FALSE(loadedByGlew("glClear")) << "a GL 1.1 function has no GLEW pointer";

    std::set<std::string> checked;
    for (const gl::EntryPoint& e : gl::entryPoints()) checked.insert(e.name);

    const std::regex glName(R"(\bgl[A-Z][A-Za-z0-9]*\b)");
    std::set<std::string> named;
    for (const char* folder : {"core", "app", "config", "render", "scene", "world"}) {
        const std::filesystem::path dir = std::filesystem::path(TALVIX_SOURCE_DIR) / folder;
        if (!std::filesystem::exists(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::sregex_iterator m(text.begin(), text.end(), glName), end; m != end; ++m) named.insert(m->str());
        }
    }
    ASSERT_TRUE(named.count("glCreateProgram")) << "the scan found the game's GL calls";
    for (const std::string& name : named) {
        if (loadedByGlew(name)) {
            EXPECT_TRUE(checked.count(name)) << name << " is called but not checked at start-up";
        }
    }
    for (const std::string& name : checked) EXPECT_TRUE(named.count(name)) << name << " is checked but never called";
}

TEST(GlEntryPoints, WithoutAContextEveryOneIsMissingAndTheLineSaysSo)
{
    EXPECT_EQ(gl::missingEntryPoints().size(), gl::entryPoints().size());
    const std::string line = gl::entryPointProblem();
    EXPECT_EQ(line.rfind("OpenGL 3.3 functions missing: glActiveTexture, glAttachShader, glBindBuffer and ", 0), 0u)
        << line;
}

}  // namespace
