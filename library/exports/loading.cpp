#include "library/include/doruv/common/loading.h"

#include "library/core/guards.h"

using namespace Zuverida;

int Doruv_LoadEmitter(int file, const char* path)
{
    return WithContextOf(file, kNoHandle, [&](LibraryContext& c) {
        CDoruvFile* open = c.files.GetFile(GetHandleSlot(file));
        return open && path ? c.HandleOf(c.LoadEmitter(*open, path)) : kNoHandle;
    });
}

int Doruv_DuplicateEmitter(int emitter)
{
    return WithEmitter(emitter, kNoHandle,
                       [](LoadedEmitter& e) { return e.context.HandleOf(e.context.DuplicateEmitter(e)); });
}

int Doruv_UnloadEmitter(int emitter)
{
    return WithEmitter(emitter, kError, [](LoadedEmitter& e) { return ToResult(e.context.UnloadEmitter(e)); });
}

void Doruv_UnloadAllEmitters()
{
    WithCurrentContext(kNoResult, [](LibraryContext& c) { c.UnloadAllEmitters(); });
}
