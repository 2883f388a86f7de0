#include "engine/runtime/lod/lod_table.h"

#include "engine/base/random.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/state/emitter.h"

#include <algorithm>

namespace Zuverida {
namespace {

using Parts = std::span<CDoruvEmitter* const>;

/// The part that a variant names; the number of parts when there is none.
int FindStandIn(Parts parts, const CLODVariant& variant)
{
    const auto found = std::ranges::find_if(parts, [&variant](const CDoruvEmitter* part) {
        return variant.NamesOtherItem() && part->GetDefinition() &&
               part->GetDefinition()->GetId() == variant.otherEmitter;
    });
    return static_cast<int>(found - parts.begin());
}

int CountBaseParts(Parts parts, const CLODs& lods)
{
    auto count = static_cast<int>(parts.size());
    for (const CLOD& level : lods.levels) {
        for (const CLODVariant& variant : level.variants)
            count = std::min(count, FindStandIn(parts, variant));
    }
    return count;
}

void ApplyChange(CParamLib& curve, CParamLib& change)
{
    // The copy's marks say what it took: nothing, a factor, or the whole curve.
    if (!change.shown) {
        curve.shown = false;
        curve.lodScaled = false;
        curve.lodScale = 1.0f;
        return;
    }
    if (!change.lodScaled)
        return curve.CopyFrom(change);
    curve.shown = true;
    curve.lodScaled = true;
    curve.lodScale = change.lodScale;
    if (change.lodScale == 1.0f)
        return;
    for (int number = 0; number < curve.GetCurveCount(); ++number) {
        for (CPset& point : curve.GetPoints(number))
            point.position.y *= change.lodScale;
    }
    curve.UpdateSegments();
}

/// A copy of `definition` whose types have the curves that `changes` asks for.
std::shared_ptr<CParticleSystemLib> MakeModifiedCopy(CParticleSystemLib& definition, const CParticleSystemLib& changes)
{
    auto copy = std::make_shared<CParticleSystemLib>();
    copy->CopyFrom(definition);
    copy->lods.Clear();
    for (int index = 0; index < copy->GetParticlesTypeCount(); ++index) {
        CParticlesLib& type = *copy->GetParticlesType(index);
        CParticlesLib* changed = changes.GetParticlesType(index);
        if (!changed || changed->key != type.key)
            changed = changes.FindParticlesTypeByKeyPtr(type.key);
        for (int number = 0; changed && number < CParticlesLib::kParamCount; ++number)
            ApplyChange(*type.GetParam(number), *changed->GetParam(number));
    }
    return copy;
}

const CParticleSystemLib* FindChanges(const CLODs& lods, std::size_t level, std::size_t variant)
{
    const bool listed = level < lods.levels.size() && variant < lods.levels[level].variants.size();
    return listed ? lods.levels[level].variants[variant].emitter.get() : nullptr;
}

/// Each base part takes the changes that its own list has in that place; a lone one may take those of `lods`.
auto BuildCopies(Parts base, const CLODs& lods, std::size_t level, std::size_t variant)
{
    std::vector<std::shared_ptr<CParticleSystemLib>> copies;
    for (const CDoruvEmitter* part : base) {
        CParticleSystemLib* definition = part->GetDefinition().get();
        const CParticleSystemLib* changes = definition ? FindChanges(definition->lods, level, variant) : nullptr;
        if (!changes && definition && base.size() == 1)
            changes = FindChanges(lods, level, variant);
        copies.push_back(changes ? MakeModifiedCopy(*definition, *changes) : nullptr);
    }
    return copies;
}

LodLevel BuildLevel(Parts parts, int baseCount, const CLODs& lods, std::size_t index)
{
    const CLOD& entry = lods.levels[index];
    LodLevel level{entry.distance};
    for (std::size_t place = 0; place < entry.variants.size(); ++place) {
        const CLODVariant& variant = entry.variants[place];
        const float fadeLength = ClampFinite(variant.changeTime, 0.0f, std::numeric_limits<float>::max());
        if (!variant.useOtherEmitter)
            level.variants.push_back(
                {fadeLength, 0, baseCount, BuildCopies(parts.first(baseCount), lods, index, place)});
        else if (const int standIn = FindStandIn(parts, variant); standIn < std::ssize(parts))
            level.variants.push_back({fadeLength, standIn, 1});
    }
    return level;
}

}  // namespace

LOD_TABLE LOD_TABLE::Build(const CDoruvEmitter& group, const CLODs& lods)
{
    const int baseCount = CountBaseParts(group.Parts(), lods);
    LOD_TABLE table;
    table.levels.push_back({.variants = {{.childCount = baseCount}}});
    for (std::size_t index = 0; index < lods.levels.size(); ++index) {
        if (LodLevel level = BuildLevel(group.Parts(), baseCount, lods, index); !level.variants.empty())
            table.levels.push_back(std::move(level));
    }
    return table;
}

int LOD_TABLE::ChooseLevel(float distance, std::optional<int> forced) const
{
    if (forced)
        return *forced >= 0 && *forced < std::ssize(levels) ? *forced : 0;
    int chosen = 0;
    for (int level = 1; level < std::ssize(levels); ++level) {
        if (levels[level].distance <= distance && levels[level].distance >= levels[chosen].distance)
            chosen = level;
    }
    return chosen;
}

int LOD_TABLE::ChooseVariant(int level) const
{
    const auto count = static_cast<int>(levels[level].variants.size());
    if (count < 2)
        return 0;
    SetRandomSeed(NextSeed());
    return RandomInt(0, count - 1);
}

}  // namespace Zuverida
