#include "editor/tree/icons/tree_images.h"

#include "editor/base/icons.h"
#include "editor/content/bitmaps.h"
#include "editor/tree/icons/icon_pairs.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/file/tree_icons.h"
#include "engine/model/items/scene_item.h"

#include <algorithm>

namespace Zuverida {
namespace {

struct FixedImage {
    const char* name;
    bool grey = false;
};

/// Files number their own pictures from behind these, so the two grey folders stay although nothing shows them.
constexpr FixedImage kFixedImages[] = {{"folder"},     {"folder_open"},  {"group"},
                                       {"group_open"}, {"type"},         {"types"},
                                       {"types_open"}, {"folder", true}, {"folder_open", true},
                                       {"type", true}, {"types", true},  {"types_open", true},
                                       {"obstacle"},   {"wind"},         {"camera"},
                                       {"picture"},    {"video"},        {"text"},
                                       {"model"}};
static_assert(std::size(kFixedImages) == kFirstItemIcon);

/// Each is followed by the closed and the open picture of a type that has children.
constexpr int kMarkedType = 4;
constexpr int kUnmarkedType = 9;

/// Grey pictures are pixels, and are made large enough for any screen.
constexpr int kGreyScale = 3;

QIcon MakeFixedIcon(const FixedImage& image)
{
    const QString name = QString("tree/") + image.name;
    return image.grey ? QPixmap::fromImage(MakeGreyBitmap(RenderIcon(name, kIconSize * kGreyScale))) : GetIcon(name);
}

/// The default pictures are better drawn from their outlines, without the white ground.
QIcon MakeStoredIcon(const SharedBytes& file)
{
    for (const bool open : {false, true}) {
        if (std::ranges::equal(ViewOf(file), ViewOf(GetDefaultIcon(open))))
            return {};
    }
    const QImage image = DecodeIcon(file);
    if (image.isNull())
        return {};
    QIcon icon(QPixmap::fromImage(image));
    icon.addPixmap(QPixmap::fromImage(image), QIcon::Selected);
    return icon;
}

}  // namespace

int GetNodeImage(const TreeNode& node, bool open)
{
    if (!node.type)
        return open ? node.item->GetSelectedImageIndex() : node.item->GetImageIndex();
    const int leaf = node.type->enabled ? kMarkedType : kUnmarkedType;
    return node.type->HasChildTypes() ? leaf + 1 + open : leaf;
}

TreeImages::TreeImages()
    : defaults{Zuverida::GetIcon(GetDefaultIconName(false)), Zuverida::GetIcon(GetDefaultIconName(true))}
{
    for (const FixedImage& image : kFixedImages)
        fixed.push_back(MakeFixedIcon(image));
}

QIcon TreeImages::GetIcon(const TreeIcons& icons, const TreeNode& node, bool open)
{
    const int index = GetNodeImage(node, open);
    const bool isEmitter = !node.type && node.item->IsParticleSystem();
    if (!isEmitter && index >= 0 && index < kFirstItemIcon)
        return fixed[index];
    // An emitter without an icon pair of its own shows no picture; one whose pair is lost shows the default.
    if (isEmitter && index == kNoIcon)
        return {};

    const SharedBytes file = FindIconImage(icons, index);
    const auto [entry, isNew] = decoded.try_emplace(file);
    if (isNew)
        entry->second = MakeStoredIcon(file);
    return entry->second.isNull() ? defaults[open] : entry->second;
}

QIcon TreeImages::GetTypeIcon() const
{
    return fixed[kMarkedType];
}

void TreeImages::ForgetUnused()
{
    std::erase_if(decoded, [](const auto& entry) { return entry.first.use_count() <= 1; });
}

}  // namespace Zuverida
