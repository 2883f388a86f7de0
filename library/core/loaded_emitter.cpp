#include "library/core/loaded_emitter.h"

#include "engine/model/items/scene_item.h"
#include "library/core/library_context.h"

namespace Zuverida {

int LoadedEmitter::GetHandle() const
{
    return context.HandleOf(running.origin.handleSlot);
}

LoadedEmitter& LoadedEmitter::GetPart(const CDoruvEmitter& part) const
{
    return *context.GetLoaded(part.origin.handleSlot);
}

std::uint32_t GetEmitterIdentity(const LoadedEmitter& emitter)
{
    const EmitterOrigin& origin = emitter.running.origin;
    const bool fromName = emitter.context.GetEnvironment().revision.identityFromName;
    const std::string& text = fromName ? emitter.source->item->name : origin.filePath;
    const FRAME_COUNTS digest =
        FRAME_COUNTS::Compute({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    return static_cast<std::uint32_t>(origin.fileId) + static_cast<std::uint32_t>(digest.GetRemaining());
}

}  // namespace Zuverida
