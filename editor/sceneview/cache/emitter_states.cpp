#include "editor/sceneview/cache/emitter_states.h"

#include "engine/base/archive.h"
#include "engine/runtime/snapshots/snapshot.h"
#include "engine/runtime/state/emitter.h"

namespace Zuverida {
namespace {

void TransferClocks(CDoruvEmitter& emitter, Archive& archive)
{
    const bool loading = archive.IsLoading();
    (loading ? LoadState : SaveState)(emitter, archive);
    if (emitter.IsGroup()) {
        for (CDoruvEmitter* part : emitter.Parts())
            (loading ? LoadState : SaveState)(*part, archive);
    }
}

}  // namespace

Bytes SaveRunningState(CDoruvEmitter& emitter)
{
    CDoruvStreamMemory stream;
    Archive archive(stream);
    TransferClocks(emitter, archive);
    SaveParticleState(emitter, archive, true);
    return stream.TakeBytes();
}

bool LoadRunningState(CDoruvEmitter& emitter, ByteView state)
{
    CDoruvStreamMemory stream(state);
    Archive archive(stream);
    try {
        TransferClocks(emitter, archive);
    } catch (const ArchiveError&) {
        emitter.Stop();
        return false;
    }
    // This one stops the emitter by itself when it fails.
    try {
        LoadParticleState(emitter, archive, true);
    } catch (const ArchiveError&) {
        return false;
    }
    return archive.GetBytesLeft() == 0;
}

}  // namespace Zuverida
