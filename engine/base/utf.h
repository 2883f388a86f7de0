#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Zuverida {

// Each conversion answers nothing when the text ends inside a sequence or is ill-formed UTF-8.
// A lone surrogate or a value above U+10FFFF becomes U+FFFD, except that `Utf32To8` refuses it.

std::optional<std::u16string> Utf8To16(std::string_view text);
std::optional<std::u32string> Utf8To32(std::string_view text);
std::optional<std::string> Utf16To8(std::u16string_view text);
std::optional<std::u32string> Utf16To32(std::u16string_view text);
std::optional<std::string> Utf32To8(std::u32string_view text);
std::optional<std::u16string> Utf32To16(std::u32string_view text);

}  // namespace Zuverida
