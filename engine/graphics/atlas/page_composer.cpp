#include "engine/graphics/atlas/page_composer.h"

#include "engine/graphics/atlas/texture_list.h"
#include "engine/pictures/image_file.h"

namespace Zuverida {
namespace {

/// What a Load or a Clean puts into its rectangle.
DORUV_IMAGE ContentOf(const AtlasChange& change)
{
    const std::optional<DORUV_IMAGE> picture = change.data ? DecodeImage(*change.data) : std::nullopt;
    if (!picture)
        return {change.rect.width, change.rect.height, PixelFormat::Bgra};
    return picture->Resized(change.rect.width, change.rect.height).Converted(PixelFormat::Bgra);
}

void Apply(const AtlasChange& change, std::vector<DORUV_IMAGE>& pages)
{
    const PixelRect rect = change.rect;
    if (change.kind == AtlasChangeKind::Create) {
        const bool isStoredAtlas = !change.file.empty();
        pages.push_back(isStoredAtlas ? DORUV_IMAGE() : DORUV_IMAGE(rect.width, rect.height, PixelFormat::Bgra));
    } else if (change.page >= static_cast<int>(pages.size()))
        return;
    else if (change.kind == AtlasChangeKind::Delete)
        pages.erase(pages.begin() + change.page);
    else
        pages[change.page].CopyRect(ContentOf(change), {0, 0, rect.width, rect.height}, rect.x, rect.y);
}

}  // namespace

void ComposePages(CTextureList& atlases, std::vector<DORUV_IMAGE>& pages)
{
    while (const AtlasChange* change = atlases.GetNextChange())
        Apply(*change, pages);
}

}  // namespace Zuverida
