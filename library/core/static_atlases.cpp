#include "library/core/static_atlases.h"

#include "engine/graphics/materials/material_frame.h"
#include "engine/runtime/render/particle_sorter.h"
#include "library/core/library_context.h"

#include <charconv>
#include <limits>
#include <string_view>

namespace Zuverida {
namespace {

/// A frame may name an atlas that its file does not list: that page has the size that the frame gives, and no number.
StoredAtlas DescribeAtlas(const MATERIAL_FRAME& frame, std::int32_t fileIdentity, const StaticAtlases& stored)
{
    const auto listed = std::ranges::find(stored.pages, frame.fileName, &HEADER_BLOCK::fileName);
    if (listed == stored.pages.end())
        return {fileIdentity, frame.fileName, frame.pageWidth, frame.pageHeight};
    const int number = static_cast<int>(listed - stored.pages.begin());
    return {fileIdentity, frame.fileName, listed->width, listed->height, number};
}

/// The name without its extension.
std::string_view Stem(std::string_view name)
{
    return name.substr(0, name.size() - std::min<std::size_t>(4, name.size()));
}

/// The number of the page that a frame names, where no builder keeps the pages: the file's first atlas is page 0, and
/// the others carry their page's number plus 1 after its name ("fx.png", "fx2.png", "fx3.png").
int NumberByName(const MATERIAL_FRAME& frame, const StaticAtlases& stored)
{
    const std::string_view base = Stem(stored.pages.front().fileName);
    const std::string_view name = Stem(frame.fileName);
    if (!name.starts_with(base))
        return 0;
    const std::string_view rest = name.substr(base.size());
    unsigned number = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (error != std::errc() || end == rest.data())
        return 0;
    return static_cast<int>(std::min<unsigned>(number, std::numeric_limits<int>::max())) - 1;
}

/// A frame without a name repeats one of those before the first such frame.
template <class FindPage>
void AssignPages(std::span<MATERIAL_FRAME> frames, FindPage findPage)
{
    const auto firstUnnamed = std::ranges::find(frames, std::string(), &MATERIAL_FRAME::fileName);
    const auto namedCount = static_cast<std::size_t>(firstUnnamed - frames.begin());
    for (std::size_t index = 0; index < frames.size(); ++index) {
        MATERIAL_FRAME& frame = frames[index];
        if (!frame.fileName.empty())
            frame.page = findPage(frame);
        else
            frame.page = namedCount > 0 ? frames[index % namedCount].page : MATERIAL_FRAME::kNoPage;
    }
}

}  // namespace

void UseStaticAtlases(LibraryContext& context, CDoruvEmitter& emitter, const StaticAtlases& stored)
{
    const EmitterOrigin& origin = emitter.origin;
    context.ChangeAtlases([&](CTextureList& atlases) {
        for (const AtlasLayer& layer : context.GetAtlasEmitters().Layers(origin.handleSlot)) {
            AssignPages(layer.frames, [&](const MATERIAL_FRAME& frame) {
                if (!atlases.IsActive())
                    return NumberByName(frame, stored);
                return atlases.FindOrAddStoredPage(DescribeAtlas(frame, origin.fileId, stored), origin.handleSlot);
            });
        }
    });
    // Nothing will move, so the host can know the materials before its first frame.
    GetParticleSorter(emitter).GetRenderChanges(LayerTableKind::Scene);
}

}  // namespace Zuverida
