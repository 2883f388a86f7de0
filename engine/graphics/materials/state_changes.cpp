#include "engine/graphics/materials/state_changes.h"

#include <algorithm>

namespace Zuverida {

namespace {

using Kind = StateChangeKind;
using Changes = std::vector<STATE_CHANGE>;

struct CombinerKinds {
    Kind operation, argument1, argument2;
};
constexpr CombinerKinds kColourKinds{Kind::ColourOperation, Kind::ColourArgument1, Kind::ColourArgument2};
constexpr CombinerKinds kAlphaKinds{Kind::AlphaOperation, Kind::AlphaArgument1, Kind::AlphaArgument2};

bool ReadsSecondArgument(const StageCombiner& combiner)
{
    return combiner.operation != StageOperation::Argument1;
}

/// A mask is an opaque layer with the alpha test on.
std::optional<BlendMode> GetHostBlending(const PASS_STATE& state)
{
    return state.blending == BlendMode::Mask ? BlendMode::Opacity : state.blending;
}

/// Collects the changes that the filter allows. Where a former state is null, nothing is known of it.
class ChangeWriter {
public:
    explicit ChangeWriter(const StateChangeFilter& changeFilter) : filter(changeFilter) {}

    template <typename Value>
    void Add(Kind kind, Value value, int stage = 0)
    {
        if (filter.Allows(kind))
            changes.push_back({kind, static_cast<std::int32_t>(value), stage});
    }

    void AddDepth(PASS_STATE::Depth from, PASS_STATE::Depth to)
    {
        using enum PASS_STATE::Depth;
        if (!filter.depth || from == to)
            return;
        if (from == Unknown || from == UnknownWantTest)
            Add(Kind::DepthTest, from == UnknownWantTest);
        Add(Kind::DepthWrite, to == Write);
    }

    void AddAlphaTest(std::optional<bool> from, std::optional<bool> to)
    {
        if (!to || from == to)
            return;
        if (!from)
            Add(Kind::AlphaTestSetup, 0);
        Add(Kind::AlphaTest, *to);
    }

    void AddAddresses(const RENDER_STAGE* from, const RENDER_STAGE& to, int stage)
    {
        if (!from || from->addressU != to.addressU)
            Add(Kind::AddressU, to.addressU, stage);
        if (!from || from->addressV != to.addressV)
            Add(Kind::AddressV, to.addressV, stage);
    }

    void AddCombiners(const RENDER_STAGE* from, const RENDER_STAGE& to, int stage)
    {
        AddCombiner(kColourKinds, from ? &from->colour : nullptr, to.colour, stage);
        AddCombiner(kAlphaKinds, from ? &from->alpha : nullptr, to.alpha, stage);
    }

    /// Moves what was collected into `list`, before `position`.
    void InsertInto(Changes& list, Changes::iterator position)
    {
        list.insert(position, changes.begin(), changes.end());
        changes.clear();
    }

private:
    void AddCombiner(const CombinerKinds& kinds, const StageCombiner* from, const StageCombiner& to, int stage)
    {
        if (!from || from->operation != to.operation)
            Add(kinds.operation, GetHostOperation(to.operation), stage);
        if (!from || from->argument1 != to.argument1)
            Add(kinds.argument1, to.argument1, stage);
        // An argument that the former operation did not read was never sent.
        if (ReadsSecondArgument(to) && (!from || !ReadsSecondArgument(*from) || from->argument2 != to.argument2))
            Add(kinds.argument2, to.argument2, stage);
    }

