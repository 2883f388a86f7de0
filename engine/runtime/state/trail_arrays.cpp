#include "engine/runtime/state/trail_arrays.h"

#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/state/dimension.h"

namespace Zuverida {

void PrepareParticlePaths(CDimension& dimension)
{
    ParticlePool& pool = dimension.pool;
    if (dimension.GetType().kind == ParticleKind::Trail) {
        pool.paths.Create(pool.GetCapacity());
    } else if (pool.paths) {
        pool.paths.Drop();
        dimension.pathPoints.Clear();
    }

    if (dimension.GetType().runState.attachedTrailChildren.empty())
        pool.carriedMoves.Drop();
    else
        pool.carriedMoves.Create(pool.GetCapacity());
}

void ReleaseParticlePaths(CDimension& dimension)
{
    for (PARTICLE_PATH& path : dimension.pool.paths.Values())
        path.ReleasePoints(dimension.pathPoints);
}

}  // namespace Zuverida
