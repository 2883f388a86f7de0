#pragma once

// A handle names an object by the number of its context and its slot in one of that context's tables.

namespace Zuverida {

inline constexpr int kHandleSlotBits = 24;
/// A higher number would make handles negative.
inline constexpr int kMaxContextNumber = 127;

constexpr int MakeHandle(int slot, int context)
{
    return context << kHandleSlotBits | slot;
}

constexpr int GetHandleContext(int handle)
{
    return handle >> kHandleSlotBits;
}

constexpr int GetHandleSlot(int handle)
{
    return handle & ((1 << kHandleSlotBits) - 1);
}

}  // namespace Zuverida
