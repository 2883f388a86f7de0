#include "engine/runtime/simulation/particle_properties.h"

#include "engine/graphics/shaders/particle_inputs.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/state/compiled_set.h"
#include "engine/runtime/state/dimension.h"

namespace Zuverida {
namespace {

/// Where a particle keeps a property. `Pool` may be const.
template <class Pool>
auto& StoredValue(Pool& pool, int particle, ParticleProperty property)
{
    switch (property) {
    case ParticleProperty::Angle:
        return pool.Record(particle).angle;
    case ParticleProperty::Size:
        return pool.Record(particle).size;
    case ParticleProperty::Velocity:
        return pool.Record(particle).velocity;
    case ParticleProperty::Weight:
        return pool.Details(particle).weight;
    case ParticleProperty::Spin:
        return pool.Details(particle).spin;
    case ParticleProperty::AngularVelocity:
        return pool.Details(particle).orbitRate;
    case ParticleProperty::MotionRand:
        return pool.Details(particle).wobble.amplitude;
    case ParticleProperty::Visibility:
        break;
    }
    return pool.Look(particle).visibility;
}

/// What the curve over life multiplies the stored value by at present.
float GetCurveFactor(const CDimension& dimension, int particle, ParticleProperty property)
{
    const LifeTables& tables = dimension.GetCurves().tables;
    const int sample = dimension.traits.SampleAt(dimension.pool.Record(particle).GetLifePercent());
    switch (property) {
    case ParticleProperty::Velocity:
        return tables.velocity.GetFactor(sample);
    case ParticleProperty::Weight:
        return tables.weight.GetFactor(sample);
    case ParticleProperty::Spin:
        return tables.spin.GetFactor(sample);
    case ParticleProperty::AngularVelocity:
        return tables.angularVelocity.GetFactor(sample);
    case ParticleProperty::MotionRand:
        return tables.motionRand.GetFactor(sample);
    case ParticleProperty::Visibility:
        return tables.visibility.GetCyclicValue(sample);
    default:
        return 1;
    }
}

float GetUserValue(const CDimension& dimension, int particle, int variable)
{
    const std::span<const float> drawn = dimension.pool.VariablesOf(particle);
    const std::vector<CompiledVariable>& variables = dimension.GetCompiled().variables;
    if (variable < 0 || variable >= std::min(std::ssize(drawn), std::ssize(variables)))
        return 0;
    const int sample = dimension.traits.SampleAt(dimension.pool.Record(particle).GetLifePercent());
    return drawn[variable] * variables[variable].overLife.GetFactor(sample);
}

}  // namespace

float GetParticleProperty(const CDimension& dimension, int particle, ParticleProperty property)
{
    return StoredValue(dimension.pool, particle, property) * GetCurveFactor(dimension, particle, property);
}

void SetParticleProperty(CDimension& dimension, int particle, ParticleProperty property, float value)
{
    const float factor = GetCurveFactor(dimension, particle, property);
    if (factor == 0)
        return;
    value /= factor;
    StoredValue(dimension.pool, particle, property) = value;

    const DetailsRef details = dimension.pool.Details(particle);
    if (property == ParticleProperty::Size)
        details.baseSize = value;
    else if (property == ParticleProperty::MotionRand)
        details.wobble = {.target = value, .amplitude = value};
}

void PassOnProperty(CDimension& target, int heir, const CDimension& source, int particle, ParticleProperty property,
                    float factor)
{
    if (property != ParticleProperty::MotionRand) {
        SetParticleProperty(target, heir, property, GetParticleProperty(source, particle, property) * factor);
        return;
    }
    const float targetFactor = GetCurveFactor(target, heir, property);
    if (targetFactor == 0)
        return;
    const float scale = GetCurveFactor(source, particle, property) * factor;
    const WobbleState wobble = source.pool.Details(particle).wobble.Load();
    target.pool.Details(heir).wobble = {.target = wobble.target * scale / targetFactor,
                                        .amplitude = wobble.amplitude * scale / targetFactor};
}

float GetParticleInput(const CDimension& dimension, int particle, ParticleInput input, int variable)
{
    const RecordRef record = dimension.pool.Record(particle);
    const DetailsRef details = dimension.pool.Details(particle);
    switch (input) {
    case ParticleInput::Random:
        return RandomFloat(0, 1);
    case ParticleInput::Life:
        return static_cast<float>(record.totalLife - record.remainingLife) / static_cast<float>(record.totalLife);
    case ParticleInput::Width:
        return record.size;
    case ParticleInput::Height:
        return record.size * record.heightFactor;
    case ParticleInput::Orientation:
        return record.angle;
    case ParticleInput::Velocity:
        return record.velocity;
    case ParticleInput::AngularVelocity:
        return details.orbitAngle;
    case ParticleInput::Direction:
        return record.direction;
    case ParticleInput::FullDirection:
        return record.verticalDirection;
    case ParticleInput::Weight:
        return details.weight;
    case ParticleInput::Spin:
        return details.spin;
    case ParticleInput::X:
        return record.position.x;
    case ParticleInput::Y:  // Shaders are written for y and z in each other's place.
        return record.position.z;
    case ParticleInput::Z:
        return record.position.y;
    case ParticleInput::Distance:
        return record.position.Length();
    case ParticleInput::User:
        return GetUserValue(dimension, particle, variable);
    default:
        return 0;
    }
}

}  // namespace Zuverida
