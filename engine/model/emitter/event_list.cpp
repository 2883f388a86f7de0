#include "engine/model/emitter/event_list.h"

#include "engine/base/archive.h"

#include <algorithm>
#include <utility>

namespace Zuverida {

namespace {

constexpr int kEventVersion = 2;

/// Entries beyond the ones we know are skipped.
void SerializeInheritance(Archive& archive, std::array<ACTION_DATA::Inheritance, kHeritableCount>& entries)
{
    const std::size_t count = archive.TransferCount(entries.size());
    for (std::size_t index = 0; index < count; ++index) {
        if (index < entries.size())
            archive.Transfer(entries[index]);
        else
            archive.Read<ACTION_DATA::Inheritance>();
    }
}

}  // namespace

void MAGNET_PROPERTIES::Serialize(Archive& archive)
{
    archive.TransferClamped(point, MagnetPoint::Last);
    archive.Transfer(distance, strength1, strength2);
}

void ACTION_DATA::Inheritance::Serialize(Archive& archive)
{
    archive.Transfer(on, factor);
}

std::span<const ActionKind> ACTION_DATA::GetAllowedActions(EventKind kind)
{
    using enum ActionKind;
    static constexpr std::array kAll{Event, Destruction, Detaching, Factor, Particle, MagnetParticle};
    static constexpr std::array kReportOnly{Event};
    static constexpr std::array kAtDestruction{Event, Particle};
    static constexpr std::array kInWind{Factor};

    switch (kind) {
    case EventKind::Destruction:
        return kAtDestruction;
    case EventKind::Collision:
        return std::span(kAll).first<kAll.size() - 1>();
    case EventKind::Magnet:
        return kAll;
    case EventKind::Wind:
        return kInWind;
    default:
        return kReportOnly;
    }
}

void ACTION_DATA::SetEventKind(EventKind kind)
{
    if (kind == eventKind)
        return;
    eventKind = kind;
    const auto allowed = GetAllowedActions(kind);
    if (std::ranges::find(allowed, actionKind) == allowed.end())
        actionKind = allowed.front();
}

float ACTION_DATA::GetFactor() const
{
    if (!IsFactorEvent() || !HasPhysicsTarget())
        return 0;
    return eventKind == EventKind::Wind ? windFactor : collisionFactor;
}

void ACTION_DATA::SetFactor(float factor)
{
    if (IsFactorEvent() && HasPhysicsTarget())
        (eventKind == EventKind::Wind ? windFactor : collisionFactor) = factor;
}

const CTreePath* ACTION_DATA::GetPhysicsPath() const
{
    switch (eventKind) {
    case EventKind::Collision:
        return &obstaclePath;
    case EventKind::Magnet:
        return &magnetPath;
    case EventKind::Wind:
        return &windPath;
    default:
        return nullptr;
    }
}

CTreePath* ACTION_DATA::GetPhysicsPath()
{
    return const_cast<CTreePath*>(std::as_const(*this).GetPhysicsPath());
}

void ACTION_DATA::SetPhysicsTarget(int identifier)
{
    if (!HasPhysicsTarget())
        return;
    for (CTreePath* path : {&obstaclePath, &windPath, &magnetPath})
        path->SetIdentifier(path == GetPhysicsPath() ? identifier : 0);
}

DORUV_ACTION ACTION_DATA::ToActionRecord() const
{
    DORUV_ACTION record;
    record.event = eventKind;
    record.action = actionKind;
    record.factor = GetFactor();
    if (HasPhysicsRecord())
        record.magnet = magnetProperties;
    if (CreatesParticles()) {
        record.createdCount = createdCount;
        std::ranges::transform(inherit, record.inheritedFactors.begin(), [](const Inheritance& entry) {
            return entry.on ? entry.factor : DORUV_ACTION::kNotInherited;
        });
    }
    return record;
}

void ACTION_DATA::Serialize(Archive& archive)
{
    if (archive.IsLoading())
        *this = {};

    const int version = archive.Version(kEventVersion);
    archive.Transfer(enabled);
    archive.TransferEnum(eventKind, EventKind::Last);
    archive.Transfer(obstaclePath, windPath, magnetPath);
    archive.TransferEnum(actionKind, ActionKind::Last);
    archive.Transfer(collisionFactor, windFactor, magnetProperties, createdPath, createdCount);
    if (version > 0)
        SerializeInheritance(archive, inherit);
    if (version > 1)
        archive.Transfer(restrictCount);
}

void CEventList::RemoveAt(int index)
{
    if (index >= 0 && index < GetCount())
        items.erase(items.begin() + index);
}

void CEventList::SwapEntries(int first, int second)
{
    if (std::min(first, second) >= 0 && std::max(first, second) < GetCount())
        std::swap(items[first], items[second]);
}

void CEventList::Serialize(Archive& archive)
{
    archive.Version(0);
    archive.Transfer(current);
    archive.TransferList(items);
}

}  // namespace Zuverida
