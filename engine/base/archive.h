#pragma once

#include "engine/base/archive_context.h"
#include "engine/base/scoped_value.h"
#include "engine/base/stream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace Zuverida {

static_assert(std::endian::native == std::endian::little, "numbers are stored as they lie in memory");

/// The one error of reading and writing: the data is cut short or damaged, or the sink is full.
class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Archive;

/// A number that is stored with its own width, little-endian.
template <typename T>
concept ArchiveNumber = std::is_arithmetic_v<T> && !std::same_as<T, bool>;

/// A record describes its format, for both directions, in one `Serialize`.
template <typename T>
concept ArchiveRecord = requires(T& record, Archive& archive)
{
    record.Serialize(archive);
};

/// Moves records to or from a stream, in the direction of the stream's mode.
///
/// This is the one place that distrusts input. A short read, a count beyond the bytes left, an unknown code and
/// runaway nesting all throw `ArchiveError`, so a record never sees them; what it had read by then is undefined,
/// and whoever must survive a failure reads into a new object. The stream is borrowed.
class Archive {
public:
    explicit Archive(CDoruvStream& stream, const ArchiveContext& context = {});
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    ArchiveContext context;

    bool IsLoading() const { return loading; }
    bool IsStoring() const { return !loading; }
    std::size_t GetPosition() const { return stream.GetPosition(); }
    std::size_t GetBytesLeft() const { return stream.GetBytesLeft(); }
    /// Loading only. Both refuse a place outside the data.
    void Seek(std::int64_t position);
    void Skip(std::int64_t size);

    /// Transfers the fields in order: numbers, `bool` as one byte, strings, records, and arrays of these (no count).
    template <typename... Fields>
    void Transfer(Fields&... fields)
    {
        (TransferField(fields), ...);
    }

    /// For the places where the two directions differ, such as a marker that older records lack.
    template <typename T>
    T Read()
    {
        T value{};
        TransferField(value);
        return value;
    }
    template <typename T>
    void Write(T value)
    {
        TransferField(value);
    }

    /// Stores `value`, or loads and answers what stands in its place: for reserved words, markers and derived values.
    template <typename T>
    T Exchange(T value)
    {
        TransferField(value);
        return value;
    }

    /// Transfers a 32-bit version word and answers the version of the record that follows.
    int Version(int current) { return Exchange<std::int32_t>(current); }

    /// Transfers a field whose stored type differs from its own, such as a `bool` that takes 32 bits.
    template <ArchiveNumber Stored, typename T>
    void TransferAs(T& field)
    {
        const Stored stored = Exchange(static_cast<Stored>(field));
        if (loading)
            field = static_cast<T>(stored);
    }

    /// Refuses a code outside `first`..`last`. Another width than 32 bits: `TransferEnum<std::uint8_t>(...)`.
    template <std::integral Stored = std::int32_t, typename Enum>
    void TransferEnum(Enum& field, Enum last, Enum first = Enum{})
    {
        const std::int64_t code = Exchange(static_cast<Stored>(field));
        Require(code >= static_cast<std::int64_t>(first) && code <= static_cast<std::int64_t>(last), "unknown code");
        field = static_cast<Enum>(code);
    }

    /// Transfers a 32-bit number or code; one that is read is brought into its range.
    void TransferClamped(int& field, int low, int high)
    {
        const int stored = Exchange(field);
        field = loading ? std::clamp(stored, low, high) : stored;
    }
    template <typename Enum>
    void TransferClamped(Enum& field, Enum last)
    {
        int code = static_cast<int>(field);
        TransferClamped(code, 0, static_cast<int>(last));
        field = static_cast<Enum>(code);
    }

    /// Transfers a 32-bit count of elements that take at least `elementSize` bytes each, and answers it checked.
    std::size_t TransferCount(std::size_t count, std::size_t elementSize = 1);

    /// Answers `count` when that many elements of `elementSize` bytes can follow. Call it before allocating for a
    /// count that was read by other means.
    std::size_t CheckCount(std::int64_t count, std::size_t elementSize = 1) const;

    /// Transfers a 32-bit count and the elements.
    template <typename T>
    void TransferList(std::vector<T>& list)
    {
        TransferElements(list, static_cast<std::int64_t>(TransferCount(list.size())));
    }

