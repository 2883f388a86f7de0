#include "engine/runtime/simulation/birth.h"

#include "engine/base/scoped_value.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/simulation/actions/contacts.h"
#include "engine/runtime/simulation/direction_picker.h"
#include "engine/runtime/simulation/emission.h"
#include "engine/runtime/simulation/particle_properties.h"
#include "engine/runtime/simulation/particle_update.h"
#include "engine/runtime/simulation/particle_view.h"
#include "engine/runtime/simulation/quad_centre.h"
#include "engine/runtime/simulation/tail_births.h"
#include "engine/runtime/state/context.h"
#include "engine/runtime/state/emitter.h"

namespace Zuverida {
namespace {

float ApplySignMode(float value, const CParamLib& curve)
{
    constexpr int kNegated = 1, kEitherSign = 2;
    const bool negate = curve.setting10 == kNegated || (curve.setting10 == kEitherSign && RandomInt(0, 100) > 50);
    return negate ? -value : value;
}

void DrawLife(const RecordRef& record, const CCompi& compiled)
{
    const int milliseconds = TruncateToInt(compiled.ranges[Diagram::Life].Draw() * 1000);
    record.totalLife = record.remainingLife = std::clamp<int>(milliseconds, 1, PARTICLE_RECORD::kLongestLife);
}

void DrawSize(CDimension& dimension, int particle, float zoom)
{
    const RecordRef record = dimension.pool.Record(particle);
    const DetailsRef details = dimension.pool.Details(particle);
    details.baseSize = dimension.GetCompiled().ranges[Diagram::Size].Draw() * zoom;
    record.size = details.secondSize = details.baseSize;
    record.heightFactor = 1;
    if (dimension.traits.resizes)
        ApplySizeTables(record, details, dimension.GetCurves().tables.GetFactors()[0]);
}

void DrawSpeeds(CDimension& dimension, int particle, float zoom)
{
    const auto draw = [&dimension](Diagram diagram, ParticleParam curve) {
        return ApplySignMode(dimension.GetCompiled().ranges[diagram].Draw(), dimension.GetCurves().Curve(curve));
    };
    const DetailsRef details = dimension.pool.Details(particle);
    dimension.pool.Record(particle).velocity = draw(Diagram::Velocity, ParticleParam::Velocity) * zoom;
    details.weight = draw(Diagram::Weight, ParticleParam::Weight);
    details.spin = draw(Diagram::Spin, ParticleParam::Spin);
    details.orbitRate = draw(Diagram::AngularVelocity, ParticleParam::AngularVelocity) * zoom;
}

void DrawLook(const LookRef& look, const CCompi& compiled)
{
    const CParticlesLib& type = compiled.GetType();
    look.visibility = compiled.ranges[Diagram::Visibility].DrawUnlessEqual();
    if (type.randomColourStart || (type.randomColour && type.constColour))
        look.colourOffset = RandomFloat(0, 100);
}

void DrawWobble(const WobbleRef& wobble, const CCompi& compiled)
{
    wobble.target = wobble.amplitude = compiled.ranges[Diagram::MotionRand].DrawUnlessEqual();
    // With random delays the first step picks a side; with set ones the first swing starts without a pause.
    if (compiled.GetType().motionDelayMode != MotionDelay::Random) {
        WobbleState state = wobble.Load();
        UpdateSpinState(state, compiled.GetType());
        state.timer = 0;
        wobble = state;
    }
}

void TakeEmitterTurn(CDimension& dimension, int particle)
{
    const EmitterTurn& turn = dimension.GetEmitter().GetTurn();
    if (dimension.traits.scene3d)
        dimension.pool.orientations[particle] = turn.orientation;
    else
        dimension.pool.Record(particle).emitterAngle = turn.angle;
}

VECTOR3 TurnWithEmitter(const CDimension& dimension, const VECTOR3& offset)
{
    const EmitterTurn& turn = dimension.GetEmitter().GetTurn();
    if (dimension.traits.spatial)
        return turn.Apply3d(offset);
    return dimension.traits.scene3d || turn.angle == 0 ? offset : turn.Apply2d(offset);
}

// The source's motion has the emitter's turn in it already, so it replaces that turn. The place on the shape turns
// with the direction, in a plane too, so that what leaves a shape outward or inward still does.
void TurnWithSource(CDimension& dimension, int particle, const SourceHeading& heading)
{
    const RecordRef record = dimension.pool.Record(particle);
    if (dimension.traits.motion3d) {
        record.position = heading.rotation.TransformVector(record.position);
        AimParticle(dimension, particle, heading.rotation.TransformVector(DirectionFromAngles(dimension, particle)));
        return;
    }
    record.position = EmitterTurn::Of({.angle = dimension.traits.scene3d ? -heading.degrees : heading.degrees})
                          .Apply2d(record.position);
    record.direction += (heading.degrees - record.emitterAngle) * DEG_TO_RAD;
}

// A flat emitter's children lie in the plane that their source was left in.
void TakeSourcePlane(CDimension& dimension, int particle, int source)
{
    ParticlePool& pool = dimension.pool;
    const ParticlePool& sources = dimension.GetParentType()->pool;
    if (sources.orientations)
        pool.orientations[particle] = sources.orientations[source];
    if (sources.birthPositions) {
        pool.birthPositions.Create(pool.GetCapacity());
        pool.birthPositions[particle] = sources.birthPositions[source];
    }
}

void PlaceNewborn(CDimension& dimension, int particle, const BirthSite& site)
{
    const RecordRef record = dimension.pool.Record(particle);
    if (site.heading)
        TurnWithSource(dimension, particle, *site.heading);
    else
        record.position = TurnWithEmitter(dimension, record.position);

    VECTOR3 offset = dimension.GetType().offset;
    if (!dimension.traits.motion3d)
        offset.z = 0;
    record.position += site.origin + TurnWithEmitter(dimension, offset);
    if (site.carried)
        record.parent = site.source;
    if (dimension.traits.flat && site.source != kNoParticle)
        TakeSourcePlane(dimension, particle, site.source);
}

ModelAttitude DrawAttitude(const CDimension& dimension)
{
    const EmissionSource& source = dimension.GetType().GetEmissionSource();
    const float azimuth = ToMotionAngle(GetEmissionValues(dimension).angle.DrawUnlessEqual());
    const float tilt = ValueRange{source.inclinationFactorFrom, source.inclinationFactorTo}.DrawUnlessEqual() * HALF_PI;

    ModelAttitude attitude;
    attitude.direction = {std::sin(tilt) * std::sin(azimuth), std::cos(tilt), -std::sin(tilt) * std::cos(azimuth)};
    attitude.spin = ValueRange{source.modelTurnFrom, source.modelTurnTo}.DrawUnlessEqual();
    return attitude;
}

float DrawAngle(const CDimension& dimension)
{
    const CParticlesLib& type = dimension.GetType();
    if (!type.runState.randomAlignment)
        return GetEmissionValues(dimension).angle.DrawUnlessEqual();
    return static_cast<float>(
        (type.alignFrom < type.alignTo ? RandomInt(type.alignFrom, type.alignTo) : type.alignFrom) % 360);
}

void OrientNewborn(CDimension& dimension, int particle, const BirthSite& site)
{
    ParticlePool& pool = dimension.pool;
    const RecordRef record = pool.Record(particle);
    const PARTICLES_RUN_STATE& state = dimension.GetType().runState;
    if (dimension.traits.models)
        pool.attitudes[particle] = DrawAttitude(dimension);
    else if (!state.alignAtBirth)
        record.angle = DrawAngle(dimension) +
                       (site.heading && !dimension.traits.motion3d ? site.heading->degrees : record.emitterAngle);

    VECTOR3 motion = GetMotionDirection(dimension, particle);
    if (motion == VECTOR3{})
        motion = GetBirthDirection(dimension, particle);
    pool.Direction(particle) = motion;
    if (state.alignAtBirth || state.keepAligned)
        OrientAlongMotion(dimension, particle, motion);
    if (site.angle)
        record.angle = *site.angle;
}

bool IsAdmitted(CDimension& dimension, int particle)
{
    BirthZone& zone = dimension.GetContext().birthZone;
    if (auto* never = std::get_if<CBirthNever>(&zone)) {
        never->lastPosition = dimension.pool.Record(particle).position;
        return false;
    }
    if (dimension.traits.clipped && !dimension.IsInsideBackground(particle))
        return false;
    if (std::holds_alternative<CBirthAlways>(zone))
        return true;
    const VECTOR3 position = GetQuadCentre(dimension, particle);
    return std::visit([&position](const auto& kind) { return kind.Accepts(position); }, zone);
}

void EmitOneTimeChildren(CDimension& dimension, int particle)
{
    for (const PARTICLES_CHILD_FOR_CREATION& child : dimension.GetCurves().children) {
        CDimension* target = dimension.GetOwner().Find(child.typeIndex);
        const float number = ValueRange{child.countFrom, child.countTo}.DrawUnlessEqual();
        if (!(number > 0) || !target || target->GetParentType() != &dimension)
            continue;

        int count = std::min(TruncateToInt(number), CDimensionSystem::kMostParticles);
        if (const float fraction = number - std::trunc(number); fraction != 0 && RandomFloat(0, 1) < fraction)
            ++count;
        Emit(*target, {.count = count, .source = particle});
    }
}

void Accept(CDimension& dimension, int particle)
{
    if (dimension.reports.creation)
        dimension.AddEvent(dimension.MakeEvent(ParticleEventKind::Creation, particle));
    if (dimension.actions.HasContacts())
        PrepareForContacts(dimension, particle);
    EmitOneTimeChildren(dimension, particle);
    dimension.pool.AddPreviousState(particle);
}

/// Shows a newborn as it was born. Kept apart, so that the newborns that are held or stuck, which are many in some
/// effects, do not pay for the registers that it saves.
[[gnu::noinline]] void StoreBirthView(CDimension& dimension, int particle, bool interpolation)
{
    const RecordRef record = dimension.pool.Record(particle);
    record.colour = ParticleViewer(dimension).ComputeColour(particle);
    if (const PARTICLE_VIEW view = record.View(); ParticleViewer::IsVisible(view)) {
        dimension.pool.storedViews.Store(record.storedView, view);
        record.storedView.keepOnce = interpolation;
    }
}

// Keeps the source from trembling: a newborn either waits for the next portion, or is shown as it was born.
void FinishNewParticle(CDimension& dimension, int particle)
{
    const RecordRef record = dimension.pool.Record(particle);
    const CParticleSystemLib& definition = *dimension.GetEmitter().GetDefinition();
    if (record.stuck)
        return;
    if (definition.holdPortion) {
        record.storedView.held = true;
        return;
    }
    StoreBirthView(dimension, particle, definition.interpolation);
}

int GetRoomInType(const CDimension& dimension)
{
    const CParticlesLib& type = dimension.GetType();
    const int limit = type.singleParticle     ? 1
                      : type.maxParticles > 0 ? type.maxParticles
                                              : CDimensionSystem::kMostParticles;
    return limit - dimension.livingCount;
}

/// Answers the inherited angle, which must outlast the set-up.
std::optional<float> Inherit(CDimension& target, int heir, const CDimension& source, int particle,
                             std::span<const InheritedProperty> inherited)
{
    std::optional<float> angle;
    for (const auto [property, factor] : inherited) {
        if (property == ParticleProperty::Angle)
            angle = GetParticleProperty(source, particle, property) + factor;
        else
            PassOnProperty(target, heir, source, particle, property, factor);
        if (property == ParticleProperty::Size)
            target.pool.Record(heir).heightFactor = source.pool.Record(particle).heightFactor;
    }
    return angle;
}

void DrawActionDirection(CDimension& dimension, int particle)
{
    const RecordRef record = dimension.pool.Record(particle);
    record.direction = ToMotionAngle(GetEmissionValues(dimension).direction.Draw());
    if (dimension.traits.motion3d) {
        const CParticleSystemLib& definition = *dimension.GetEmitter().GetDefinition();
        record.verticalDirection =
            RandomFloat(HALF_PI * definition.heightFactorFrom, HALF_PI * definition.heightFactorTo);
    }
}

VECTOR3 ToTargetSpace(const CDimension& target, const CDimension& source, bool inScene, const VECTOR3& position)
{
    if (inScene)
        return target.GetTransform().ToLocal(position);
    if (&target.GetEmitter() == &source.GetEmitter())
        return position;
    return target.GetTransform().ToLocal(source.GetTransform().ToScene(position));
}

}  // namespace

SourceHeading SourceHeading::Of(CDimension& source, int particle)
{
    VECTOR3 motion = GetMotionDirection(source, particle);
    if (motion == VECTOR3{})
        motion = source.pool.Direction(particle);

    SourceHeading heading;
    heading.degrees = static_cast<float>(
        VectorAngle(motion.x * 100, (source.traits.scene3d ? motion.y : -motion.y) * 100) * RAD_TO_DEG);
    // Applied to row vectors, the matrix turns the other way.
    if (source.traits.scene3d && motion != VECTOR3{})
        heading.rotation = FromToRotationMatrix3(motion.Normalized(), {0, 1, 0});
    return heading;
}

int NewParticle(CDimension& dimension)
{
    ParticlePool& pool = dimension.pool;
    const CCompi& compiled = dimension.GetCompiled();
    const float zoom = dimension.GetEmitter().GetCompiledSet()->zoom;
    const int particle = dimension.AllocateParticle();

    DrawLife(pool.Record(particle), compiled);
    DrawSize(dimension, particle, zoom);
    DrawSpeeds(dimension, particle, zoom);
    DrawLook(pool.Look(particle), compiled);
    DrawWobble(pool.Details(particle).wobble, compiled);
    std::ranges::transform(compiled.variables, pool.VariablesOf(particle).begin(),
                           [](const CompiledVariable& variable) { return variable.range.DrawUnlessEqual(); });

    pool.Direction(particle) = dimension.traits.motion3d ? VECTOR3{0, 1, 0} : VECTOR3{1, 0, 0};
    TakeEmitterTurn(dimension, particle);
    pool.identities[particle] = {.serial = dimension.GetOwner().TakeSerial()};
    if (dimension.mixCounter)
        pool.serials[particle] = dimension.mixCounter->TakeSerial();
    return particle;
}

bool InitParticle(CDimension& dimension, int particle, const BirthSite& site)
{
    PlaceNewborn(dimension, particle, site);
    if (site.tail)
        site.tail->Place(dimension, particle);
    OrientNewborn(dimension, particle, site);
    if (!IsAdmitted(dimension, particle)) {
        dimension.FreeParticle(particle);
        return false;
    }
    Accept(dimension, particle);
    return true;
}

void LaunchParticle(CDimension& dimension, int particle, std::uint32_t age, float seconds)
{
    if (age == 0)
        dimension.pool.AddNewborn(particle);
    else if (!UpdateParticle(dimension, particle, {age, seconds}, true))
        return;
    FinishNewParticle(dimension, particle);
}

int EmitFromParticle(CDimension& target, CDimension& source, int particle, const ActionBirth& birth)
{
    if (!target.GetType().enabled || target.GetOwner().livingCount >= CDimensionSystem::kMostParticles ||
        (birth.limited && GetRoomInType(target) < (birth.replacesSource && &target == &source ? 0 : 1)))
        return kNoParticle;

    const ScopedValue<BirthZone> anywhere(target.GetContext().birthZone, CBirthAlways{});
    const int heir = NewParticle(target);
    BirthSite site{.origin = ToTargetSpace(target, source, source.pool.Record(particle).stuck, birth.position)};
    site.angle = Inherit(target, heir, source, particle, birth.inherited);
    if (birth.direction)
        AimParticle(target, heir, *birth.direction);
    else
        DrawActionDirection(target, heir);

    if (!InitParticle(target, heir, site))
        return kNoParticle;
    if (birth.sourceDirection != VECTOR3{})
        target.pool.Direction(heir) = birth.sourceDirection;
    target.pool.AddNewborn(heir);
    // Shown from its first step, it waits for the portion as any newborn does.
    if (const RecordRef record = target.pool.Record(heir);
        !record.stuck && target.GetEmitter().GetDefinition()->holdPortion)
        record.storedView.held = true;
    return heir;
}

int GetRoomForParticles(const CDimension& dimension)
{
    if (!dimension.GetType().enabled)
        return 0;
    const CDimensionSystem& all = dimension.GetOwner();
    return std::min(all.particleLimit - all.livingCount, GetRoomInType(dimension));
}

}  // namespace Zuverida
