#pragma once

// What stands between a host and the body of an export. Each guard finds the object that the export works on, calls
// `body` with it and answers its result. A bad handle, or an exception from the body, answers `failure` instead.
// An export without a result passes `kNoResult`.

#include "library/core/library.h"
#include "library/include/doruv/common/types.h"

#include <type_traits>

namespace Zuverida {

struct NoResult {};
inline constexpr NoResult kNoResult;

/// The result codes as ints, which is what the exports answer.
inline constexpr int kSuccess = DORUV_SUCCESS;
inline constexpr int kError = DORUV_ERROR;
inline constexpr int kUnknown = DORUV_UNKNOWN;

inline constexpr int kNoHandle = 0;
inline constexpr const char* kNoText = nullptr;

constexpr int ToResult(bool succeeded)
{
    return succeeded ? kSuccess : kError;
}

/// Hands a host its result. A null record is a failure.
template <class Record>
int WriteResult(Record* record, const std::type_identity_t<Record>& value)
{
    if (record)
        *record = value;
    return ToResult(record != nullptr);
}

/// Only stops exceptions.
template <class Result, class Body>
Result Guarded(Result failure, Body&& body) noexcept
{
    try {
        if constexpr (std::is_same_v<Result, NoResult>)
            body();
        else
            return body();
    } catch (...) {
        // The body is given up; a C caller has no other way to hear of it than the failure value.
    }
    return failure;
}

/// The pattern of all others: `find()` answers a pointer, which may be null.
template <class Find, class Result, class Body>
Result WithFound(Find find, Result failure, Body&& body) noexcept
{
    return Guarded(failure, [&]() -> Result {
        auto* object = find();
        if (!object)
            return failure;
        if constexpr (std::is_same_v<Result, NoResult>)
            return body(*object), failure;
        else
            return body(*object);
    });
}

/// `find(context, slot)` looks into one of the tables of the context that the handle carries.
template <class Find, class Result, class Body>
Result WithHandle(int handle, Find find, Result failure, Body&& body) noexcept
{
    const auto findObject = [&] {
        LibraryContext* context = GetLibrary().contexts.GetBridgeContext(handle);
        return context ? find(*context, GetHandleSlot(handle)) : nullptr;
    };
    return WithFound(findObject, failure, body);
}

/// `body(CBridgeAPI&)`, once the library has been started afresh if need be.
template <class Result, class Body>
Result WithRegistry(Result failure, Body&& body) noexcept
{
    const auto start = [] {
        GetLibrary().contexts.EnsureInitialized();
        return &GetLibrary().contexts;
    };
    return WithFound(start, failure, body);
}

/// `body(LibraryContext&)`, for the context that a handle carries, whatever its slot.
template <class Result, class Body>
Result WithContextOf(int handle, Result failure, Body&& body) noexcept
{
    return WithFound([handle] { return GetLibrary().contexts.GetBridgeContext(handle); }, failure, body);
}

template <class Result, class Body>
Result WithCurrentContext(Result failure, Body&& body) noexcept
{
    return WithContextOf(0, failure, body);
}

/// The same, once the library has been started afresh if need be.
template <class Result, class Body>
Result WithStartedContext(Result failure, Body&& body) noexcept
{
    return WithRegistry(failure, [&](CBridgeAPI&) { return WithCurrentContext(failure, body); });
}

/// `body(LoadedEmitter&)` or `body(CDoruvEmitter&)`.
template <class Result, class Body>
Result WithEmitter(int handle, Result failure, Body&& body) noexcept
{
    return WithHandle(
        handle, [](LibraryContext& c, int slot) { return c.GetLoaded(slot); }, failure, body);
}

/// `body(CDoruvEmitter&)`, for the part whose settings stand for the whole: a group's first member, if it has any.
template <class Result, class Body>
Result WithFirstPart(int handle, Result failure, Body&& body) noexcept
{
    return WithEmitter(handle, failure, [&](CDoruvEmitter& e) { return body(e.GetEmitter(0)); });
}

/// `body(CDoruvEmitter&)`, for every member of a group or for a single emitter. Answers a result code.
template <class Body>
int WithEachPart(int handle, Body&& body) noexcept
{
    return WithEmitter(handle, kError, [&](CDoruvEmitter& e) {
        for (CDoruvEmitter* part : e.Parts())
            body(*part);
        return kSuccess;
    });
}

/// `body(LockedType&)` or `body(CDimension&)`.
template <class Result, class Body>
Result WithLockedType(Result failure, Body&& body) noexcept
{
    return WithFound([] { return GetLibrary().typeLock.Get(); }, failure, body);
}

/// `body(CDoruvObstacle&)`.
template <class Result, class Body>
Result WithObstacle(int handle, Result failure, Body&& body) noexcept
{
    const auto find = [](LibraryContext& c, int slot) { return c.GetEnvironment().obstacles.GetAt(slot); };
    return WithHandle(handle, find, failure, body);
}

/// `body(CDoruvWind&)`.
template <class Result, class Body>
Result WithWind(int handle, Result failure, Body&& body) noexcept
{
    const auto find = [](LibraryContext& c, int slot) { return c.GetEnvironment().winds.GetAt(slot); };
    return WithHandle(handle, find, failure, body);
}

/// `body(CDoruvFile&)`.
template <class Result, class Body>
Result WithFile(int handle, Result failure, Body&& body) noexcept
{
    return WithHandle(
        handle, [](LibraryContext& c, int slot) { return c.files.GetFile(slot); }, failure, body);
}

/// `body(CDoruvStream&)`.
template <class Result, class Body>
Result WithStream(int handle, Result failure, Body&& body) noexcept
{
    return WithHandle(
        handle, [](LibraryContext& c, int slot) { return c.streams.GetAt(slot); }, failure, body);
}

/// `body(CParticleSorter&)`.
template <class Result, class Body>
Result WithRenderContext(const void* renderContext, Result failure, Body&& body) noexcept
{
    return WithFound([renderContext] { return GetLibrary().renderContexts.Find(renderContext); }, failure, body);
}

}  // namespace Zuverida
