#pragma once

// The middle lines of the particles of one type at the time that is shown. Make one of these for a pass over the
// particles, and drop it afterwards. Lines are in scene units, relative to the `position` where a particle is drawn.

#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/strip_line.h"

namespace Zuverida {

class TrailLines {
public:
    /// The type must have paths.
    explicit TrailLines(const CDimension& dimension);

    void BuildVertices(int particle, const VECTOR3& position, StripLine& line) const;

private:
    VECTOR3 InDrawnSpace(const VECTOR3& offset) const;

    const CDimension& dimension;
    float segmentLength;
    float blend;
};

class BeamLines {
public:
    /// Builds the type's beam again if its path or its settings have changed.
    explicit BeamLines(CDimension& dimension);

    void BuildVertices(int particle, const VECTOR3& position, StripLine& line) const;

private:
    double GetShownAge(int particle) const;
    void UpdateNoise(int particle, double age) const;
    /// For row vectors.
    Matrix3 GetRotation(int particle) const;

    CDimension& dimension;
    const CParticlesLib& type;
};

}  // namespace Zuverida
