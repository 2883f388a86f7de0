#pragma once

// What the files of the shader editor share of its entry lists: the rows that name the entries, and the techniques
// that follow the constants of their shaders.

#include "engine/graphics/shaders/particle_inputs.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_folder.h"
#include "engine/graphics/shaders/technique.h"

#include <QString>

namespace Zuverida::ShaderEntries {

QString ConstantRow(const SHADER_CONSTANT& constant);
QString InputRow(const SHADER_INPUT& input);
QString VaryingRow(const TECHNIQUE_VARYING& varying);
/// The techniques that use a shader follow its constants.
void SyncTechniques(CShaderFolder& shaders);

}  // namespace Zuverida::ShaderEntries
