#include "library/core/static_atlases.h"

#include "engine/graphics/materials/material_frame.h"
#include "engine/runtime/render/particle_sorter.h"
#include "library/core/library_context.h"

namespace Zuverida {
namespace {

StoredAtlas DescribeAtlas(const MATERIAL_FRAME& frame, std::int32_t fileIdentity, const StaticAtlases& stored)
{
    const auto listed = std::ranges::find(stored.pages, frame.fileName, &HEADER_BLOCK::fileName);
    if (listed == stored.pages.end())
        return {fileIdentity, frame.fileName, stored.folder, frame.pageWidth, frame.pageHeight};
    return {fileIdentity, frame.fileName, stored.folder, listed->width, listed->height};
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
                return atlases.FindOrAddStoredPage(DescribeAtlas(frame, origin.fileId, stored), origin.handleSlot);
            });
        }
    });
    // Nothing will move, so the host can know the materials before its first frame.
    GetParticleSorter(emitter).GetRenderChanges(LayerTableKind::Scene);
}

}  // namespace Zuverida
