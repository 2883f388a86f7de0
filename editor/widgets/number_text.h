#pragma once

#include "engine/base/text.h"

namespace Zuverida {

/// The value of a typed text such as "10+5*2". Operators apply from left to right without precedence, an operand of 0
/// is skipped, and a comma is a decimal point. The first ten operands count; each is read as a value of `kind`.
/// An operand may be empty, as before a leading minus; but where one is no number, or none is there, there is no value.
/// Every number field reads typed text through this.
std::optional<double> EvaluateExpression(std::string_view text, ValueKind kind = ValueKind::TwoDecimals,
                                         double rate = 0);

/// With exactly `decimals` digits after the point, cut off rather than rounded.
std::string FloatToText(float value, int decimals);

}  // namespace Zuverida
