#pragma once
// The game's programs, one per pass, all built from the same two source files
// with the pass fixed when they are compiled (PASS_FIXED): the compiler drops
// every texture read and every sum the pass does not use, so each pass pays
// only for its own work. Each program's sampler uniforms name their texture
// units once, when it is built. Every program reads the vertex streams at the
// locations the vertex stage gives them, so one mesh's vertex arrays serve
// every pass. Beside them, the sampler objects through which the scene reads
// the walls' and floor's texture under the texture switches.

#include "render/ShaderInterface.h"
#include "render/ShaderProgram.h"
#include "render/Texture.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

class PassPrograms {
public:
    static constexpr std::size_t count = passCount;

    // `definitions`: more preprocessor lines for every program of the set
    // (the benchmark's flat set defines FLAT_COLOUR).
    PassPrograms(const std::string& vertexFile, const std::string& fragmentFile, const std::string& definitions = {});

    const ShaderProgram& operator[](PassId pass) const { return *programs_[static_cast<std::size_t>(pass)]; }
    GLuint get(PassId pass) const { return (*this)[pass].get(); }
    // The program meshes lay out their vertex arrays with: the lit scene's,
    // which reads every stream.
    const ShaderProgram& meshLayout() const { return (*this)[PassId::Scene]; }
    // The pass a program of this set draws, if it is one of them.
    std::optional<PassId> passOf(GLuint program) const;
    const SwitchSamplers& switchSamplers() const { return switchSamplers_; }

private:
    std::array<std::unique_ptr<ShaderProgram>, count> programs_;  // by pass number
    SwitchSamplers switchSamplers_;
};
