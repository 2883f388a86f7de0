#include "engine/base/text.h"

#include "engine/base/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <unordered_set>

namespace Zuverida {
namespace {

constexpr std::string_view kDegreeSign = "\xC2\xB0";

/// How many of the last field of a time code make a second.
double UnitsPerSecond(ValueKind kind, double rate)
{
    return kind == ValueKind::TimeHundredths ? 100 : rate > 0 ? rate : 30;
}

std::string TwoDigits(int number)
{
    return (number < 10 ? "0" : "") + std::to_string(number);
}

std::string FormatTimeCode(double value, ValueKind kind, double rate)
{
    const double magnitude = ClampFinite(std::abs(value), 0.0, 1e9);
    int seconds = TruncateToInt(magnitude);
    // Frames go to the nearest; hundredths are cut off, after an allowance for 0.29 being held as 0.28999.
    const double perSecond = UnitsPerSecond(kind, rate);
    const double fraction = magnitude - seconds;
    // A frame is the fraction divided by a frame's length, which rounds otherwise than times the rate at a half.
    int units = TruncateToInt(kind == ValueKind::TimeHundredths ? fraction * perSecond + 1e-6
                                                                : fraction / (1 / perSecond) + 0.5);
    if (units >= perSecond) {
        units = 0;
        ++seconds;
    }
    std::string text = value < 0 && (seconds != 0 || units != 0) ? "-" : "";
    if (kind != ValueKind::ShortTimeFrames)
        text += std::to_string(seconds / 3600) + ":";
    return text + TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60) + ":" + TwoDigits(units);
}

/// Takes the field after the last colon off the text.
int ReadTimeCodeField(std::string_view& text)
{
    const std::size_t colon = text.rfind(':');
    const int field = ParseInt(text.substr(colon + 1));
    text = text.substr(0, colon == text.npos ? 0 : colon);
    return field;
}

double ParseTimeCode(std::string_view text, ValueKind kind, double perSecond)
{
    const int last = ReadTimeCodeField(text);
    double seconds = kind == ValueKind::TimeHundredths ? last / perSecond : last * (1 / perSecond);
    for (const double unit : {1, 60, 3600})
        seconds += ReadTimeCodeField(text) * unit;
    return seconds;
}

std::string FormatByteSize(double bytes)
{
    for (const auto& [unit, suffix] : {std::pair{1048576, " MB"}, {1024, " KB"}}) {
        if (bytes >= unit) {
            const int hundredths = TruncateToInt(bytes * 100 / unit);
            return std::to_string(hundredths / 100) + "." + TwoDigits(hundredths % 100) + suffix;
        }
    }
    return std::to_string(TruncateToInt(bytes)) + " B";
}

std::string FormatHexadecimal(std::uint32_t value)
{
    std::string text;
    do
        text.insert(text.begin(), "0123456789ABCDEF"[value % 16]);
    while (value /= 16);
    return text;
}

template <typename Number, typename... Options>
Number ParseLeading(std::string_view text, Options... options)
{
    text.remove_prefix(std::min(text.find_first_not_of(" \t\r\n"), text.size()));
    text.remove_prefix(text.starts_with('+'));
    Number number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number, options...);
    return number;
}

std::string_view TrimBlanks(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\r\n";
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

/// Takes `suffix`, and the blanks before it, off the end of the text when it is there.
std::string_view WithoutSuffix(std::string_view text, std::string_view suffix)
{
    return text.ends_with(suffix) ? TrimBlanks(text.substr(0, text.size() - suffix.size())) : text;
}

/// The whole text, after blanks, must be one finite decimal number.
std::optional<double> ReadDecimal(std::string_view text)
{
    text = TrimBlanks(text);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(number))
        return std::nullopt;
    return number;
}

/// A time code has up to four fields of digits, any of them empty but not all.
bool IsTimeCode(std::string_view text)
{
    text.remove_prefix(text.starts_with('-'));
    int fields = 1;
    bool hasDigits = false;
    for (const char c : text) {
        if (c == ':')
            ++fields;
        else if (c >= '0' && c <= '9')
            hasDigits = true;
        else if (c != ' ')
            return false;
    }
    return hasDigits && fields <= 4;
}

bool IsHexadecimal(std::string_view text)
{
    constexpr std::size_t kMaxDigits = 8;
    return !text.empty() && text.size() <= kMaxDigits &&
           text.find_first_not_of("0123456789ABCDEFabcdef") == std::string_view::npos;
}

}  // namespace

