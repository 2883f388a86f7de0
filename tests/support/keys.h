#pragma once

#include "engine/curves/keys/key_array_kinds.h"

#include <gtest/gtest.h>

namespace Zuverida {

/// Adds a key of a vector kind with a value, or of a rotation kind with the angle `value.x`.
template <typename Array>
auto& PutKey(Array& keys, int frame, const KeyVector& value)
{
    std::remove_reference_t<decltype(keys.GetKey(0))> key;
    key.frame = frame;
    if constexpr (requires { key.angle; })
        key.angle = value.x;
    else
        key.value = value;
    return keys.AddKey(key);
}

inline std::vector<int> FramesOf(const CKeyArray& keys)
{
    std::vector<int> frames;
    for (int i = 0; i < keys.GetKeyCount(); ++i)
        frames.push_back(keys.GetKey(i).frame);
    return frames;
}

inline testing::AssertionResult IsNear(const KeyVector& actual, const KeyVector& expected, double tolerance = 1e-3)
{
    if ((actual - expected).ToVector3().Length() <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "is (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

}  // namespace Zuverida