    /// The same with `transfer(element)` for each element; when loading it is given a value-initialised one.
    template <typename T, std::invocable<T&> Function>
    void TransferList(std::vector<T>& list, Function transfer)
    {
        TransferElements(list, static_cast<std::int64_t>(TransferCount(list.size())), transfer);
    }

    /// Transfers the elements of a list whose count is stored elsewhere. Storing writes the whole list.
    template <typename T>
    void TransferElements(std::vector<T>& list, std::int64_t count)
    {
        if constexpr (ArchiveNumber<T>) {
            if (loading)
                list.resize(CheckCount(count, sizeof(T)));
            TransferBytes(list.data(), list.size() * sizeof(T));
        } else {
            TransferElements(list, count, [this](T& element) { TransferField(element); });
        }
    }

    template <typename T, std::invocable<T&> Function>
    void TransferElements(std::vector<T>& list, std::int64_t count, Function transfer)
    {
        if (loading) {
            // Grown one by one: an element can be far larger in memory than the byte that its count vouches for.
            list.clear();
            for (std::size_t left = CheckCount(count); left > 0; --left)
                transfer(list.emplace_back());
        } else {
            for (T& element : list)
                transfer(element);
        }
    }

    /// Transfers `size` bytes of stored content, whose size is stored elsewhere (see `ArchiveContext::sharedBlocks`).
    /// It checks the size itself, so read that as a plain number and not as a count.
    void TransferShared(SharedBytes& bytes, std::int64_t size);

    /// Carries a pointer through a snapshot (see `ArchiveContext::sharedBlocks`). Does nothing in any other archive.
    template <typename T>
    void TransferReference(std::shared_ptr<const T>& reference)
    {
        SharedBlocks* blocks = context.sharedBlocks;
        if (!blocks)
            return;
        const auto number = Exchange(static_cast<std::uint32_t>(blocks->size()));
        Require(number < blocks->size(), "unknown shared block");
        if (loading)
            reference = std::static_pointer_cast<const T>((*blocks)[number]);
        else
            blocks->push_back(reference);
    }

    void TransferBytes(void* data, std::size_t size);

    /// A record that can contain its own kind holds the result while it is transferred.
    [[nodiscard]] ScopedValue<int> Nest();

    /// Refuses the data being loaded unless `condition` holds. Storing never fails here.
    void Require(bool condition, const char* what) const
    {
        if (!condition && loading)
            Fail(what);
    }
    [[noreturn]] void Fail(const char* what) const;

private:
    template <ArchiveNumber T>
    void TransferField(T& number)
    {
        TransferBytes(&number, sizeof number);
    }
    template <ArchiveRecord T>
    void TransferField(T& record)
    {
        record.Serialize(*this);
    }
    template <typename T, std::size_t N>
    void TransferField(std::array<T, N>& array)
    {
        for (T& element : array)
            TransferField(element);
    }
    template <typename T, std::size_t N>
    void TransferField(T (&array)[N])
    {
        for (T& element : array)
            TransferField(element);
    }
    void TransferField(bool& flag) { TransferAs<std::uint8_t>(flag); }
    void TransferField(std::string& text);

    void WriteString(std::string& text);
    std::string ReadString();

    CDoruvStream& stream;
    const bool loading;
    int depth = 0;
};

template <ArchiveRecord T>
Bytes SaveToBytes(T& record, const ArchiveContext& context = {})
{
    CDoruvStreamMemory stream;
    Archive archive(stream, context);
    record.Serialize(archive);
    return stream.TakeBytes();
}

template <ArchiveRecord T>
void LoadFromBytes(T& record, ByteView bytes, const ArchiveContext& context = {})
{
    CDoruvStreamMemory stream(bytes);
    Archive archive(stream, context);
    record.Serialize(archive);
}

/// Makes `target` what `source` would be after saving and opening. Stored content is shared, not copied.
template <ArchiveRecord T>
void CopyThroughMemory(T& target, T& source, ArchiveContext context = {})
{
    SharedBlocks blocks;
    context.sharedBlocks = &blocks;
    LoadFromBytes(target, SaveToBytes(source, context), context);
}

}  // namespace Zuverida
