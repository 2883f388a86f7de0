#pragma once

#include "engine/graphics/meshes/index_lists/beam_mesh.h"

#include <vector>

namespace Zuverida {

class BeamObject;
class CMeshParticle;

/// How one particle shows a beam.
struct BeamLook {
    float along = 0;   ///< how far each dash reaches beyond its range, at both ends together
    float across = 0;  ///< the width
    float textureLength = 1;
    int particleIndex = 0;
    int particleAge = 0;  ///< milliseconds
};

/// Turns beams into meshes. It keeps its memory from one to the next.
class BeamMesher {
public:
    void Build(BeamObject& beam, const BeamLook& look, CMeshParticle& mesh);

private:
    std::span<const BeamMeshSegment> GetPath(BeamObject& beam, int slot, const BeamLook& look);

    std::vector<BeamMeshStrip> strips;
    std::vector<BeamMeshSegment> segments;
};

}  // namespace Zuverida
