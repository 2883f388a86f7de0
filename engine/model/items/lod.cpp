#include "engine/model/items/lod.h"

#include "engine/base/archive.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/item_factory.h"

#include <algorithm>

namespace Zuverida {
namespace {

template <typename T>
int AddAndSelect(std::vector<T>& list, int& current)
{
    list.emplace_back();
    return current = static_cast<int>(list.size()) - 1;
}

/// The selection passes to the next element, or to the one before when there is none.
template <typename T>
void RemoveSelected(std::vector<T>& list, int& current)
{
    if (current < 0 || current >= std::ssize(list))
        return;
    list.erase(list.begin() + current);
    current = std::min(current, static_cast<int>(list.size()) - 1);
}

template <typename T>
void TransferWithSelection(Archive& archive, std::vector<T>& list, int& current)
{
    const auto count = static_cast<int>(archive.TransferCount(list.size()));
    archive.Transfer(current);
    archive.TransferElements(list, count);
    if (archive.IsLoading())
        current = std::clamp(current, -1, count - 1);
}

}  // namespace

CLODVariant::CLODVariant(const CLODVariant& other)
    : useOtherEmitter(other.useOtherEmitter), changeTime(other.changeTime), otherEmitter(other.otherEmitter)
{
    if (other.emitter) {
        emitter = std::make_shared<CParticleSystemLib>();
        emitter->CopyFrom(*other.emitter);
    }
}

void CLODVariant::SetShared(std::shared_ptr<CParticleSystemLib> definition)
{
    emitter = std::move(definition);
    if (emitter)
        emitter->lods.Clear();
}

void CLODVariant::Serialize(Archive& archive)
{
    const auto nesting = archive.Nest();
    archive.Version(0);
    archive.Transfer(useOtherEmitter, changeTime, otherEmitter);
    const bool hasEmitter = archive.Exchange(emitter != nullptr);
    if (archive.IsLoading())
        emitter = hasEmitter ? ObjectFactory::Of(archive.context).CreateEmitter() : nullptr;
    if (emitter) {
        // A light record can only be read over the emitter that it came from.
        const ScopedValue whole(archive.context.light, false);
        archive.Transfer(*emitter);
    }
}

bool CLODVariant::operator==(const CLODVariant& other) const
{
    const bool sameEmitter =
        emitter && other.emitter ? emitter->HasSameParams(*other.emitter) : emitter == other.emitter;
    return useOtherEmitter == other.useOtherEmitter && changeTime == other.changeTime &&
           otherEmitter == other.otherEmitter && sameEmitter;
}

int CLOD::AddVariant()
{
    return AddAndSelect(variants, currentVariant);
}

void CLOD::RemoveCurrentVariant()
{
    RemoveSelected(variants, currentVariant);
}

void CLOD::Serialize(Archive& archive)
{
    archive.Version(0);
    archive.Transfer(distance);
    TransferWithSelection(archive, variants, currentVariant);
}

void CLODs::Clear()
{
    levels.clear();
    currentLevel = -1;
}

int CLODs::AddEntry()
{
    return AddAndSelect(levels, currentLevel);
}

void CLODs::RemoveCurrent()
{
    RemoveSelected(levels, currentLevel);
}

std::vector<int> CLODs::BuildOrder(bool onlyWithVariants) const
{
    std::vector<int> order;
    for (int index = 0; index < std::ssize(levels); ++index) {
        if (!onlyWithVariants || !levels[index].variants.empty())
            order.push_back(index);
    }
    // Selection by exchange: it decides which of two levels at one distance wins, and is safe with any float.
    const auto distanceOf = [this](int index) { return levels[index].distance; };
    for (auto place = order.begin(); place != order.end(); ++place)
        std::iter_swap(place, std::ranges::min_element(place, order.end(), {}, distanceOf));
    return order;
}

int CLODs::FindCurrentIndex(const std::vector<int>& order) const
{
    const auto found = std::ranges::find(order, currentLevel);
    return found == order.end() ? -1 : static_cast<int>(found - order.begin());
}

std::vector<int> CLODs::GetOtherEmitterIds() const
{
    std::vector<int> ids;
    for (const CLOD& level : levels) {
        for (const CLODVariant& variant : level.variants) {
            if (variant.NamesOtherItem())
                ids.push_back(variant.otherEmitter);
        }
    }
    return ids;
}

std::vector<CItem2*> CLODs::CollectOtherEmitters(const CFolder& root) const
{
    std::vector<CItem2*> items;
    for (const int id : GetOtherEmitterIds()) {
        if (CItem2* item = root.FindById(id))
            items.push_back(item);
    }
    return items;
}

void CLODs::Serialize(Archive& archive)
{
    archive.Version(0);
    TransferWithSelection(archive, levels, currentLevel);
    archive.Transfer(alwaysShow, alwaysShowLevel);
}

}  // namespace Zuverida
