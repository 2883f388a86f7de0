#include "engine/base/axes.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr std::array<AxisConversion, kAxisConventionCount> MakeConversions()
{
    constexpr VECTOR3 kSigns[] = {{1, 1, 1},   {-1, 1, 1},  {1, -1, 1},  {1, 1, -1},
                                  {-1, -1, 1}, {-1, 1, -1}, {1, -1, -1}, {-1, -1, -1}};
    constexpr std::array<std::uint8_t, 3> kOrders[] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1},
                                                       {0, 2, 1}, {1, 2, 0}, {2, 1, 0}};
    std::array<AxisConversion, kAxisConventionCount> table{};
    auto entry = table.begin();
    for (const VECTOR3& sign : kSigns)
        for (const auto& order : kOrders)
            *entry++ = {order, {sign[order[0]], sign[order[1]], sign[order[2]]}};
    return table;
}

}  // namespace

constinit const std::array<AxisConversion, kAxisConventionCount> AxisConversionTable = MakeConversions();

bool SetAxisConvention(int convention)
{
    if (convention < 0 || convention >= kAxisConventionCount)
        return false;
    constexpr VECTOR3 kProbe{1, 2, 3};
    const VECTOR3 converted = AxisConversionTable[convention](kProbe);
    const auto inverse = std::ranges::find_if(AxisConversionTable,
                                              [&](const AxisConversion& undo) { return undo(converted) == kProbe; });
    AxisInputIndex = convention;
    AxisOutputIndex = static_cast<int>(inverse - AxisConversionTable.begin());
    return true;
}

}  // namespace Zuverida