    const StateChangeFilter& filter;
    Changes changes;
};

const RENDER_STAGE* FindStage(const PASS_STATE& state, int stage)
{
    return stage < state.GetStageCount() ? &state.stages[stage] : nullptr;
}

void WriteStageCount(ChangeWriter& writer, const PASS_STATE& source, const PASS_STATE& target, int fromStage)
{
    const int formerCount = source.GetStageCount();
    if (formerCount == target.GetStageCount())
        return;
    writer.Add(Kind::StageCount, target.GetStageCount());
    // The former count switched that stage off. A top-up has set all of it but this.
    const RENDER_STAGE* reopened = FindStage(target, formerCount);
    if (reopened && formerCount > 0 && fromStage > 0 && !target.HasPrograms())
        writer.Add(Kind::ColourOperation, GetHostOperation(reopened->colour.operation), formerCount);
}

}  // namespace

std::int32_t GetHostOperation(StageOperation operation)
{
    return std::max(static_cast<std::int32_t>(operation) - 1, 0);
}

void STATE_CHANGE_LIST::Diff(const PASS_STATE& source, const PASS_STATE& target, int fromStage,
                             const StateChangeFilter& filter)
{
    ChangeWriter writer(filter);
    writer.AddDepth(source.depth, target.depth);
    writer.AddAlphaTest(source.alphaTest, target.alphaTest);
    if (target.blending && GetHostBlending(source) != GetHostBlending(target))
        writer.Add(Kind::Blending, *GetHostBlending(target));
    WriteStageCount(writer, source, target, fromStage);
    if (filter.programs && target.HasPrograms() &&
        (source.vertexProgram != target.vertexProgram || source.pixelProgram != target.pixelProgram))
        writer.Add(Kind::ShadersOn, target.vertexProgram, target.pixelProgram);
    else if (filter.programs && source.HasPrograms() && !target.HasPrograms())
        writer.Add(Kind::ShadersOff, 0);

    const int count = target.GetStageCount();
    const int notToppedUp = fromStage > 0 ? std::min(fromStage, count) : count;
    const int compared = std::max(notToppedUp, std::min(source.GetStageCount(), count));
    for (int stage = 0; stage < compared; ++stage)
        writer.AddAddresses(FindStage(source, stage), target.stages[stage], stage);
    for (int stage = 0; stage < compared && !target.HasPrograms(); ++stage)
        writer.AddCombiners(source.HasPrograms() ? nullptr : FindStage(source, stage), target.stages[stage], stage);
    for (int stage = 0; stage < count; ++stage) {
        // No top-up can bind a page that depends on the particle.
        if (stage < notToppedUp || target.stages[stage].texture.Varies())
            writer.Add(Kind::Texture, target.stages[stage].texture.page, stage);
    }
    writer.InsertInto(changes, changes.end());
    RecordTextures(target);
}

void STATE_CHANGE_LIST::AddStageTopUp(const PASS_STATE& state, int from, int to, const StateChangeFilter& filter)
{
    const int first = std::max(from, 0);
    const int end = std::min(to, state.GetStageCount());
    const auto find = [this](Kind kind) { return std::ranges::find(changes, kind, &STATE_CHANGE::kind); };
    ChangeWriter writer(filter);

    if (!state.HasPrograms() && first < end) {
        for (int stage = first; stage < end; ++stage)
            writer.AddCombiners(nullptr, state.stages[stage], stage);
        // A colour operation switches its stage on, so the stage count must follow.
        auto position = find(Kind::StageCount);
        if (position == changes.end()) {
            writer.Add(Kind::StageCount, textures.size());
            position = find(Kind::Texture);
        }
        writer.InsertInto(changes, position);
    }

    for (int stage = first; stage < end; ++stage)
        writer.AddAddresses(nullptr, state.stages[stage], stage);
    const auto lastAddress = std::find_if(changes.rbegin(), changes.rend(), [](const STATE_CHANGE& change) {
        return change.kind == Kind::AddressU || change.kind == Kind::AddressV;
    });
    writer.InsertInto(changes, lastAddress == changes.rend() ? find(Kind::Texture) : lastAddress.base());

    for (int stage = first; stage < end; ++stage) {
        if (!state.stages[stage].texture.Varies())
            writer.Add(Kind::Texture, state.stages[stage].texture.page, stage);
    }
    writer.InsertInto(changes, changes.end());
}

void STATE_CHANGE_LIST::DropSameTextures(const STATE_CHANGE_LIST& previous)
{
    std::erase_if(changes, [&](const STATE_CHANGE& change) {
        if (change.kind != Kind::Texture || change.stage >= std::ssize(previous.textures) || GetVaryingFrames(change))
            return false;
        const STAGE_TEXTURE& bound = previous.textures[change.stage];
        return !bound.Varies() && bound.page == change.value;
    });
}

const LAYER_FRAMES* STATE_CHANGE_LIST::GetVaryingFrames(const STATE_CHANGE& change) const
{
    return change.kind == Kind::Texture && change.stage < std::ssize(textures) ? textures[change.stage].varyingFrames
                                                                               : nullptr;
}

void STATE_CHANGE_LIST::SetUnchanged(const PASS_STATE& state)
{
    changes.clear();
    RecordTextures(state);
}

void STATE_CHANGE_LIST::RecordTextures(const PASS_STATE& state)
{
    textures.clear();
    for (const RENDER_STAGE& stage : state.stages)
        textures.push_back(stage.texture);
}

void STATE_CHANGE_LIST::RenumberAtlasPages(int removedPage)
{
    for (STAGE_TEXTURE& texture : textures)
        RenumberAtlasPage(texture.page, removedPage);
    for (STATE_CHANGE& change : changes) {
        if (change.kind == Kind::Texture)
            RenumberAtlasPage(change.value, removedPage);
    }
}

bool STATE_CHANGE_LIST::UsesAtlasPage(int page) const
{
    return std::ranges::any_of(textures, [&](const STAGE_TEXTURE& texture) { return texture.page == page; }) ||
           std::ranges::any_of(changes, [&](const STATE_CHANGE& change) {
               return change.kind == Kind::Texture && change.value == page;
           });
}

}  // namespace Zuverida
