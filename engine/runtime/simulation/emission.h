#pragma once

#include "engine/base/math.h"
#include "engine/runtime/simulation/birth.h"

#include <cstdint>
#include <optional>

namespace Zuverida {

class CDimension;
class CEmiterTypeLib;
class CompiledEmission;

/// A direction from the centre of a geometric shape, in radians.
struct ShapeSide {
    float angle = 0;
    float elevation = 0;
};

struct EmissionRequest {
    /// Per source particle. Discrete directions and grid cells multiply it.
    int count = 1;
    /// Milliseconds that the particles have lived by the end of the step, and the seconds for which they then move.
    std::uint32_t age = 0;
    float seconds = 0;
    /// The one particle of the parent type to emit from; all its living ones when not given.
    std::optional<int> source;
    /// The most particles to make; what the limits leave when not given.
    std::optional<int> room;
    /// Ignores the discrete directions and heights, and the particles of the parent type: it emits once.
    bool plain = false;
    /// Where on a geometric shape the particles are born, in place of a side that is drawn.
    std::optional<ShapeSide> side;
    /// Lays the particles along the way of a jump.
    TailRow* tail = nullptr;
};

/// The shape that a type is born from: its parent type's, or its emitter's.
CEmiterTypeLib& GetEmittingShape(const CDimension& dimension);

/// The present size of that shape and the directions that go with it.
const CompiledEmission& GetEmissionValues(const CDimension& dimension);

/// Gives birth to particles of a type from its shape.
/// @return the number of particles made, including those that the birth zone then refused.
int Emit(CDimension& dimension, const EmissionRequest& request);

/// A point, in the emitter's space, at which the type could be born now. No particle is left behind.
std::optional<VECTOR3> ProbeBirthPosition(CDimension& dimension, const std::optional<ShapeSide>& side = {});

}  // namespace Zuverida
