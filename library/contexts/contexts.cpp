// The exports that deal with contexts, which the shared library does not have.

#include "library/core/guards.h"
#include "library/include/doruv/doruv.h"

using namespace Zuverida;

Library& Zuverida::GetLibrary()
{
    static Library library;
    return library;
}

namespace {

/// `list(context)` answers the slots.
template <class List>
int ListSlots(int* slots, int capacity, List list)
{
    return WithCurrentContext(0, [&](LibraryContext& context) {
        const std::vector<int> used = list(context);
        const int count = static_cast<int>(used.size());
        if (!slots || capacity <= 0)
            return count;
        return static_cast<int>(std::copy_n(used.begin(), std::min(count, capacity), slots) - slots);
    });
}

}  // namespace

int Doruv_CreateContext()
{
    return WithRegistry(kError, [](CBridgeAPI& r) { return r.CreateContext() != 0 ? r.GetCurrentNumber() : kError; });
}

int Doruv_DestroyContext(int context)
{
    return WithRegistry(kError, [&](CBridgeAPI& r) { return ToResult(r.DestroyContext(context)); });
}

int Doruv_SelectContext(int context)
{
    return WithRegistry(kError, [&](CBridgeAPI& r) { return ToResult(r.SetCurrent(context)); });
}

int Doruv_GetContext()
{
    return WithRegistry(kError, [](CBridgeAPI& r) { return r.GetCurrentNumber(); });
}

int Doruv_GetHMContext(int handle)
{
    return GetHandleContext(handle);
}

int Doruv_ContextFiles(int* slots, int capacity)
{
    return ListSlots(slots, capacity, [](LibraryContext& c) { return c.files.UsedSlots(); });
}

int Doruv_ContextStreams(int* slots, int capacity)
{
    return ListSlots(slots, capacity, [](LibraryContext& c) { return c.streams.UsedSlots(); });
}

int Doruv_ContextObstacles(int* slots, int capacity)
{
    return ListSlots(slots, capacity, [](LibraryContext& c) { return c.GetEnvironment().obstacles.UsedSlots(); });
}

int Doruv_ContextWinds(int* slots, int capacity)
{
    return ListSlots(slots, capacity, [](LibraryContext& c) { return c.GetEnvironment().winds.UsedSlots(); });
}

int Doruv_ContextCameras(int* slots, int capacity)
{
    return ListSlots(slots, capacity, [](LibraryContext& c) { return c.cameras.UsedSlots(); });
}

int Doruv_ContextEmitters(int* slots, int capacity)
{
    return ListSlots(slots, capacity, [](LibraryContext& c) { return c.TopLevelSlots(); });
}
