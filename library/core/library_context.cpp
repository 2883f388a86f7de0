#include "library/core/library_context.h"

#include "engine/model/items/physics_items.h"
#include "engine/runtime/simulation/actions/action_editing.h"
#include "engine/runtime/simulation/actions/event_binding.h"
#include "engine/runtime/simulation/each_type.h"
#include "library/core/emitter_loader.h"
#include "library/core/static_atlases.h"

#include <algorithm>
#include <iterator>

namespace Zuverida {
namespace {

/// All that have a slot: the emitter, and then the members of a group.
std::vector<CDoruvEmitter*> WithMembers(CDoruvEmitter& top)
{
    std::vector<CDoruvEmitter*> all{&top};
    if (top.IsGroup())
        all.insert(all.end(), top.Parts().begin(), top.Parts().end());
    return all;
}

/// Without a file there are none.
PhysicsItemSource PhysicsItemsOf(const CDoruvFile* file)
{
    return {.findObstacle = [file](const CTreePath& target) { return file ? file->ReadObstacle(target) : nullptr; },
            .findWind = [file](const CTreePath& target) { return file ? file->ReadWind(target) : nullptr; }};
}

}  // namespace

LibraryContext::LibraryContext(std::shared_ptr<RuntimeEnvironment> environment) : API_CONTEXT(std::move(environment))
{
    GetEnvironment().listEmitters = [this] {
        std::vector<CDoruvEmitter*> emitters;
        for (const int slot : TopLevelSlots())
            std::ranges::copy(GetEmitter(slot)->Parts(), std::back_inserter(emitters));
        return emitters;
    };
}

LibraryContext::~LibraryContext()
{
    // Emitters aim at one another, so they cannot just die in any order. The pages go first to spare their upkeep.
    ChangeAtlases([](CTextureList& builder) { builder.Clear(); });
    UnloadAllEmitters();
    GetEnvironment().listEmitters = nullptr;
}

int LibraryContext::LoadEmitter(CDoruvFile& file, std::string_view path)
{
    BuiltEmitter built = BuildEmitter(*this, file, path);
    if (!built.emitter)
        return 0;

    CDoruvEmitter& emitter = Adopt(std::move(built.emitter), built.sources);
    const int slot = emitter.origin.handleSlot;
    BindEvents(emitter, PhysicsItemsOf(&file));
    GetAtlasEmitters().PrepareFrames(slot);
    if (emitter.origin.skipAtlas)
        UseStaticAtlases(*this, emitter, file.Header().atlases);
    return slot;
}

int LibraryContext::DuplicateEmitter(const LoadedEmitter& original)
{
    if (original.running.GetParent())
        return 0;
    const std::vector<CDoruvEmitter*> originals = WithMembers(original.running);
    std::vector<std::shared_ptr<const EmitterSource>> sources;
    for (const CDoruvEmitter* each : originals)
        sources.push_back(original.GetPart(*each).source);

    auto emitter = std::make_unique<CDoruvEmitter>(ShareEnvironment());
    emitter->Duplicate(original.running);
    const LoadedEmitter& copy = Adopt(std::move(emitter), sources);
    CopyActions(copy.running, original.running);

    const std::vector<CDoruvEmitter*> copies = WithMembers(copy.running);
    for (std::size_t i = 0; i < copies.size(); ++i)
        copy.GetPart(*copies[i]).userData = original.GetPart(*originals[i]).userData;
    return copy.running.origin.handleSlot;
}

LoadedEmitter& LibraryContext::Adopt(std::unique_ptr<CDoruvEmitter> emitter,
                                     std::span<const std::shared_ptr<const EmitterSource>> sources)
{
    const int topSlot = Register(*emitter);
    auto source = sources.begin();
    for (CDoruvEmitter* each : WithMembers(*emitter)) {
        const std::size_t slot = each->origin.handleSlot;
        loaded.resize(std::max(loaded.size(), slot + 1));
        loaded[slot] = std::make_shared<LoadedEmitter>(*this, *each, *source++);
    }
    loaded[topSlot]->owned = std::move(emitter);
    return *loaded[topSlot];
}

bool LibraryContext::UnloadEmitter(LoadedEmitter& emitter)
{
    if (emitter.running.GetParent())
        return false;
    // The sources must outlive the running emitters, whose definitions may follow the tracks of their items.
    std::vector<std::shared_ptr<LoadedEmitter>> leaving;
    for (const CDoruvEmitter* each : WithMembers(emitter.running))
        leaving.push_back(std::move(loaded[each->origin.handleSlot]));
    Unregister(emitter.running);
    emitter.owned.reset();
    return true;
}

void LibraryContext::UnloadAllEmitters()
{
    for (const int slot : TopLevelSlots())
        UnloadEmitter(*loaded[slot]);
}

void LibraryContext::ReattachPhysicObjects(CDoruvEmitter& emitter) const
{
    const PhysicsItemSource items = PhysicsItemsOf(files.FindByIdentity(emitter.origin.fileId));
    ForEachType(emitter, [&items](CDimension& dimension) { AttachPhysicObjectsToEmitter(dimension, items); });
}

bool LibraryContext::CloseStream(int slot)
{
    CDoruvStream* const stream = streams.GetAt(slot);
    if (!stream)
        return false;
    files.ForgetStream(*stream);
    // A file keeps what was written in a buffer, so a full disk may show only now.
    const bool stored = !stream->IsStoring() || stream->Flush();
    return streams.Remove(slot) && stored;
}

void LibraryContext::CloseAllStreams()
{
    for (const int slot : streams.UsedSlots())
        CloseStream(slot);
}

}  // namespace Zuverida
