#pragma once

#include <QIcon>

namespace Zuverida {

class CParamLib;

/// The small picture of a parameter: blue for an emitter's, grey for what a particle is born with, red for a factor
/// over its life. Null for a curve that has none.
QIcon GetCurveIcon(const CParamLib& curve);

// clang-format off
/// The language keys of the names of an emitter's curves, by `EmitterParam`.
inline constexpr const char* kEmitterCurveKeys[] = {
    "DSEmittertype", "DSDirection", "DSAngle", "DSTintStrength", "DSZoom", "DSLife", "DSNumber",
    "DSSize", "DSVelocity", "DSWeight", "DSSpin", "DSAngularVelocity", "DSMotionRand", "DSVisible",
};
/// The language keys of the names of a particle type's curves, by `ParticleParam` from `Life` on; the last three are
/// the curves by which a type emits its children.
inline constexpr const char* kParticlesCurveKeys[] = {
    "DLife", "DNumber",
    "DSize", "DVelocity", "DWeight", "DSpin", "DAngularVelocity", "DMotionRand", "DVisible",
    "DLSize", "DLVelocity", "DLWeight", "DLSpin", "DLAngularVelocity", "DLMotionRand", "DLVisible",
    "DSEmittertype", "DSDirection", "DSAngle",
};
// clang-format on

}  // namespace Zuverida
