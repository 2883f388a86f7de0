#include "library/core/bodies/atlases.h"

#include "engine/graphics/shaders/shader_manager.h"

#include <cmath>

namespace Zuverida {
namespace {

DORUV_ATLAS_CHANGE ToRecord(const AtlasChange& change)
{
    const ByteView data = ViewOf(change.data);
    // A picture carries its name and path, a page that is a static atlas only its name; the others leave both null.
    const bool load = change.kind == AtlasChangeKind::Load;
    const bool named = load || !change.file.empty();
    return {.kind = static_cast<int>(change.kind),
            .page = change.page,
            .emitter = change.emitter,
            .x = change.rect.x,
            .y = change.rect.y,
            .width = change.rect.width,
            .height = change.rect.height,
            .file = named ? change.file.c_str() : nullptr,
            .path = load ? change.path.c_str() : nullptr,
            .size = static_cast<int>(data.size()),
            .data = data.empty() ? nullptr : reinterpret_cast<const char*>(data.data()),
            .atlas = change.storedAtlas};
}

struct ContextEmitters {
    LibraryContext* context = nullptr;
    std::vector<int> slots;
};

std::vector<ContextEmitters> GroupByContext(const CBridgeAPI& registry, std::span<const int> handles)
{
    std::vector<ContextEmitters> groups;
    for (const int handle : handles) {
        LibraryContext* context = registry.GetBridgeContext(handle);
        if (!context || !context->GetEmitter(GetHandleSlot(handle)))
            continue;
        auto group = std::ranges::find(groups, context, &ContextEmitters::context);
        if (group == groups.end())
            group = groups.insert(group, {context});
        group->slots.push_back(GetHandleSlot(handle));
    }
    return groups;
}

}  // namespace

int TakeAtlasChange(LibraryContext& context, DORUV_ATLAS_CHANGE* change)
{
    if (!change)
        return kError;
    const std::shared_ptr<CShaderManager>& shaders = context.GetEnvironment().shaders;
    if (const std::optional<int> program = shaders ? shaders->TakeNext() : std::nullopt) {
        *change = {.kind = DORUV_ATLAS_PROGRAM, .page = *program};
        return kSuccess;
    }
    const AtlasChange* next = context.ChangeAtlases([](CTextureList& atlases) { return atlases.GetNextChange(); });
    if (next)
        *change = ToRecord(*next);
    return ToResult(next);
}

float CreateAtlases(LibraryContext& context, const AtlasSettings& settings)
{
    return context.ChangeAtlases([&](CTextureList& atlases) { return atlases.CreateAtlases(settings); });
}

float CreateAtlasesForEmitters(const CBridgeAPI& registry, const AtlasSettings& settings, int count,
                               const int* emitters)
{
    if (count <= 0 || !emitters)
        return 0;
    float filled = 0;
    for (const ContextEmitters& group : GroupByContext(registry, std::span(emitters, count))) {
        filled = group.context->ChangeAtlases(
            [&](CTextureList& atlases) { return atlases.CreateAtlasesForEmitters(settings, group.slots); });
    }
    return filled;
}

void SetStartingScale(LibraryContext& context, float scale)
{
    // Pictures would be laid out as single pixels, or not at all.
    if (scale > 0 && std::isfinite(scale))
        context.ChangeAtlases([&](CTextureList& atlases) { atlases.startingScale = scale; });
}

}  // namespace Zuverida
