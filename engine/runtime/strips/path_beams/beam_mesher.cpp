#include "engine/runtime/strips/path_beams/beam_mesher.h"

#include "engine/graphics/meshes/index_lists/mesh_particle.h"
#include "engine/runtime/state/beam_object.h"

#include <algorithm>

namespace Zuverida {

void BeamMesher::Build(BeamObject& beam, const BeamLook& look, CMeshParticle& mesh)
{
    const PATH_BEAM_SETTINGS& settings = beam.GetSettings();
    const auto getPath = [&](int slot) { return GetPath(beam, slot, look); };
    mesh.BuildFromBeam({.getPath = std::ref(getPath),
                        .slotSettings = {settings.noise, settings.pathCount, settings.noiseRate},
                        .particleIndex = look.particleIndex,
                        .particleAge = look.particleAge,
                        .scrollDistance = beam.textureScroll,
                        .textureLength = look.textureLength});
}

std::span<const BeamMeshSegment> BeamMesher::GetPath(BeamObject& beam, int slot, const BeamLook& look)
{
    if (slot >= beam.GetPathCount())
        return {};
    const PATH_BEAM_SETTINGS& settings = beam.GetSettings();
    const std::span<BeamSegment> dashes = beam.UpdateSegments(slot);
    const std::size_t stripCount = std::clamp(settings.planeCount, 1, PATH_BEAM_SETTINGS::kMaxPlanes);
    strips.resize(dashes.size() * stripCount);
    segments.clear();
    for (BeamSegment& dash : dashes) {
        dash.SetSize(look.along, look.across);
        dash.SetTextureLength(look.textureLength, settings);

        const BeamSurface& surface = dash.GetSurface();
        const auto ownStrips = std::span(strips).subspan(segments.size() * stripCount, stripCount);
        std::ranges::fill(ownStrips, BeamMeshStrip{surface.left.points, surface.right.points});
        segments.push_back({ownStrips, surface.left.texCoords, surface.right.texCoords});
    }
    return segments;
}

}  // namespace Zuverida
