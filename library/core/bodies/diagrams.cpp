#include "library/core/bodies/diagrams.h"

#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/state/compiled_set.h"
#include "library/core/host_values.h"

namespace Zuverida {
namespace {

float& TermOf(DiagramAdjustment& adjustment, DiagramTerm term)
{
    return term == DiagramTerm::Factor ? adjustment.factor : adjustment.addition;
}

DiagramAdjustment* FindInEmission(CompiledEmission& emission, const DiagramName& name)
{
    if (name.secondShapeSize)
        return &emission.shapeAdjustments[*name.secondShapeSize];
    return name.diagram == DORUV_DIAGRAM_DIRECTION ? &emission.directionAdjustment : nullptr;
}

bool IsSwitchedOn(const CParticlesLib& type, Diagram diagram)
{
    const auto curve = static_cast<ParticleParam>(static_cast<int>(ParticleParam::Life) + static_cast<int>(diagram));
    return diagram < Diagram::Weight || type.Curve(curve).IsEnabled();
}

/// Null when the part has no such diagram.
DiagramAdjustment* FindAdjustment(const CDoruvEmitter& part, const DiagramName& name)
{
    if (!part.OwnsDefinition())
        return nullptr;
    CCompiSystem& set = *part.GetOwnCompiledSet();
    if (name.type == DORUV_WHOLE_EMITTER)
        return FindInEmission(set.emission, name);
    if (name.type < 0 || name.type >= set.GetTypeCount())
        return nullptr;

    CCompi& type = set.GetTypeEntry(name.type);
    if (DiagramAdjustment* adjustment = FindInEmission(type.emission, name))
        return adjustment;
    const std::optional<Diagram> diagram = ReadEnum<Diagram>(name.diagram);
    return diagram && IsSwitchedOn(type.GetType(), *diagram) ? &type.adjustments[*diagram] : nullptr;
}

int SetInAllParts(CDoruvEmitter& emitter, const DiagramName& name, DiagramTerm term, float value)
{
    for (CDoruvEmitter* part : emitter.Parts()) {
        DiagramAdjustment* adjustment = FindAdjustment(*part, name);
        if (!adjustment)
            return kUnknown;
        TermOf(*adjustment, term) = value;
        // A level of detail may have put its own set in force.
        part->GetCompiledSet()->CopyAdjustments(*part->GetOwnCompiledSet());
    }
    return kSuccess;
}

}  // namespace

bool HasDiagram(int emitter, const DiagramName& name)
{
    return WithFirstPart(emitter, false, [&](CDoruvEmitter& part) { return FindAdjustment(part, name) != nullptr; });
}

float GetDiagramTerm(int emitter, const DiagramName& name, DiagramTerm term)
{
    DiagramAdjustment adjustment = WithFirstPart(emitter, DiagramAdjustment{}, [&](CDoruvEmitter& part) {
        const DiagramAdjustment* found = FindAdjustment(part, name);
        return found ? *found : DiagramAdjustment{};
    });
    return TermOf(adjustment, term);
}

int SetDiagramTerm(int emitter, const DiagramName& name, DiagramTerm term, float value)
{
    if (!std::isfinite(value))
        return kError;
    return WithEmitter(emitter, kError, [&](CDoruvEmitter& e) { return SetInAllParts(e, name, term, value); });
}

}  // namespace Zuverida
