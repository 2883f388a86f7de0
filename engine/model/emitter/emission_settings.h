#pragma once

#include "engine/model/shapes/shape_table.h"

namespace Zuverida {

/// How the directions of newborn particles are spread and turned.
struct EmissionSettings {
    /// Keeps the particles of one birth within an int.
    static constexpr int kMaxDiscreteSteps = 10000;

    /// Particles leave in this many evenly spaced directions, and at this many heights; 0 means in any.
    int discreteDirections = 0;
    int discreteHeights = 0;
    /// The range of the vertical direction in 3D: -1 is straight down and 1 straight up.
    float heightFactorFrom = 0;
    float heightFactorTo = 1.0f;
    /// The range of a newborn model's inclination, in the same unit.
    float inclinationFactorFrom = -1.0f;
    float inclinationFactorTo = 1.0f;
    /// The range of a newborn model's turn about its own axis, in degrees.
    float modelTurnFrom = 0;
    float modelTurnTo = 360.0f;
    /// The emission range also cuts a sector out of the shape; else particles are born all over it.
    bool shapeChange = true;
};

/// Whatever gives birth to particles: an emitter to those of its root types, and a particle type to those of its
/// children.
struct EmissionSource : EmissionSettings {
    CEmiterLib shapes;
    /// The range of directions, and that of the angles by which newborn particles are turned.
    CParamLib emissionRange{CurveKind::EmissionRange};
    CParamLib turningAngle{CurveKind::Angle};

    CEmiterLib& GetEmiter() { return shapes; }
    const CEmiterLib& GetEmiter() const { return shapes; }
};

/// What old records lack of the bias with which emission ranges are stored.
inline constexpr float kOldEmissionRangeShift = 720.0f;

}  // namespace Zuverida
