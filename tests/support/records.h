#pragma once

#include "engine/base/archive.h"

#include <gtest/gtest.h>

namespace Zuverida {

/// A hand-made record: `MakeBytes(1, 2.0f, std::uint8_t{3}, "name", otherBytes)` stores each value as an archive would.
template <typename... Values>
Bytes MakeBytes(const Values&... values)
{
    CDoruvStreamMemory stream;
    Archive archive(stream);
    const auto append = [&]<typename T>(const T& value) {
        if constexpr (std::same_as<T, Bytes>)
            stream.Write(value.data(), value.size());
        else if constexpr (std::convertible_to<T, std::string>)
            archive.Write(std::string(value));
        else
            archive.Write(value);
    };
    (append(values), ...);
    return stream.TakeBytes();
}

/// Checks that every proper prefix of `bytes` is refused when it is read into a new `Record`.
template <ArchiveRecord Record>
void ExpectEveryCutRefused(const Bytes& bytes, const ArchiveContext& context = {})
{
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        Record record;
        EXPECT_THROW(LoadFromBytes(record, ByteView(bytes).first(length), context), ArchiveError)
            << "cut at " << length;
    }
}

}  // namespace Zuverida
