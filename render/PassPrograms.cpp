#include "render/PassPrograms.h"

#include "render/Gl.h"

PassPrograms::PassPrograms(const std::string& vertexFile, const std::string& fragmentFile,
                           const std::string& definitions)
{
    // In the table's order, the screen's first: the start screen needs no other.
    const std::string names = passDefinitions();
    for (const PassInfo& info : passTable) {
        const PassId pass = info.id;
        std::string programDefinitions = names;
        programDefinitions += "#define PASS_FIXED ";
        programDefinitions += info.define;
        if (!definitions.empty()) programDefinitions += "\n" + definitions;
        auto program = std::make_unique<ShaderProgram>(vertexFile, fragmentFile, programDefinitions);
        // The program is current once linked. A sampler the pass does not read
        // has no location, and setting it does nothing.
        const UniformLocations& u = program->uniforms();
        gl::setInt(u.diffuseTexture, sampler::diffuseUnit);
        gl::setInt(u.shadowMap, sampler::shadowUnit);
        gl::setInt(u.normalTexture, sampler::normalUnit);
        gl::setInt(u.glowInput, sampler::glowInputUnit);
        gl::setInt(u.glowMap, sampler::glowMapUnit);
        programs_[static_cast<std::size_t>(pass)] = std::move(program);
    }
}

std::optional<PassId> PassPrograms::passOf(GLuint program) const
{
    for (std::size_t i = 0; i < programs_.size(); ++i)
        if (program != 0 && programs_[i]->get() == program) return static_cast<PassId>(i);
    return std::nullopt;
}
