#pragma once

#include <string>

namespace Zuverida {

/// Turns a GLSL shader into the text that the scene's device compiles, in this process. `options` are those of the
/// shader's profile ("-oglsl", "-ogles"; both take the same route), and `profile` the target of the shader's stage:
/// one that starts with "ps" is a pixel shader, any other a vertex shader. `output` and `report` are emptied first;
/// `report` receives the compiler's messages. True when there is output.
bool ConvertGlslToHlsl(const std::string& source, const std::string& options, const std::string& profile,
                       std::string& output, std::string& report);

}  // namespace Zuverida
