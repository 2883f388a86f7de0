#include "engine/base/archive.h"

#include "engine/base/utf.h"

namespace Zuverida {
namespace {

/// Deeper than any effect that a person builds, and shallow enough for the stack of a game's thread.
constexpr int kMaxDepth = 128;

// A string's length takes 1, 2 or 4 bytes; the largest value of each width announces the next.
constexpr std::uint8_t kLongerThanByte = 0xFF;
constexpr std::uint16_t kLongerThanWord = 0xFFFF;
/// In place of a 16-bit length: another length follows, and it counts UTF-16 units.
constexpr std::uint16_t kWideMarker = 0xFFFE;

struct StringLength {
    std::uint32_t length = 0;
    bool isWideMarker = false;
};

StringLength ReadStringLength(Archive& archive)
{
    const auto byte = archive.Read<std::uint8_t>();
    if (byte != kLongerThanByte)
        return {byte};
    const auto word = archive.Read<std::uint16_t>();
    if (word != kLongerThanWord)
        return {word, word == kWideMarker};
    return {archive.Read<std::uint32_t>()};
}

}  // namespace

Archive::Archive(CDoruvStream& stream, const ArchiveContext& context)
    : context(context), stream(stream), loading(stream.IsLoading())
{
}

void Archive::Seek(std::int64_t position)
{
    if (!loading || position < 0 || static_cast<std::size_t>(position) > GetPosition() + GetBytesLeft())
        Fail("position outside the data");
    stream.SetPosition(static_cast<std::size_t>(position));
}

void Archive::Skip(std::int64_t size)
{
    Seek(static_cast<std::int64_t>(GetPosition() + CheckCount(size)));
}

std::size_t Archive::TransferCount(std::size_t count, std::size_t elementSize)
{
    return CheckCount(Exchange(static_cast<std::int32_t>(count)), elementSize);
}

std::size_t Archive::CheckCount(std::int64_t count, std::size_t elementSize) const
{
    if (count < 0 || (loading && elementSize != 0 && static_cast<std::size_t>(count) > GetBytesLeft() / elementSize))
        Fail("count beyond the end of the data");
    return static_cast<std::size_t>(count);
}

void Archive::TransferShared(SharedBytes& bytes, std::int64_t size)
{
    if (size == 0) {
        if (loading)
            bytes = nullptr;
    } else if (context.sharedBlocks) {
        TransferReference(bytes);
    } else if (loading) {
        Bytes content;
        TransferElements(content, size);
        bytes = ShareBytes(std::move(content));
    } else if (const ByteView view = ViewOf(bytes); stream.Write(view.data(), view.size()) != view.size()) {
        Fail("write failed");
    }
}

void Archive::TransferBytes(void* data, std::size_t size)
{
    if ((loading ? stream.Read(data, size) : stream.Write(data, size)) != size)
        Fail(loading ? "unexpected end of the data" : "write failed");
}

ScopedValue<int> Archive::Nest()
{
    // Also when storing: what could not be opened again must not be reported as saved.
    if (depth >= kMaxDepth)
        Fail("records nested too deeply");
    return {depth, depth + 1};
}

void Archive::Fail(const char* what) const
{
    throw ArchiveError(std::string(what) + " at byte " + std::to_string(GetPosition()));
}

void Archive::TransferField(std::string& text)
{
    if (loading)
        text = ReadString();
    else
        WriteString(text);
}

void Archive::WriteString(std::string& text)
{
    if (text.size() < kLongerThanByte) {
        Write(static_cast<std::uint8_t>(text.size()));
    } else if (text.size() < kWideMarker) {
        Write(kLongerThanByte);
        Write(static_cast<std::uint16_t>(text.size()));
    } else {
        Write(kLongerThanByte);
        Write(kLongerThanWord);
        Write(static_cast<std::uint32_t>(text.size()));
    }
    TransferBytes(text.data(), text.size());
}

std::string Archive::ReadString()
{
    const StringLength narrow = ReadStringLength(*this);
    if (!narrow.isWideMarker) {
        std::string text(CheckCount(narrow.length), '\0');
        TransferBytes(text.data(), text.size());
        return text;
    }
    const StringLength wide = ReadStringLength(*this);
    Require(!wide.isWideMarker, "damaged string");
    std::u16string units(CheckCount(wide.length, sizeof(char16_t)), u'\0');
    TransferBytes(units.data(), units.size() * sizeof(char16_t));
    std::optional<std::string> text = Utf16To8(units);
    Require(text.has_value(), "damaged string");
    return std::move(*text);
}

}  // namespace Zuverida
