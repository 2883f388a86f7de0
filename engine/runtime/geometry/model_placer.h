#pragma once

#include "engine/runtime/state/quad.h"

namespace Zuverida {

class CDimension;
class CParticlesLib;
struct MESH_MODEL;
struct VIEW_BASIS;

/// Where a model particle stands: a stored vertex v lies at (v - pivot) * matrix + position.
struct ModelPlacement {
    VECTOR3 position;
    VECTOR3 pivot;
    Matrix3 matrix;
    Matrix3 rotation;  ///< `matrix` without its scaling

    VECTOR3 At(const VECTOR3& vertex) const { return matrix.TransformVector(vertex - pivot) + position; }
};

/// Tells which model each particle of a type shows, and how. Make one for a pass and drop it afterwards.
class ModelPlacer {
public:
    ModelPlacer(const CDimension& dimension, const CParticlesLib& type);

    /// Null when the particle's frame has nothing to show.
    const MESH_MODEL* GetModel(int particle) const;
    ModelPlacement Place(const DrawnParticle& particle, const MESH_MODEL& model) const;

private:
    Matrix3 FaceCamera(const VECTOR3& position) const;
    QUATERNION GetAttitude(const DrawnParticle& particle) const;
    VECTOR3 GetSpinAxis(int particle) const;

    const CDimension& dimension;
    const CParticlesLib& type;
    const VIEW_BASIS& view;
};

}  // namespace Zuverida
