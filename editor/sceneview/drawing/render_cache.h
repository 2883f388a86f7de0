#pragma once

#include "engine/graphics/materials/material_frame.h"

#include <memory>
#include <span>
#include <vector>

namespace Zuverida {

class CDoruvEmitter;
class CParticlesDoc;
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
    /// The same for emitters that play beside a scene, each with its parts; their videos show no frames.
    void BuildRenderCache(std::span<CDoruvEmitter* const> emitters);

    /// Null for a number that names no page.
    std::shared_ptr<Gpu::Texture> GetPage(int page) const;

private:
    struct Placement {
        SharedBytes picture;
        int page, pageWidth, pageHeight;
        TextureRect rect;

        bool operator==(const Placement&) const = default;
    };

    /// The emitters drawn from the pages, and where their videos lie.
    struct Drawn {
        std::vector<CDoruvEmitter*> emitters;
        std::vector<CDoruvEmitter*> parts;
        const CParticlesDoc* document = nullptr;
    };

    void Build(const Drawn& drawn);
    void Pack(const Drawn& drawn);
    void ShowVideoFrames(const Drawn& drawn);
    static std::vector<Placement> ListPlacements(const Drawn& drawn);

    bool cleared = true;
    std::vector<Placement> placements;
    std::vector<std::shared_ptr<Gpu::Texture>> pages;
    /// The frame that each video item shows now, numbered on from `pages`.
    std::vector<std::shared_ptr<Gpu::Texture>> videoPages;
};

}  // namespace Zuverida