std::string FormatValue(double value, ValueKind kind, double rate)
{
    switch (kind) {
    case ValueKind::TimeHundredths:
    case ValueKind::TimeFrames:
    case ValueKind::ShortTimeFrames:
        return FormatTimeCode(value, kind, rate);
    case ValueKind::Percent:
        return FormatFixed(value, 1) + "%";
    case ValueKind::WholePercent:
        return std::to_string(TruncateToInt(value)) + "%";
    case ValueKind::OneDecimal:
        return FormatFixed(value, 1);
    case ValueKind::TwoDecimals:
        return FormatFixed(value, 2);
    case ValueKind::DegreesOneDecimal:
        return FormatFixed(value, 1).append(kDegreeSign);
    case ValueKind::DegreesTwoDecimals:
        return FormatFixed(value, 2).append(kDegreeSign);
    case ValueKind::Integer:
        return std::to_string(TruncateToInt(value));
    case ValueKind::Hexadecimal:
        return FormatHexadecimal(static_cast<std::uint32_t>(TruncateToInt(value)));
    case ValueKind::ByteSize:
        break;
    }
    return FormatByteSize(value);
}

double ParseValue(std::string& text, ValueKind kind, double rate)
{
    switch (kind) {
    case ValueKind::TimeHundredths:
    case ValueKind::TimeFrames:
    case ValueKind::ShortTimeFrames: {
        const bool negative = text.starts_with('-');
        if (negative)
            text.erase(0, 1);
        const double seconds = ParseTimeCode(text, kind, UnitsPerSecond(kind, rate));
        return negative ? -seconds : seconds;
    }
    case ValueKind::Percent:
    case ValueKind::WholePercent:
        if (text.ends_with('%'))
            text.pop_back();
        break;
    default:
        break;
    }
    return ParseValue(std::string_view(text), kind, rate);
}

double ParseValue(std::string_view text, ValueKind kind, double rate)
{
    switch (kind) {
    case ValueKind::TimeHundredths:
    case ValueKind::TimeFrames:
    case ValueKind::ShortTimeFrames: {
        std::string copy(text);
        return ParseValue(copy, kind, rate);
    }
    case ValueKind::Hexadecimal:
        return static_cast<std::int32_t>(ParseLeading<std::uint32_t>(text, 16));
    case ValueKind::Percent:
    case ValueKind::OneDecimal:
    case ValueKind::TwoDecimals:
    case ValueKind::DegreesOneDecimal:
    case ValueKind::DegreesTwoDecimals:
        return ParseDouble(text);
    case ValueKind::WholePercent:
    case ValueKind::Integer:
    case ValueKind::ByteSize:
        break;
    }
    // As any kind that has no display of its own is shown as a byte size, it is read back as a whole number.
    return ParseInt(text);
}

std::optional<double> ReadValue(std::string_view text, ValueKind kind, double rate)
{
    text = TrimBlanks(text);
    switch (kind) {
    case ValueKind::TimeHundredths:
    case ValueKind::TimeFrames:
    case ValueKind::ShortTimeFrames:
        return IsTimeCode(text) ? std::optional(ParseValue(text, kind, rate)) : std::nullopt;
    case ValueKind::Hexadecimal:
        return IsHexadecimal(text) ? std::optional(ParseValue(text, kind, rate)) : std::nullopt;
    case ValueKind::Percent:
        return ReadDecimal(WithoutSuffix(text, "%"));
    case ValueKind::OneDecimal:
    case ValueKind::TwoDecimals:
        return ReadDecimal(text);
    case ValueKind::DegreesOneDecimal:
    case ValueKind::DegreesTwoDecimals:
        return ReadDecimal(WithoutSuffix(text, kDegreeSign));
    case ValueKind::WholePercent:
        text = WithoutSuffix(text, "%");
        break;
    case ValueKind::Integer:
        break;
    case ValueKind::ByteSize:
    default:
        for (const std::string_view unit : {"MB", "KB", "B"}) {
            if (text.ends_with(unit)) {
                text = WithoutSuffix(text, unit);
                break;
            }
        }
        break;
    }
    // Whole numbers take a typed fraction and drop it, as they drop it from every value they are given.
    const std::optional<double> number = ReadDecimal(text);
    return number ? std::optional(std::trunc(*number)) : std::nullopt;
}

std::string FormatFixed(double value, int decimals)
{
    constexpr int kLongestWholePart = std::numeric_limits<double>::max_exponent10 + 3;
    std::string text(kLongestWholePart + decimals, '\0');
    const char* end =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals).ptr;
    return text.substr(0, end - text.data());
}

double ParseDouble(std::string_view text)
{
    const auto number = ParseLeading<double>(text);
    return std::isfinite(number) ? number : 0;
}

int ParseInt(std::string_view text)
{
    return ParseLeading<int>(text);
}

std::string MakeUniqueName(const std::string& base, std::span<const std::string> names)
{
    const std::unordered_set<std::string_view> taken(names.begin(), names.end());
    std::string name = base;
    for (int number = 2; taken.contains(name); ++number)
        name = base + std::to_string(number);
    return name;
}

std::string ToLowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
    return lower;
}

}  // namespace Zuverida
