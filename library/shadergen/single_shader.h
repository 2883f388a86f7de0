#pragma once

// The program of one shader on its own, in the language of its current profile. The user's code goes in as it is: the
// declarations have the names that users write.

#include <string>

namespace Zuverida {

class CShader;
class CShaderFolder;
class CTechnique;

/// Empty for a function. Links to items that the two folders lack are passed over.
/// @param technique gives the vertex format; may be null.
std::string WriteShaderProgram(const CShader& shader, const CTechnique* technique, const CShaderFolder& shaders,
                               const CShaderFolder& variables);

/// From the first line of the function's code; empty when its parameters do not end on that line.
std::string WriteFunctionPrototype(const CShader& function);

}  // namespace Zuverida
