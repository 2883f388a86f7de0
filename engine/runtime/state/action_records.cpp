#include "engine/runtime/state/action_records.h"

#include "engine/base/archive.h"
#include "engine/runtime/state/magnet_state.h"

namespace Zuverida {

void ACTION_EMITTER::SetFactors(const DORUV_ACTION& action)
{
    factors.clear();
    for (std::size_t property = 0; property < kHeritableCount; ++property) {
        if (const float factor = action.inheritedFactors[property]; factor >= 0)
            factors.push_back({static_cast<ParticleProperty>(property), factor});
    }
}

void ACTION_EMITTER::Serialize(Archive& archive)
{
    archive.TransferAs<std::int32_t>(direction);
    archive.TransferList(factors, [&archive](InheritedProperty& entry) {
        archive.TransferEnum(entry.property, ParticleProperty::Last);
        archive.Transfer(entry.factor);
    });
    archive.Transfer(emitterIndex, typeIndex, limited);
}

void ACTION_SIMPLE::Serialize(Archive& archive)
{
    archive.Transfer(report, remove, stick);
}

void WIND_ATTACHED::Serialize(Archive& archive)
{
    archive.Transfer(physicsIndex, factor);
}

void PHYSIC_ATTACHED::Serialize(Archive& archive)
{
    WIND_ATTACHED::Serialize(archive);
    ACTION_SIMPLE::Serialize(archive);
    archive.Transfer(creation);
}

void MAGNET_ATTACHED::Serialize(Archive& archive)
{
    PHYSIC_ATTACHED::Serialize(archive);
    archive.Transfer(typeIndex, properties, transfer);
}

void MagnetState::Serialize(Archive& archive)
{
    // The record has room for the turn that the point was taken at, and ours have none.
    QUATERNION turn;
    archive.Transfer(point.x, point.y, point.z, turn.x, turn.y, turn.z, turn.w);
    archive.TransferAs<std::uint8_t>(phase);
    archive.Require(phase <= MagnetPhase::Last, "unknown magnet phase");
}

}  // namespace Zuverida
