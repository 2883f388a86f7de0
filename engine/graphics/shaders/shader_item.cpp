#include "engine/graphics/shaders/shader_item.h"

#include "engine/base/archive.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_folder.h"
#include "engine/graphics/shaders/shader_value.h"
#include "engine/graphics/shaders/technique.h"

namespace Zuverida {

std::unique_ptr<CShaderItem> CShaderItem::Create(ShaderItemKind kind)
{
    switch (kind) {
    case ShaderItemKind::Shader:
        return std::make_unique<CShader>();
    case ShaderItemKind::Technique:
        return std::make_unique<CTechnique>();
    case ShaderItemKind::Value:
        return std::make_unique<CValue>();
    case ShaderItemKind::Folder:
        break;
    }
    return std::make_unique<CShaderFolder>();
}

CShaderItem& CShaderItem::operator=(const CShaderItem& other)
{
    ItemRecord::operator=(other);
    return *this;
}

std::string CShaderItem::GetPath() const
{
    std::string path = name;
    for (const CShaderItem* folder = parent; folder && folder->parent; folder = folder->parent)
        path.insert(0, folder->name + '/');
    return path;
}

std::string CShaderItem::GetFullPath() const
{
    std::string path = name;
    for (const CShaderItem* folder = parent; folder; folder = folder->parent) {
        if (!folder->name.empty())
            path.insert(0, folder->name + '/');
    }
    return path;
}

void CShaderBaseItem::Serialize(Archive& archive)
{
    ItemRecord::Serialize(archive);
    archive.Version(0);
    archive.Transfer(shaderId, notes);
}

bool CShaderBaseItem::IsSameAs(const CShaderBaseItem& other) const
{
    return GetItemKind() == other.GetItemKind() && SaveToBytes(*Clone()) == SaveToBytes(*other.Clone());
}

}  // namespace Zuverida
