#pragma once

#include "engine/graphics/materials/material_frame.h"

#include <memory>
#include <vector>

namespace Zuverida {

class ShownScene;

namespace Gpu {
class Texture;
}

/// The atlas pages that a scene is drawn from, as textures.
///
/// Packing is cheap and composing the pages is not, so the textures outlast `ClearRenderCache` and are used again when
/// the same pictures come to lie in the same places. That makes it fine to clear after every edit.
class RenderCache {
public:
    /// Due when the scene is another one, or its pictures, materials or models were edited.
    void ClearRenderCache() { cleared = true; }
    /// Due before every frame. Packs the scene's pictures if it was cleared, or someone else has prepared or packed its
    /// materials since.
    void BuildRenderCache(const ShownScene& scene);

    /// Null for a number that names no page.
    std::shared_ptr<Gpu::Texture> GetPage(int page) const;

private:
    struct Placement {
        SharedBytes picture;
        int page, pageWidth, pageHeight;
        TextureRect rect;

        bool operator==(const Placement&) const = default;
    };

    void Pack(const ShownScene& scene);
    void ShowVideoFrames(const ShownScene& scene);
    static std::vector<Placement> ListPlacements(const ShownScene& scene);

    bool cleared = true;
    std::vector<Placement> placements;
    std::vector<std::shared_ptr<Gpu::Texture>> pages;
    /// The frame that each video item shows now, numbered on from `pages`.
    std::vector<std::shared_ptr<Gpu::Texture>> videoPages;
};

}  // namespace Zuverida
