#include "editor/sceneview/drawing/render_cache.h"

#include "editor/base/options.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "engine/graphics/atlas/page_composer.h"
#include "engine/graphics/atlas/texture_list.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/contexts/emitter_table.h"
#include "engine/runtime/render/particle_sorter.h"
#include "platform/render/texture.h"

namespace Zuverida {
namespace {

/// The scene's emitters in a table of their own, for as long as they are being packed.
class PackedEmitters {
public:
    explicit PackedEmitters(const ShownScene& scene) : scene(scene)
    {
        for (const ShownScene::Layer& layer : scene.GetLayers())
            table.Add(*layer.emitter);
    }
    PackedEmitters(const PackedEmitters&) = delete;
    PackedEmitters& operator=(const PackedEmitters&) = delete;
    ~PackedEmitters()
    {
        for (const ShownScene::Layer& layer : scene.GetLayers()) {
            table.Remove(*layer.emitter);
            ClearRenderChanges(*layer.emitter);
        }
    }

    CBridgeEmitter table;

private:
    const ShownScene& scene;
};

}  // namespace

void RenderCache::BuildRenderCache(const ShownScene& scene)
{
    if (!std::exchange(cleared, false) && ListPlacements(scene) == placements)
        return;

    PackedEmitters emitters(scene);
    CTextureList atlases(emitters.table);
    const QSize limit = GetEditorOptions().textureSizeLimit;
    atlases.CreateAtlases({.width = limit.width(), .height = limit.height(), .spacing = 1});
    if (std::exchange(placements, ListPlacements(scene)) == placements)
        return;

    std::vector<DORUV_IMAGE> images;
    ComposePages(atlases, images);
    pages.clear();
    for (const DORUV_IMAGE& image : images)
        pages.push_back(
            image.IsEmpty()
                ? nullptr
                : std::make_shared<Gpu::Texture>(
                      QImage(image.Data().data(), image.Width(), image.Height(), QImage::Format_ARGB32).copy()));
}

std::shared_ptr<Gpu::Texture> RenderCache::GetPage(int page) const
{
    return page >= 0 && page < std::ssize(pages) ? pages[page] : nullptr;
}

std::vector<RenderCache::Placement> RenderCache::ListPlacements(const ShownScene& scene)
{
    std::vector<AtlasLayer> layers;
    for (const ShownScene::Layer& layer : scene.GetLayers()) {
        for (const CDoruvEmitter* part : layer.emitter->Parts()) {
            for (const auto& type : part->GetDefinition()->GetParticlesTypes())
                AppendAtlasLayers(type->materialLink, layers);
        }
    }

    std::vector<Placement> found;
    for (const AtlasLayer& layer : layers) {
        for (const MATERIAL_FRAME& frame : layer.frames)
            found.push_back({frame.data, frame.page, frame.pageWidth, frame.pageHeight, frame.rect});
    }
    return found;
}

}  // namespace Zuverida
