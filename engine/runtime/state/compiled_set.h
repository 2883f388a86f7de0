#pragma once

#include "engine/base/random.h"
#include "engine/curves/curve_evaluator.h"
#include "engine/curves/curve_table.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace Zuverida {

class CCompiSystem;
class CParticleSystemLib;
class CParticlesLib;
struct EmissionSource;

/// The bounds between which a newborn particle draws a value.
struct ValueRange {
    float low = 0;
    float high = 0;

    /// Draws even when both ends are equal, so that every later particle replays the same values.
    float Draw() const { return RandomFloat(low, high); }
    float DrawUnlessEqual() const { return low == high ? low : Draw(); }
};

/// How a host bends a diagram while the effect runs.
struct DiagramAdjustment {
    float addition = 0;
    float factor = 1;
};

/// The parameters that a particles type gives as a range and its emitter multiplies, in the order of the numbers by
/// which hosts name them.
enum class Diagram {
    Life,
    Number,
    Size,
    Velocity,
    Weight,
    Spin,
    AngularVelocity,
    MotionRand,
    Visibility,
    Last = Visibility
};

template <class T>
struct PerDiagram : std::array<T, static_cast<std::size_t>(Diagram::Last) + 1> {
    T& operator[](Diagram diagram) { return this->data()[static_cast<int>(diagram)]; }
    const T& operator[](Diagram diagram) const { return this->data()[static_cast<int>(diagram)]; }
};

/// Where and in which directions an emitter, or a particles type for its children, sends particles at present.
class CompiledEmission {
public:
    /// Cheap when nothing has changed.
    void Bind(const EmissionSource& source);
    void Restart();
    void Evaluate(float percent);

    ValueRange shape;      ///< the two size values of the current shape, which are in no order
    ValueRange direction;  ///< degrees
    ValueRange angle;      ///< of the particles themselves, degrees
    std::array<DiagramAdjustment, 2> shapeAdjustments;
    DiagramAdjustment directionAdjustment;

private:
    CFastCompilatorEmitter shapeEvaluator;
    CFastCompilator2 directionEvaluator;
    CFastCompilator2 angleEvaluator;
};

/// A user variable of a particles type from which every particle draws a value.
struct CompiledVariable {
    int metaIndex = 0;  ///< its place in the type's list of variables
    ValueRange range;
    CFastCompilator2 evaluator;
    CCompilatorArray overLife;  ///< multiplies the value that a particle drew
};

/// The present values of the curves that one particles type has over its emitter's life.
class CCompi {
public:
    explicit CCompi(CParticlesLib& type);

    CParticlesLib& GetType() const { return *type; }
    /// Follows a change of the type's current shape or of its variables.
    void Refresh();
    /// Compiles the variables afresh, as after their list was replaced: a curve may now stand where another was.
    void RecompileVariables();
    void Restart();
    /// Everything but the number, which births take at each emission point.
    void Evaluate(float percent, const PerDiagram<float>& emitterFactors);
    /// Size, velocity and the ranges after them.
    void EvaluateRanges(float percent, const PerDiagram<float>& emitterFactors);
    void EvaluateRange(Diagram diagram, float percent, float emitterFactor);

    PerDiagram<ValueRange> ranges;
    PerDiagram<DiagramAdjustment> adjustments;
    CompiledEmission emission;
    std::vector<CompiledVariable> variables;

private:
    void BuildMetaCurves();

    CParticlesLib* type;
    PerDiagram<CFastCompilatorMinMax> evaluators;
};

/// The present values of all curves that a definition has over the emitter's life. A step evaluates them once, and its
/// births read the results. The set keeps its definition alive.
class CCompiSystem {
public:
    explicit CCompiSystem(std::shared_ptr<CParticleSystemLib> definition);
    CCompiSystem(const CCompiSystem&) = delete;
    CCompiSystem& operator=(const CCompiSystem&) = delete;

    CParticleSystemLib& GetDefinition() const { return *definition; }
    int GetTypeCount() const { return static_cast<int>(types.size()); }
    CCompi& GetTypeEntry(int index) { return types[index]; }

    /// Follows changes of the current shapes; due at the start of every step.
    void Refresh();
    /// For a restart or a jump in time.
    void Restart();
    void Evaluate(float percent);
    /// How many particles of a type are due at an emission point.
    ValueRange EvaluateNumber(CCompi& type, float percent);
    /// Moves every range but life and number a share of the way to those of a set with the same types.
    void BlendTowards(CCompiSystem& other, float percent, float share);
    /// Takes over what a host has set for the diagrams of a set with the same types.
    void CopyAdjustments(const CCompiSystem& source);

    PerDiagram<float> factors{};
    float tint = 0;  ///< how much of the emitter's colour newborn particles take, 0 to 1
    float zoom = 0;  ///< multiplies their sizes and speeds
    CompiledEmission emission;

private:
    void EvaluateFactors(float percent);

    std::shared_ptr<CParticleSystemLib> definition;
    PerDiagram<CFastCompilator> factorEvaluators;
    CFastCompilator tintEvaluator;
    CFastCompilator zoomEvaluator;
    std::vector<CCompi> types;
};

}  // namespace Zuverida
