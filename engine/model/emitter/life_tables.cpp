#include "engine/model/emitter/life_tables.h"

namespace Zuverida {

void LifeTables::CombineFactors(int sampleCount)
{
    const bool constant = velocity.constant && weight.constant && spin.constant && size.constant &&
                          size.second.constant && size.third.constant && visibility.constant;
    rows.resize(constant ? 1 : sampleCount + 1);
    for (int position = 0; position < std::ssize(rows); ++position)
        rows[position] = GatherFactors(position);
}

LifeFactors LifeTables::GatherFactors(int position) const
{
    float width, height, depth;
    size.EvaluateSizeTables(position, width, height, depth);
    return {.velocity = velocity.GetFactor(position),
            .weight = weight.GetFactor(position),
            .spin = spin.GetFactor(position),
            .width = width,
            .heightOverWidth = width == 0 ? 0 : height / width,
            .depth = depth,
            .visibility = visibility.GetCyclicValue(position)};
}

}  // namespace Zuverida
