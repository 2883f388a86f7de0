// What a running emitter is bound to, and the structure that follows from it.

#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/graphics.h"
#include "engine/runtime/lod/lod_switch.h"
#include "engine/runtime/state/compiled_set.h"
#include "engine/runtime/state/context.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter.h"
#include "engine/runtime/state/emitter_timing.h"
#include "engine/tracks/track_kinds.h"

#include <algorithm>

namespace Zuverida {
namespace {

bool IsMixed(SortingMode mode)
{
    return mode == SortingMode::Mixed || mode == SortingMode::MixedInverse;
}

bool HasTypesToMix(const CDoruvEmitter* part)
{
    const CDimensionSystem* types = part->GetDimensionSystem();
    for (int level = 0; types && level < types->GetLevelCount(); ++level) {
        if (types->GetLevelTypeCount(level) > 1)
            return true;
    }
    return false;
}

}  // namespace

struct CDoruvEmitter::OwnTrack {
    explicit OwnTrack(const CTrack& source)
    {
        track.CopyFrom(source);
        timeline.AddTrack(track);
    }

    CTimeline timeline;
    CTrackEmpty track{timeline};
};

CDoruvEmitter::CDoruvEmitter(std::shared_ptr<RuntimeEnvironment> environment) : environment(std::move(environment)) {}

CDoruvEmitter::~CDoruvEmitter() = default;

void CDoruvEmitter::Clear()
{
    sorter.reset();
    GetTopEmitter().sorter.reset();
    parts.clear();
    children.clear();
    context.reset();
    dimensions.reset();
    compiledSet = nullptr;
    ownCompiledSet.reset();
    lods.reset();
    ownTrack.reset();
    definition.reset();
    folder = nullptr;
    graphics = nullptr;
    bindingKind = BindingKind::Folder;

    placement = {.opacity = placement.opacity};
    clock = {.interrupted = clock.interrupted};
    random.fixedSeed = true;
    tint.baseColour = tint.birthTint = 0;
    birthZone = {};
    path = {};
    origin.cameraHandle = 0;
    sortingMode = SortingMode::None;
    startTime = 0;
    startAtInterval1 = false;
    active = true;
    lodFade = 1;
    aimedAt = false;
    stored3d = always3d = false;
}

void CDoruvEmitter::LoadDefinition(std::shared_ptr<CParticleSystemLib> source)
{
    Clear();
    if (!source)
        return;
    BindDefinition(std::move(source));
    GetHost().OnBound(*this);
}

void CDoruvEmitter::BindDefinition(std::shared_ptr<CParticleSystemLib> source, bool shared)
{
    bindingKind = BindingKind::Definition;
    definition = std::move(source);
    parts = {this};
    stored3d = definition->Is3d(true);

    const bool storedModes = GetHost().PlaysStoredModes();
    loopMode = storedModes ? definition->loopMode : LoopMode::None;
    random.SetRandomMode(storedModes && definition->randomness);
    tint.mode = ColourMode::None;
    tint.baseColour = definition->colour;
    if (!shared)
        definition->particlesFollow = definition->particlesTurn = definition->particleMode;
    drawByLayers = definition->drawByDips;

    ownCompiledSet = std::make_unique<CCompiSystem>(definition);
    compiledSet = ownCompiledSet.get();
    dimensions = std::make_unique<CDimensionSystem>(*this, *compiledSet);
    dimensions->Refresh();
    SetSortingMode(GetStoredSortingMode());
    TakePlacementSnapshot();
}

void CDoruvEmitter::LoadFolder(CFolder* source)
{
    Clear();
    if (!source)
        return;
    folder = source;
    startAtInterval1 = folder->simultaneous;
    drawByLayers = folder->drawByDips;
    for (CParticleSystemLib* member : folder->Emitters())
        AddChildEmitter(std::static_pointer_cast<CParticleSystemLib>(member->shared_from_this()));
    StoreGroup3d();
    SetLods(*this, folder->lods);
    for (CDoruvEmitter* part : parts)
        GetHost().OnBound(*part);
}

void CDoruvEmitter::LoadCopy(CGraphics& item, std::shared_ptr<CParticleSystemLib> privateDefinition)
{
    Clear();
    CParticleSystemLib& own = *privateDefinition;
    const bool is3d = item.IsModel() || item.flag3d;
    CParticlesLib& type = *own.InsertParticlesType();
    type.curveSampleCount = 1;
    type.modelSpeedFrom = type.modelSpeedTo = item.frameRate;
    own.shapes.GetCurrent().Set3d(is3d);
    item.ConfigureParticles(own);
    own.drawByDips = item.drawByDips;
    own.playLength = item.playLength;
    own.timelineRate = item.timelineRate;
    own.SetId(item.GetId());
    own.SetTrack(is3d, item.ShareTrack(is3d));
    if (item.IsModel())
        own.sortingMode = SortingMode::CameraNear;

    BindDefinition(std::move(privateDefinition));
    bindingKind = static_cast<BindingKind>(item.GetGraphicsKind());
    graphics = &item;
    startTime = item.startTime;
    tint = {.mode = ColourMode::Tint, .tint = static_cast<std::uint32_t>(item.tintColour)};
    FillTimeRecord(*this, own.timeline, own);
}

void CDoruvEmitter::Duplicate(const CDoruvEmitter& source)
{
    CopyRunSettings(source);
    for (const auto& member : source.children)
        AddChildEmitter(nullptr).CopyRunSettings(*member);
    for (CDoruvEmitter* part : parts) {
        part->RestartEmitter();
        part->ResetState();
    }
    if (source.lods)
        lods = std::make_unique<LodSwitch>(*this, source.lods->GetTable());
}

void CDoruvEmitter::CopyRunSettings(const CDoruvEmitter& source)
{
    Clear();
    if (source.definition) {
        BindDefinition(source.definition, true);
        ownCompiledSet->CopyAdjustments(*source.ownCompiledSet);
    }
    // A copy is what its original was bound as, whatever the shared definition has become since.
    stored3d = source.stored3d;
    always3d = source.always3d;
    if (const CTrack* track = source.GetTrack()) {
        ownTrack = std::make_unique<OwnTrack>(*track);
        static_cast<TimelineSettings&>(ownTrack->timeline) = *source.GetTimeline();
    }
    SetSortingMode(source.sortingMode);

    bindingKind = source.bindingKind;
    graphics = source.graphics;
    placement = source.placement;
    loopMode = source.loopMode;
    random = source.random;
    random.SetRandomMode(!random.fixedSeed);
    tint = source.tint;
    bounds = {.period = source.bounds.period};
    birthZone = source.birthZone;
    const int ownSlot = origin.handleSlot;
    origin = source.origin;
    origin.handleSlot = ownSlot;
    startTime = source.startTime;
    startAtInterval1 = source.startAtInterval1;
    followsGroupPlacement = source.followsGroupPlacement;
    drawByLayers = source.drawByLayers;
}

CDoruvEmitter& CDoruvEmitter::AddChildEmitter(std::shared_ptr<CParticleSystemLib> source)
{
    CDoruvEmitter& child = AppendChild(std::make_unique<CDoruvEmitter>(environment));
    if (source)
        child.BindDefinition(std::move(source));
    return child;
}

CDoruvEmitter& CDoruvEmitter::AppendChild(std::unique_ptr<CDoruvEmitter> child)
{
    child->parent = this;
    parts.push_back(child.get());
    return *children.emplace_back(std::move(child));
}

void CDoruvEmitter::TakeOwnTrack(CItem2& item)
{
    ownTrack = std::make_unique<OwnTrack>(item.GetTrack(Is3d()));
    FillTimeRecord(*this, ownTrack->timeline, item);
    folder = nullptr;
    graphics = nullptr;
}

CDoruvEmitter& CDoruvEmitter::GetEmitter(int index)
{
    return index >= 0 && index < GetEmitterCount() ? *parts[index] : *this;
}

void CDoruvEmitter::StoreGroup3d()
{
    stored3d = std::ranges::any_of(parts, &CDoruvEmitter::IsStored3d);
}

bool CDoruvEmitter::Is3d() const
{
    if (always3d)
        return true;
    if (environment->revision.fixes3dAtBinding)
        return stored3d;
    return definition ? definition->Is3d(true) : std::ranges::any_of(parts, &CDoruvEmitter::Is3d);
}

CParticleSystemLib* CDoruvEmitter::GetParticleSystem() const
{
    return children.empty() ? definition.get() : children.front()->GetParticleSystem();
}

CParticleSystemLib* CDoruvEmitter::GetShownParticleSystem() const
{
    if (!children.empty()) {
        for (const CDoruvEmitter* part : parts) {
            if (part->OwnsDefinition() && part->active)
                return part->definition.get();
        }
    }
    return GetParticleSystem();
}

CDimensionSystem* CDoruvEmitter::GetDimensionSystem() const
{
    return children.empty() ? dimensions.get() : children.front()->GetDimensionSystem();
}

bool& CDoruvEmitter::ParticlesAttached() const
{
    return definition->particlesFollow;
}

bool& CDoruvEmitter::DirectionAttached() const
{
    return definition->particlesTurn;
}

int CDoruvEmitter::GetParticlesTypeCount() const
{
    return dimensions ? dimensions->GetCount() : 0;
}

CItem2* CDoruvEmitter::GetItem() const
{
    return definition ? static_cast<CItem2*>(definition.get()) : folder;
}

CTrack* CDoruvEmitter::GetTrack() const
{
    if (ownTrack)
        return &ownTrack->track;
    CItem2* item = GetItem();
    return item ? &item->GetTrack(Is3d()) : nullptr;
}

CTimeline* CDoruvEmitter::GetTimeline() const
{
    if (ownTrack)
        return &ownTrack->timeline;
    CItem2* item = GetItem();
    return item ? &item->timeline : nullptr;
}

void CDoruvEmitter::UseCompiledSet(CCompiSystem& set)
{
    if (!dimensions || set.GetTypeCount() != dimensions->GetCount())
        return;
    compiledSet = &set;
    for (const auto& dimension : dimensions->Types())
        dimension->TakeCompiledTables(set.GetTypeEntry(dimension->GetIndex()));
    dimensions->Refresh();
}

void CDoruvEmitter::UseOwnCompiledSet()
{
    if (ownCompiledSet)
        UseCompiledSet(*ownCompiledSet);
}

Context& CDoruvEmitter::GetContext()
{
    std::unique_ptr<Context>& shared = GetTopEmitter().context;
    if (!shared)
        shared = std::make_unique<Context>();
    return *shared;
}

void CDoruvEmitter::SetSortingMode(SortingMode mode)
{
    sortingMode = mode;
    if (dimensions)
        dimensions->RebuildSortOrder(IsMixed(mode));
    for (const auto& child : children)
        child->SetSortingMode(mode);
}

SortingMode CDoruvEmitter::GetStoredSortingMode() const
{
    const CItem2* item = GetItem();
    const SortingMode stored = item ? item->sortingMode : SortingMode::None;
    bool usable = true;
    if (IsMixed(stored))
        usable = !Is3d() && std::ranges::any_of(parts, HasTypesToMix);
    else if (stored == SortingMode::CameraNear)
        usable = Is3d();
    return usable ? stored : SortingMode::None;
}

}  // namespace Zuverida
