#include "editor/sceneview/drawing/render_cache.h"

#include "editor/base/options.h"
#include "editor/content/bitmaps.h"
#include "editor/content/graphics_content.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "engine/graphics/atlas/page_composer.h"
#include "engine/graphics/atlas/texture_list.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/contexts/emitter_table.h"
#include "engine/runtime/render/particle_sorter.h"
#include "platform/render/texture.h"

#include <algorithm>
#include <iterator>

namespace Zuverida {
namespace {

bool IsVideo(const CDoruvEmitter& part)
{
    return part.GetBindingKind() == BindingKind::Video;
}

/// The drawn emitters in a table of their own, for as long as they are being packed.
class PackedEmitters {
public:
    explicit PackedEmitters(const std::vector<CDoruvEmitter*>& emitters) : emitters(emitters)
    {
        for (CDoruvEmitter* emitter : emitters)
            table.Add(*emitter);
    }
    PackedEmitters(const PackedEmitters&) = delete;
    PackedEmitters& operator=(const PackedEmitters&) = delete;
    ~PackedEmitters()
    {
        for (CDoruvEmitter* emitter : emitters) {
            table.Remove(*emitter);
            ClearRenderChanges(*emitter);
        }
    }

    CBridgeEmitter table;

private:
    const std::vector<CDoruvEmitter*>& emitters;
};

}  // namespace

void RenderCache::BuildRenderCache(const ShownScene& scene)
{
    Drawn drawn{.parts = scene.ListParts(), .document = scene.GetDocument()};
    for (const ShownScene::Layer& layer : scene.GetLayers())
        drawn.emitters.push_back(layer.emitter.get());
    Build(drawn);
}

void RenderCache::BuildRenderCache(std::span<CDoruvEmitter* const> emitters)
{
    Drawn drawn{.emitters = {emitters.begin(), emitters.end()}};
    for (const CDoruvEmitter* emitter : emitters)
        std::ranges::copy(emitter->Parts(), std::back_inserter(drawn.parts));
    Build(drawn);
}

void RenderCache::Build(const Drawn& drawn)
{
    if (std::exchange(cleared, false) || ListPlacements(drawn) != placements)
        Pack(drawn);
    ShowVideoFrames(drawn);
}

void RenderCache::Pack(const Drawn& drawn)
{
    PackedEmitters emitters(drawn.emitters);
    CTextureList atlases(emitters.table, false);
    const ActiveAtlasWork work(atlases);
    const QSize limit = GetEditorOptions().textureSizeLimit;
    atlases.CreateAtlases({.width = limit.width(), .height = limit.height(), .spacing = 1});
    const std::vector<Placement> previous = std::exchange(placements, ListPlacements(drawn));
    if (previous == placements && pages.size() == atlases.Pages().size())
        return;

    std::vector<DORUV_IMAGE> images;
    ComposePages(atlases, images);
    pages.clear();
    for (const DORUV_IMAGE& image : images)
        pages.push_back(image.IsEmpty() ? nullptr : std::make_shared<Gpu::Texture>(ToQImage(image)));
}

void RenderCache::ShowVideoFrames(const Drawn& drawn)
{
    videoPages.clear();
    for (const CDoruvEmitter* part : drawn.parts) {
        if (!IsVideo(*part) || !drawn.document)
            continue;
        CParticlesLib& type = *part->GetDefinition()->GetParticlesType(0);
        const double seconds = std::max(part->GetTime() / 1000 - part->startTime, 0.0);
        auto texture = PrepareFrame(*drawn.document, *part->GetGraphics(), seconds, type);
        for (LAYER_FRAMES& table : type.materialLink.frameTables) {
            for (MATERIAL_FRAME& frame : table.frames)
                frame.page = static_cast<int>(pages.size() + videoPages.size());
        }
        videoPages.push_back(std::move(texture));
    }
}

std::shared_ptr<Gpu::Texture> RenderCache::GetPage(int page) const
{
    if (page < 0 || page >= std::ssize(pages) + std::ssize(videoPages))
        return nullptr;
    return page < std::ssize(pages) ? pages[page] : videoPages[page - pages.size()];
}

std::vector<RenderCache::Placement> RenderCache::ListPlacements(const Drawn& drawn)
{
    std::vector<AtlasLayer> layers;
    for (const CDoruvEmitter* part : drawn.parts) {
        if (IsVideo(*part))
            continue;
        for (const auto& type : part->GetDefinition()->GetParticlesTypes())
            AppendAtlasLayers(type->materialLink, layers);
    }

    std::vector<Placement> found;
    for (const AtlasLayer& layer : layers) {
        for (const MATERIAL_FRAME& frame : layer.frames)
            found.push_back({frame.data, frame.page, frame.pageWidth, frame.pageHeight, frame.rect});
    }
    return found;
}

}  // namespace Zuverida
