/*
 * Checks that every GL function the game calls was loaded, and keeps the driver library in memory.
 * entryPoints pairs each name with whether its pointer is non-null. missingEntryPoints keeps the
 * names that are not loaded, in list order. entryPointProblem turns them into one console line, or
 * an empty string when none are missing. keepDriverLoaded finds the already loaded libraries whose
 * path ends in "_dri.so" and opens each one again so that it cannot be unloaded.
 */
#include "render/GlLoader.h"

#include "render/Gl.h"

#include <dlfcn.h>
#include <link.h>

namespace gl {

// Each GLEW-loaded function the game calls, and only those: a test scans the
// game's sources outside this file, so a new call cannot be left out of the
// list and an entry nothing calls any more cannot stay in it.
#define TALVIX_ENTRY(function)                                                                                         \
    EntryPoint { #function, (function) != nullptr }

// The macro stringizes each function name as written and tests GLEW's pointer for it, so the name
// and the check cannot drift apart.
std::vector<EntryPoint> entryPoints()
{
    // clang-format off
    return {
        TALVIX_ENTRY(glActiveTexture), TALVIX_ENTRY(glAttachShader), TALVIX_ENTRY(glBindBuffer),
        TALVIX_ENTRY(glBindFragDataLocation), TALVIX_ENTRY(glBindFramebuffer), TALVIX_ENTRY(glBindSampler),
        TALVIX_ENTRY(glBindVertexArray), TALVIX_ENTRY(glBufferData), TALVIX_ENTRY(glCheckFramebufferStatus),
        TALVIX_ENTRY(glClearBufferfv), TALVIX_ENTRY(glCompileShader), TALVIX_ENTRY(glCreateProgram),
        TALVIX_ENTRY(glCreateShader), TALVIX_ENTRY(glDeleteBuffers), TALVIX_ENTRY(glDeleteFramebuffers),
        TALVIX_ENTRY(glDeleteProgram), TALVIX_ENTRY(glDeleteSamplers), TALVIX_ENTRY(glDeleteShader),
        TALVIX_ENTRY(glDeleteVertexArrays), TALVIX_ENTRY(glDrawBuffers), TALVIX_ENTRY(glDrawElementsInstanced),
        TALVIX_ENTRY(glEnableVertexAttribArray), TALVIX_ENTRY(glFramebufferTexture),
        TALVIX_ENTRY(glFramebufferTexture2D), TALVIX_ENTRY(glGenBuffers), TALVIX_ENTRY(glGenFramebuffers),
        TALVIX_ENTRY(glGenSamplers), TALVIX_ENTRY(glGenVertexArrays), TALVIX_ENTRY(glGetAttribLocation),
        TALVIX_ENTRY(glGetProgramInfoLog), TALVIX_ENTRY(glGetProgramiv), TALVIX_ENTRY(glGetShaderInfoLog),
        TALVIX_ENTRY(glGetShaderiv), TALVIX_ENTRY(glGetUniformLocation), TALVIX_ENTRY(glIsShader),
        TALVIX_ENTRY(glLinkProgram), TALVIX_ENTRY(glSamplerParameteri), TALVIX_ENTRY(glShaderSource),
        TALVIX_ENTRY(glUniform1i), TALVIX_ENTRY(glUniform4f), TALVIX_ENTRY(glUniformMatrix4fv),
        TALVIX_ENTRY(glUseProgram), TALVIX_ENTRY(glVertexAttribDivisor), TALVIX_ENTRY(glVertexAttribPointer),
        TALVIX_ENTRY(glBindRenderbuffer), TALVIX_ENTRY(glBlitFramebuffer), TALVIX_ENTRY(glDeleteRenderbuffers),
        TALVIX_ENTRY(glFramebufferRenderbuffer), TALVIX_ENTRY(glGenRenderbuffers),
        TALVIX_ENTRY(glRenderbufferStorage), TALVIX_ENTRY(glRenderbufferStorageMultisample),
    };
    // clang-format on
}

#undef TALVIX_ENTRY

std::vector<std::string> missingEntryPoints()
{
    std::vector<std::string> missing;
    for (const EntryPoint& e : entryPoints())
        if (!e.loaded) missing.emplace_back(e.name);
    return missing;
}

std::string entryPointProblem()
{
    const std::vector<std::string> missing = missingEntryPoints();
    // An empty string tells the caller there is no problem.
    if (missing.empty()) return {};
    constexpr std::size_t named = 3;
    std::string line = "OpenGL 3.3 functions missing: ";
    // Names at most the first three. For five missing functions this gives "OpenGL 3.3 functions
    // missing: a, b, c and 2 more; the game cannot run on this GL context".
    for (std::size_t i = 0; i < missing.size() && i < named; ++i) line += (i ? ", " : "") + missing[i];
    if (missing.size() > named) line += " and " + std::to_string(missing.size() - named) + " more";
    return line + "; the game cannot run on this GL context";
}

void keepDriverLoaded()
{
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            // A null name is taken as an empty path, which never matches the suffix.
            const std::string path = info->dlpi_name ? info->dlpi_name : "";
            // The path must be longer than the seven-character suffix, so a bare "_dri.so" is
            // skipped.
            if (path.size() > 7 && path.compare(path.size() - 7, 7, "_dri.so") == 0)
                static_cast<std::vector<std::string>*>(out)->push_back(path);
            // Returning 0 makes dl_iterate_phdr go on to the next loaded object.
            return 0;
        },
        &drivers);
    // RTLD_NOLOAD only returns a handle to a library that is already loaded and never loads a new
    // one. RTLD_NODELETE keeps that library in memory even after later dlclose calls.
    for (const auto& path : drivers) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace gl
