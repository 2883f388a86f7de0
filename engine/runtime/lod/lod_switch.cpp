#include "engine/runtime/lod/lod_switch.h"

#include "engine/base/archive.h"
#include "engine/runtime/state/compiled_set.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter.h"

#include <algorithm>

namespace Zuverida {
namespace {

/// A hidden part has no particles, and starts a new run when it is shown again.
void Hide(CDoruvEmitter& part)
{
    part.lodFade = 1;
    if (!std::exchange(part.active, false))
        return;
    const bool interrupted = part.clock.interrupted;
    part.ResetToStart();
    part.SetInterrupt(interrupted);
}

}  // namespace

void SetLods(CDoruvEmitter& group, const CLODs& lods)
{
    ReleaseLods(group);
    if (LOD_TABLE table = LOD_TABLE::Build(group, lods); table.levels.size() > 1)
        group.lods = std::make_unique<LodSwitch>(group, std::make_shared<const LOD_TABLE>(std::move(table)));
}

void ReleaseLods(CDoruvEmitter& group)
{
    for (CDoruvEmitter* part : group.Parts()) {
        part->active = true;
        part->lodFade = 1;
        if (group.lods)
            part->UseOwnCompiledSet();
    }
    group.lods.reset();
}

LodSwitch::LodSwitch(CDoruvEmitter& group, std::shared_ptr<const LOD_TABLE> table)
    : group(group), table(std::move(table))
{
    for (int child = this->table->levels[0].variants[0].childCount; child < group.GetEmitterCount(); ++child)
        Hide(group.GetEmitter(child));
}

LodSwitch::~LodSwitch() = default;

void LodSwitch::Reset()
{
    for (CDoruvEmitter* part : group.Parts())
        part->UseOwnCompiledSet();
    current = {};
    target = {};
    fadeTimeLeft = 0;
}

void LodSwitch::Update(double milliseconds, bool restarting, PartStep step)
{
    if (restarting)
        Reset();
    if (target)
        return AdvanceFade(milliseconds);
    const int level = table->ChooseLevel(MeasureDistance(), group.GetHost().GetForcedLodLevel());
    if (level != current.level)
        StartSwitch(level, restarting, step);
}

float LodSwitch::MeasureDistance() const
{
    if (const std::optional<float> distance = group.GetHost().GetLodDistance())
        return *distance;
    UpdateViewBasis(group);
    return (group.GetTopEmitter().viewBasis.eye - group.placement.position).Length();
}

void LodSwitch::StartSwitch(int level, bool restarting, PartStep step)
{
    target = Choose(level, table->ChooseVariant(level));
    fadeTimeLeft = current ? GetFadeLength() : 0;
    UseSets();
    for (int child = 0; child < group.GetEmitterCount(); ++child) {
        if (CDoruvEmitter& part = group.GetEmitter(child);
            VariantOf(target).Shows(child) && !part.active && !restarting)
            CatchUp(part, step);
    }
    AdvanceFade(0);
}

// Starts a part that was hidden at the time that the effect has reached.
void LodSwitch::CatchUp(CDoruvEmitter& part, PartStep step) const
{
    if (part.clock.restartPending)
        step(part, 0);
    if (const double shown = group.clock.time - group.clock.frameTime; shown > 0)
        part.SetTimeAndPosition(part.clock.frameTime + shown);
}

void LodSwitch::AdvanceFade(double milliseconds)
{
    fadeTimeLeft -= milliseconds * 0.001;
    if (!(fadeTimeLeft > 0)) {
        const Choice faded = std::exchange(current, std::exchange(target, {}));
        fadeTimeLeft = 0;
        UseSets();
    }
    ShowParts();
}

// Where both variants show a part, it runs on the set of the one that is coming.
void LodSwitch::UseSets() const
{
    for (int child = 0; child < group.GetEmitterCount(); ++child) {
        CCompiSystem* set = SetOf(target && VariantOf(target).Shows(child) ? target : current, child);
        if (CDoruvEmitter& part = group.GetEmitter(child); set && set != part.GetCompiledSet())
            part.UseCompiledSet(*set);
    }
}

void LodSwitch::ShowParts() const
{
    const float left = GetShareLeft();
    for (int child = 0; child < group.GetEmitterCount(); ++child) {
        CDoruvEmitter& part = group.GetEmitter(child);
        const bool shown = VariantOf(current).Shows(child);
        const bool coming = target && VariantOf(target).Shows(child);
        if (shown || coming) {
            part.active = true;
            part.lodFade = shown == coming ? 1 : shown ? left : 1 - left;
        } else {
            Hide(part);
        }
    }
}

void LodSwitch::BlendRanges(CDoruvEmitter& part) const
{
    // Right after a reset there is a target to start but no level yet to blend from.
    if (!target || !current)
        return;
    const auto child = static_cast<int>(std::ranges::find(group.Parts(), &part) - group.Parts().begin());
    if (VariantOf(current).Shows(child) && VariantOf(target).Shows(child))
        part.GetCompiledSet()->BlendTowards(*SetOf(current, child), part.clock.lifePercent, GetShareLeft());
}

void LodSwitch::Serialize(Archive& archive)
{
    if (archive.IsLoading())
        Reset();
    TransferChoice(archive, current);
    TransferChoice(archive, target);
    archive.Transfer(fadeTimeLeft);
    archive.Require(!target || (current && fadeTimeLeft > 0 && fadeTimeLeft <= GetFadeLength()),
                    "damaged fade between levels of detail");
    if (archive.IsLoading() && current) {
        UseSets();
        ShowParts();
    }
}

void LodSwitch::TransferChoice(Archive& archive, Choice& choice) const
{
    const int level = archive.Exchange(choice.level);
    const int variant = archive.Exchange(choice.variant);
    if (archive.IsStoring() || level < 0)
        return;
    archive.Require(level < std::ssize(table->levels) && variant >= 0 &&
                        variant < std::ssize(table->levels[level].variants),
                    "unknown level of detail");
    choice = Choose(level, variant);
}

LodSwitch::Choice LodSwitch::Choose(int level, int variant) const
{
    Choice choice{level, variant};
    for (const auto& definition : VariantOf(choice).definitions) {
        const CDoruvEmitter& part = *group.Parts()[choice.sets.size()];
        const auto& set = choice.sets.emplace_back(definition ? std::make_unique<CCompiSystem>(definition) : nullptr);
        if (set)
            set->CopyAdjustments(*part.GetOwnCompiledSet());
    }
    return choice;
}

const LOD_VARIANT_API& LodSwitch::VariantOf(const Choice& choice) const
{
    return table->levels[choice.level].variants[choice.variant];
}

CCompiSystem* LodSwitch::SetOf(const Choice& choice, int child) const
{
    CCompiSystem* lent = child < std::ssize(choice.sets) ? choice.sets[child].get() : nullptr;
    return lent ? lent : group.GetEmitter(child).GetOwnCompiledSet();
}

// Level 0 has no fade of its own, so the way back takes as long as the way there.
float LodSwitch::GetFadeLength() const
{
    return VariantOf(target.level == 0 ? current : target).fadeLength;
}

float LodSwitch::GetShareLeft() const
{
    return target ? static_cast<float>(fadeTimeLeft / GetFadeLength()) : 1;
}

}  // namespace Zuverida
