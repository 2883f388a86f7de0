#include "engine/runtime/state/compiled_set.h"

#include "engine/model/emitter/emitter_definition.h"

namespace Zuverida {
namespace {

constexpr int kDiagramCount = static_cast<int>(Diagram::Last) + 1;

/// The ranges that change with a level of detail, in the order of their evaluation.
constexpr Diagram kBlendedDiagrams[] = {
    Diagram::Velocity,        Diagram::Size,       Diagram::Weight,    Diagram::Spin,
    Diagram::AngularVelocity, Diagram::MotionRand, Diagram::Visibility};

/// Both lists of curves hold the diagrams in a row, from `Life` on.
template <class Param>
Param ParamOf(int diagram)
{
    return static_cast<Param>(static_cast<int>(Param::Life) + diagram);
}

/// The factor applies to the value as the user sees it, not as it is stored.
float AdjustShown(float stored, const CParamLib& curve, DiagramAdjustment adjustment)
{
    const float shown = static_cast<float>(curve.displayOffset) + stored;
    return stored + (shown * adjustment.factor + adjustment.addition - shown);
}

void Rebind(CFastCompilator2& evaluator, const CParamLib& curve)
{
    if (evaluator.GetCurve() != &curve)
        evaluator.SetCurve(&curve);
}

bool HasParticleCurve(const CMeta& variable)
{
    return variable.type == MetaType::Diagram && variable.particleCurve;
}

}  // namespace

void CompiledEmission::Bind(const EmissionSource& source)
{
    Rebind(shapeEvaluator, source.shapes.GetCurrent().sizeCurve);
    Rebind(directionEvaluator, source.emissionRange);
    Rebind(angleEvaluator, source.turningAngle);
}

void CompiledEmission::Restart()
{
    shapeEvaluator.Reset();
    directionEvaluator.Reset();
    angleEvaluator.Reset();
}

void CompiledEmission::Evaluate(float percent)
{
    shapeEvaluator.Evaluate(percent, shape.low, shape.high);
    shape.low = AdjustShown(shape.low, *shapeEvaluator.GetCurve(), shapeAdjustments[0]);
    shape.high = AdjustShown(shape.high, *shapeEvaluator.GetCurve(), shapeAdjustments[1]);

    directionEvaluator.Evaluate(percent, direction.low, direction.high);
    direction.low = AdjustShown(direction.low, *directionEvaluator.GetCurve(), directionAdjustment);
    direction.high = AdjustShown(direction.high, *directionEvaluator.GetCurve(), directionAdjustment);

    angleEvaluator.Evaluate(percent, angle.low, angle.high);
}

CCompi::CCompi(CParticlesLib& type) : type(&type)
{
    for (int diagram = 0; diagram < kDiagramCount; ++diagram)
        evaluators[static_cast<Diagram>(diagram)].SetCurve(&type.Curve(ParamOf<ParticleParam>(diagram)));
    Refresh();
}

void CCompi::Refresh()
{
    emission.Bind(*type);
    BuildMetaCurves();
}

void CCompi::RecompileVariables()
{
    variables.clear();
    BuildMetaCurves();
}

void CCompi::BuildMetaCurves()
{
    const std::vector<CMeta>& entries = type->metaList.entries;
    variables.resize(std::ranges::count_if(entries, HasParticleCurve));
    auto variable = variables.begin();
    for (int index = 0; index < std::ssize(entries); ++index) {
        if (!HasParticleCurve(entries[index]))
            continue;
        const CMeta& entry = entries[index];
        if (variable->metaIndex != index || variable->evaluator.GetCurve() != &*entry.particleCurve) {
            *variable = {.metaIndex = index};
            variable->evaluator.SetCurve(&*entry.particleCurve);
        }
        if (entry.lifeCurve)
            RecompileIfChanged(variable->overLife, *entry.lifeCurve, type->curveSampleCount);
        ++variable;
    }
}

void CCompi::Restart()
{
    for (CFastCompilatorMinMax& evaluator : evaluators)
        evaluator.Reset();
    emission.Restart();
}

void CCompi::Evaluate(float percent, const PerDiagram<float>& emitterFactors)
{
    EvaluateRange(Diagram::Life, percent, emitterFactors[Diagram::Life]);
    EvaluateRanges(percent, emitterFactors);
    emission.Evaluate(percent);
    for (CompiledVariable& variable : variables)
        variable.evaluator.Evaluate(percent, variable.range.low, variable.range.high);
}

void CCompi::EvaluateRanges(float percent, const PerDiagram<float>& emitterFactors)
{
    for (const Diagram diagram : kBlendedDiagrams)
        EvaluateRange(diagram, percent, emitterFactors[diagram]);
}

void CCompi::EvaluateRange(Diagram diagram, float percent, float emitterFactor)
{
    // Into two floats of its own: both ends read back from the range as one would wait for the two stores.
    float low = 0;
    float high = 0;
    evaluators[diagram].EvaluatePairScaled(percent, emitterFactor, low, high);
    const auto [addition, factor] = adjustments[diagram];
    ranges[diagram] = {low * factor + addition, high * factor + addition};
}

CCompiSystem::CCompiSystem(std::shared_ptr<CParticleSystemLib> source) : definition(std::move(source))
{
    for (int diagram = 0; diagram < kDiagramCount; ++diagram)
        factorEvaluators[static_cast<Diagram>(diagram)].SetCurve(&definition->Curve(ParamOf<EmitterParam>(diagram)));
    tintEvaluator.SetCurve(&definition->Curve(EmitterParam::Tint));
    zoomEvaluator.SetCurve(&definition->Curve(EmitterParam::Zoom));
    emission.Bind(*definition);

    types.reserve(definition->GetParticlesTypeCount());
    for (const auto& type : definition->GetParticlesTypes())
        types.emplace_back(*type);
}

void CCompiSystem::Refresh()
{
    emission.Bind(*definition);
    for (CCompi& type : types)
        type.Refresh();
}

void CCompiSystem::Restart()
{
    for (CFastCompilator& evaluator : factorEvaluators)
        evaluator.Reset();
    tintEvaluator.Reset();
    zoomEvaluator.Reset();
    emission.Restart();
    for (CCompi& type : types)
        type.Restart();
}

void CCompiSystem::Evaluate(float percent)
{
    emission.Evaluate(percent);
    tint = tintEvaluator.Evaluate(percent);
    zoom = zoomEvaluator.Evaluate(percent);
    EvaluateFactors(percent);
    for (CCompi& type : types)
        type.Evaluate(percent, factors);
}

void CCompiSystem::EvaluateFactors(float percent)
{
    factors[Diagram::Life] = factorEvaluators[Diagram::Life].Evaluate(percent);
    for (const Diagram diagram : kBlendedDiagrams)
        factors[diagram] = factorEvaluators[diagram].Evaluate(percent);
}

ValueRange CCompiSystem::EvaluateNumber(CCompi& type, float percent)
{
    factors[Diagram::Number] = factorEvaluators[Diagram::Number].Evaluate(percent);
    type.EvaluateRange(Diagram::Number, percent, factors[Diagram::Number]);
    return type.ranges[Diagram::Number];
}

void CCompiSystem::BlendTowards(CCompiSystem& other, float percent, float share)
{
    if (&other == this)
        return;
    other.EvaluateFactors(percent);
    for (int index = 0; index < std::min(GetTypeCount(), other.GetTypeCount()); ++index) {
        other.types[index].EvaluateRanges(percent, other.factors);
        for (const Diagram diagram : kBlendedDiagrams) {
            ValueRange& range = types[index].ranges[diagram];
            const ValueRange& target = other.types[index].ranges[diagram];
            const float low = range.low - (range.low - target.low) * share;
            const float high = range.high - (range.high - target.high) * share;
            range = {std::min(low, high), std::max(low, high)};
        }
    }
}

void CCompiSystem::CopyAdjustments(const CCompiSystem& source)
{
    const auto copy = [](CompiledEmission& to, const CompiledEmission& from) {
        to.shapeAdjustments = from.shapeAdjustments;
        to.directionAdjustment = from.directionAdjustment;
    };
    copy(emission, source.emission);
    for (int index = 0; index < std::min(GetTypeCount(), source.GetTypeCount()); ++index) {
        types[index].adjustments = source.types[index].adjustments;
        copy(types[index].emission, source.types[index].emission);
    }
}

}  // namespace Zuverida
