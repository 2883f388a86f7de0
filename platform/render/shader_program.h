#pragma once

#include "engine/graphics/shaders/shader_profiles.h"

#include <memory>
#include <string>
#include <vector>

class QOpenGLShaderProgram;

namespace Zuverida::Gpu {

/// A value for a uniform of a `ShaderProgram`, in the layout that the program's source declares.
struct UniformValue {
    enum class Kind { Float, Int, Bool, Sampler };

    int location = -1;
    Kind kind = Kind::Float;
    int rows = 1;     ///< 4 for a 4 x 4 matrix, whose rows are those of a matrix for row vectors.
    int columns = 1;  ///< Components of a row.
    std::vector<float> floats;
    std::vector<int> ints;  ///< Int, Bool and, for Sampler, the texture stage.
};

/// A vertex and a pixel program linked for the device. It belongs to the contexts that share with the one that was
/// current when it was linked, and that context must be current when it is destroyed.
class ShaderProgram {
public:
    /// Null, with the messages in `log`, when the two do not compile or do not link.
    static std::shared_ptr<ShaderProgram> Link(const std::string& vertexGlsl, const std::string& pixelGlsl,
                                               std::string& log);
    /// Whether the two link, with the messages in `log`. It links in the current context, or, when none is
    /// current, in one of its own; true when there is no OpenGL to ask.
    static bool CheckLink(const std::string& vertexGlsl, const std::string& pixelGlsl, std::string& log);
    ~ShaderProgram();

    /// The location of the uniform that the source of that stage named so, or -1.
    int FindUniform(const std::string& name, ShaderStage stage) const;

private:
    friend class RenderDevice;
    explicit ShaderProgram(std::unique_ptr<QOpenGLShaderProgram> linked);

    std::unique_ptr<QOpenGLShaderProgram> program;
};

}  // namespace Zuverida::Gpu
