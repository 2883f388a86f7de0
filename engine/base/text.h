#pragma once

// Numbers as text and back. Nothing here depends on the locale.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Zuverida {

enum class ValueKind {
    TimeHundredths = 0,  ///< 1:02:05:50
    TimeFrames = 1,      ///< 1:02:05:13
    Percent = 2,         ///< 12.3%
    OneDecimal = 3,
    Integer = 4,
    ByteSize = 5,  ///< 1.50 MB
    TwoDecimals = 6,
    WholePercent = 7,
    ShortTimeFrames = 8,  ///< 02:05:13, without the hours
    Hexadecimal = 9,
    DegreesOneDecimal = 10,
    DegreesTwoDecimals = 11,
};

/// Times are seconds; `rate` is their frames per second, with 0 standing for 30.
std::string FormatValue(double value, ValueKind kind, double rate = 0);
/// Reads what `FormatValue` wrote or a user typed. Text that is no number gives 0.
double ParseValue(std::string_view text, ValueKind kind, double rate = 0);
/// The same, and takes a time code's leading "-" and a percentage's trailing "%" off the text.
double ParseValue(std::string& text, ValueKind kind, double rate = 0);
/// Reads what a user typed as `ParseValue` does, but only a text that is a number of `kind` and nothing else: blanks
/// around it and the unit that `FormatValue` writes may stand with it. Anything else, and a blank text, gives none.
std::optional<double> ReadValue(std::string_view text, ValueKind kind, double rate = 0);

/// With exactly `decimals` digits after the point, as "%.*f".
std::string FormatFixed(double value, int decimals);
/// The longest number at the start of the text, after any blanks; 0 when there is none.
double ParseDouble(std::string_view text);
int ParseInt(std::string_view text);

/// `base` when it is not among `names`, else the first of base2, base3 ... that is not.
std::string MakeUniqueName(const std::string& base, std::span<const std::string> names);

/// Changes the letters A to Z only.
std::string ToLowerAscii(std::string_view text);

/// The line end of the text files that the programs write.
inline void AppendNewLine(std::string& text)
{
    text += "\r\n";
}

}  // namespace Zuverida
