#include "engine/runtime/geometry/model_placer.h"

#include "engine/base/axes.h"
#include "engine/graphics/meshes/mesh_model.h"
#include "engine/runtime/geometry/picture_chooser.h"
#include "engine/runtime/render_states/constant_tables.h"
#include "engine/runtime/state/emitter.h"

namespace Zuverida {

ModelPlacer::ModelPlacer(const CDimension& dimension, const CParticlesLib& type)
    : dimension(dimension), type(type), view(dimension.GetEmitter().GetTopEmitter().viewBasis)
{
}

const MESH_MODEL* ModelPlacer::GetModel(int particle) const
{
    int frame = 0;
    if (const int count = type.models.GetFrameCount(); count > 1) {
        const ParticleClock clock = ParticleClock::Of(dimension.pool, particle, type);
        frame = CMeshListLib::GetFrameIndex(clock.age, clock.life, clock.seed, count,
                                            {type.modelFrameOnLife, type.randomStartModel, type.modelSpeedRange,
                                             type.modelSpeedFrom, type.modelSpeedTo});
    }
    const MESH_MODEL* model = type.models.GetFrameModel(frame);
    return model && !model->IsEmpty() ? model : nullptr;
}

ModelPlacement ModelPlacer::Place(const DrawnParticle& particle, const MESH_MODEL& model) const
{
    const PARTICLE_VIEW& pose = particle.view;
    ModelPlacement placement;
    placement.position = pose.position;
    placement.pivot = {static_cast<float>(type.pivot3d.x), static_cast<float>(type.pivot3d.y),
                       static_cast<float>(type.pivot3d.z)};
    placement.rotation = type.cameraOrientation == CameraOrientation::Off ? MatrixFromQuaternion3(GetAttitude(particle))
                                                                          : FaceCamera(pose.position);

    const float depthScale = dimension.pool.Record(particle.index).stuck ? 1 : dimension.GetTransform().scale;
    const VECTOR3 size{pose.size, pose.size * pose.heightFactor,
                       dimension.pool.Details(particle.index).secondSize * depthScale};
    const MESH_BOUNDS& bounds = model.parts.front().bounds;
    for (int axis = 0; axis < 3; ++axis) {
        const float scale = bounds.size[axis] == 0 ? 0 : size[axis] * bounds.relativeSize[axis] / bounds.size[axis];
        for (int column = 0; column < 3; ++column)
            placement.matrix.m[axis][column] = placement.rotation.m[axis][column] * scale;
    }
    return placement;
}

Matrix3 ModelPlacer::FaceCamera(const VECTOR3& position) const
{
    const bool full = type.cameraOrientation == CameraOrientation::Full;
    const VECTOR3 z = view.mode == ViewMode::Parallel ? view.direction : (view.eye - position).Normalized();
    VECTOR3 x;
    x.SetDirectionSafe(full ? view.up : VECTOR3{0, 1, 0}, z);
    const VECTOR3 y = full ? view.up : Cross(z, x);
    return {{{x.x, x.y, x.z}, {y.x, y.y, y.z}, {z.x, z.y, z.z}}};
}

/// The factors of a product act on a model from left to right.
QUATERNION ModelPlacer::GetAttitude(const DrawnParticle& particle) const
{
    const ParticlePool& pool = dimension.pool;
    QUATERNION attitude = RotationBetweenVectors(pool.attitudes ? pool.attitudes[particle.index] : ModelAttitude(),
                                                 type.GetAxisDirection());
    // A model that follows its motion has its direction in the scene already.
    if (type.rotateModel && !type.runState.keepAligned && pool.orientations)
        attitude = QuaternionMultiply(attitude, pool.orientations[particle.index]);

    const VECTOR3 axis = GetSpinAxis(particle.index);
    if (axis == VECTOR3{})
        return QuaternionNormalize(attitude);
    const QUATERNION spin = QuaternionFromAxisAngle(axis, particle.view.angle);
    return QuaternionNormalize(type.spinAxis3d == SpinAxis::AlongMotion ? QuaternionMultiply(attitude, spin)
                                                                        : QuaternionMultiply(spin, attitude));
}

/// In the model's own space, but for the direction of motion.
VECTOR3 ModelPlacer::GetSpinAxis(int particle) const
{
    if (type.spinAxis3d == SpinAxis::Random)
        return GetRandomDirection(static_cast<unsigned>(particle) + type.renderSeed);
    if (type.spinAxis3d == SpinAxis::AlongMotion)
        return dimension.pool.Direction(particle).Normalized();
    return GetAxisDirection(static_cast<int>(type.spinAxis3d));
}

}  // namespace Zuverida
