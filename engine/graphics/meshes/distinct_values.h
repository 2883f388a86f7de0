#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Zuverida {

/// Numbers values in the order in which they are first met, in constant time each.
/// `Value` is made of 32-bit integers or floats and is compared with `==`, so 0 and -0 are one value.
template <typename Value>
class DistinctValues {
public:
    int FindOrAdd(const Value& value)
    {
        const auto [place, isNew] = numbers.try_emplace(value, static_cast<int>(values.size()));
        if (isNew)
            values.push_back(value);
        return place->second;
    }

    /// The number of each of `list`.
    template <typename Range>
    std::vector<int> FindOrAddAll(const Range& list)
    {
        std::vector<int> map;
        map.reserve(list.size());
        for (const Value& value : list)
            map.push_back(FindOrAdd(value));
        return map;
    }

    std::vector<Value> Take() && { return std::move(values); }

private:
    struct Hash {
        std::size_t operator()(const Value& value) const
        {
            constexpr std::uint32_t kNegativeZero = 0x80000000;
            std::uint64_t hash = 0;
            for (const std::uint32_t word : std::bit_cast<std::array<std::uint32_t, sizeof(Value) / 4>>(value))
                hash = (std::rotl(hash, 23) ^ (word == kNegativeZero ? 0 : word)) * 0x9E3779B97F4A7C15;
            return hash;
        }
    };

    std::unordered_map<Value, int, Hash> numbers;
    std::vector<Value> values;
};

}  // namespace Zuverida
