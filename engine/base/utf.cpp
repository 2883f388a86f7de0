#include "engine/base/utf.h"

#include <algorithm>
#include <bit>

namespace Zuverida {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kAfterSurrogates = 0xE000;
constexpr char32_t kFirstPaired = 0x10000;
/// The smallest code point that needs 1, 2, 3 and 4 bytes of UTF-8.
constexpr char32_t kSmallestOfLength[] = {0, 0x80, 0x800, kFirstPaired};

bool IsScalarValue(char32_t code)
{
    return code < kHighSurrogates || (code >= kAfterSurrogates && code <= kLastCodePoint);
}

// The decoders take one code point off the front of a text that is not empty.

std::optional<char32_t> Decode(std::string_view& text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    const auto ones = static_cast<std::size_t>(std::countl_one(lead));
    const std::size_t length = std::max<std::size_t>(ones, 1);
    if (ones == 1 || ones > 4 || length > text.size())
        return std::nullopt;
    char32_t code = lead & (0x7F >> ones);
    for (const char follower : text.substr(1, length - 1)) {
        if ((follower & 0xC0) != 0x80)
            return std::nullopt;
        code = code << 6 | (follower & 0x3F);
    }
    text.remove_prefix(length);
    return code >= kSmallestOfLength[length - 1] && IsScalarValue(code) ? std::optional(code) : std::nullopt;
}

std::optional<char32_t> Decode(std::u16string_view& text)
{
    const char32_t first = text.front();
    text.remove_prefix(1);
    if (first < kHighSurrogates || first >= kLowSurrogates)
        return first;
    if (text.empty())
        return std::nullopt;
    const char32_t second = text.front();
    if (second < kLowSurrogates || second >= kAfterSurrogates)
        return first;
    text.remove_prefix(1);
    return kFirstPaired + ((first - kHighSurrogates) << 10) + (second - kLowSurrogates);
}

std::optional<char32_t> Decode(std::u32string_view& text)
{
    const char32_t code = text.front();
    text.remove_prefix(1);
    return code;
}

void Encode(char32_t code, std::string& text)
{
    const auto followers = std::ranges::upper_bound(kSmallestOfLength, code) - kSmallestOfLength - 1;
    const unsigned lengthBits = followers == 0 ? 0 : 0xFF80u >> followers;
    text += static_cast<char>(lengthBits | code >> 6 * followers);
    for (auto i = followers - 1; i >= 0; --i)
        text += static_cast<char>(0x80 | (code >> 6 * i & 0x3F));
}

void Encode(char32_t code, std::u16string& text)
{
    if (code < kFirstPaired) {
        text += static_cast<char16_t>(code);
    } else {
        text += static_cast<char16_t>(kHighSurrogates + ((code - kFirstPaired) >> 10));
        text += static_cast<char16_t>(kLowSurrogates + (code & 0x3FF));
    }
}

void Encode(char32_t code, std::u32string& text)
{
    text += code;
}

template <typename Target, typename Source>
std::optional<Target> Convert(Source source)
{
    Target target;
    while (!source.empty()) {
        const std::optional<char32_t> code = Decode(source);
        if (!code)
            return std::nullopt;
        Encode(IsScalarValue(*code) ? *code : kReplacement, target);
    }
    return target;
}

}  // namespace

std::optional<std::u16string> Utf8To16(std::string_view text)
{
    return Convert<std::u16string>(text);
}

std::optional<std::u32string> Utf8To32(std::string_view text)
{
    return Convert<std::u32string>(text);
}

std::optional<std::string> Utf16To8(std::u16string_view text)
{
    return Convert<std::string>(text);
}

std::optional<std::u32string> Utf16To32(std::u16string_view text)
{
    return Convert<std::u32string>(text);
}

std::optional<std::string> Utf32To8(std::u32string_view text)
{
    return std::ranges::all_of(text, IsScalarValue) ? Convert<std::string>(text) : std::nullopt;
}

std::optional<std::u16string> Utf32To16(std::u32string_view text)
{
    return Convert<std::u16string>(text);
}

}  // namespace Zuverida
