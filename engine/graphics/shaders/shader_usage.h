#pragma once

#include <cstdint>
#include <set>
#include <vector>

namespace Zuverida {

class CShader;
class CShaderBaseItem;
class CShaderFolder;
class CValue;

/// The shader items that some materials need in order to be drawn. It decides what an export of a subset keeps.
class ShaderUsage {
public:
    /// The folder must outlive this object.
    explicit ShaderUsage(const CShaderFolder& shaderFolder) : shaders(shaderFolder) {}

    /// Adds a technique with everything that its two shaders need.
    void AddTechnique(std::int32_t techniqueId);
    /// Adds a shader with its values and, however deeply they are linked, its functions and their values.
    void AddShader(std::int32_t shaderId);

    /// For an item of either folder.
    bool Uses(const CShaderBaseItem& item) const;
    /// Whether anything at all was added that names an existing item.
    bool UsesAny() const { return !shaderFolderIds.empty() || !valueIds.empty(); }

private:
    const CShaderFolder& shaders;
    std::set<std::int32_t> shaderFolderIds;
    std::set<std::int32_t> valueIds;
};

/// The programs that link to a value, once for each link.
std::vector<const CShader*> CollectReferences(const CValue& value, const CShaderFolder& shaders);

}  // namespace Zuverida
