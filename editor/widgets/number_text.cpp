#include "editor/widgets/number_text.h"

#include "engine/base/numbers.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr int kMaxOperands = 10;

double Apply(char operation, double left, double right)
{
    switch (operation) {
    case '-':
        return left - right;
    case '*':
        return left * right;
    case '/':
        return left / right;
    default:
        return left + right;
    }
}

}  // namespace

std::optional<double> EvaluateExpression(std::string_view text, ValueKind kind, double rate)
{
    double result = 0;
    bool hasNumber = false;
    char operation = '+';
    for (int count = 0; count < kMaxOperands; ++count) {
        const std::size_t end = text.find_first_of("+-*/");
        std::string operand(text.substr(0, end));
        std::ranges::replace(operand, ',', '.');
        if (operand.find_first_not_of(" \t") != std::string::npos) {
            const std::optional<double> value = ReadValue(operand, kind, rate);
            if (!value)
                return std::nullopt;
            hasNumber = true;
            if (*value != 0)
                result = Apply(operation, result, *value);
        }
        if (end == text.npos)
            break;
        operation = text[end];
        text.remove_prefix(end + 1);
    }
    return hasNumber ? std::optional(result) : std::nullopt;
}

std::string FloatToText(float value, int decimals)
{
    const int whole = TruncateToInt(value);
    const std::string integer = whole == 0 && value < 0 ? "-0" : std::to_string(whole);
    if (decimals <= 0)
        return integer;
    const float fraction = std::abs(value - std::trunc(value));
    std::string digits = std::to_string(TruncateToInt(fraction * std::pow(10.0f, static_cast<float>(decimals))));
    if (std::ssize(digits) < decimals)
        digits.insert(0, decimals - digits.size(), '0');
    return integer + "." + digits;
}

}  // namespace Zuverida
