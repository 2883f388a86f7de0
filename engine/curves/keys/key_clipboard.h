#pragma once

#include "engine/curves/keys/key_value.h"

#include <array>
#include <vector>

namespace Zuverida {

/// One key as twelve numbers. The first three are its value; what follows depends on the kind (see `CKey`).
struct KeyRow {
    static constexpr double kNoFrame = -1000000.0;

    std::array<double, 11> columns{};
    double frame = kNoFrame;

    KeyVector GetVector(std::size_t first) const { return {columns[first], columns[first + 1], columns[first + 2]}; }
    void SetVector(std::size_t first, const KeyVector& vector);
    void Serialize(Archive& archive);
};

/// What is copied, pasted and exported of one key array: its selected keys, or its own value when it has no keys.
struct KEY_CLIPBOARD {
    KeyKind kind = KeyKind::None;
    std::vector<KeyRow> rows;
    bool hasValue = false;
    KeyVector value;
    QUATERNION orientation;

    void SetValue(const KeyVector& newValue, const QUATERNION& newOrientation = {});
    void Serialize(Archive& archive);
};

}  // namespace Zuverida
