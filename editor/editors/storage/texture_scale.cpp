#include "editor/editors/storage/texture_scale.h"

#include "editor/content/bitmaps.h"
#include "engine/graphics/materials/material.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/file/effect_file.h"
#include "engine/model/items/tree_node.h"
#include "engine/pictures/image_file.h"

namespace Zuverida {

CTextureScale::CTextureScale(CDoruvFileEditor& file, CListLib& list) : list(list)
{
    for (const auto& frame : list.GetFilers()) {
        saved.push_back(*frame);
        const std::optional<DORUV_IMAGE> full = frame->LoadFullPicture();
        pictures.push_back(full ? ToQImage(*full) : QImage());
    }
    for (const TreeNode& node : ListNodes(file.Root())) {
        CMaterial* material = node.type ? node.type->materialLink.Resolve() : nullptr;
        if (!material || !node.type->HasLinkedPicture() || material->GetLayerCount() == 0)
            continue;
        if (material->GetLayerPicture(0).LinksTo(list) && std::ssize(users) < kMaxUsers)
            users.push_back({node.type, node.type->textureSize});
    }
}

bool CTextureScale::Apply(float percent)
{
    if (percent == scale)
        return false;
    scale = percent;
    const float factor = percent * 0.01F;
    for (const User& user : users)
        user.type->textureSize = {static_cast<int>(static_cast<float>(user.pivot.x) * factor),
                                  static_cast<int>(static_cast<float>(user.pivot.y) * factor)};

    bool changed = false;
    for (std::size_t index = 0; index < pictures.size(); ++index) {
        const QImage& full = pictures[index];
        Filer* stored = list.GetFiler(static_cast<int>(index));
        const std::optional<ImageFileFormat> format = ImageFileFormatOf(saved[index].name);
        if (full.isNull() || !stored || !format)
            continue;
        int width = full.width();
        int height = full.height();
        if (percent != 100) {
            width = static_cast<int>(static_cast<float>(width) * factor);
            height = static_cast<int>(static_cast<float>(height) * factor);
        }
        if (width == 0 || height == 0)
            continue;
        Filer result = saved[index];
        // At full size the picture is the one that was stored.
        if (percent != 100) {
            const QImage resized = full.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const std::optional<Bytes> bytes = EncodeImage(ToPicture(resized), *format);
            if (!bytes)
                continue;
            result.SetData(*bytes);
            const bool trimmed = saved[index].trimState == TrimState::Trimmed;
            result.DecodePicture(trimmed ? saved[index].GetPictureFormat() : Filer::kKeepAll);
            result.trimState = saved[index].trimState;
        }
        *stored = std::move(result);
        changed = true;
    }
    return changed;
}

}  // namespace Zuverida
