#include "tests/support/drawn_frame.h"

#include "engine/runtime/state/emitter.h"

namespace Zuverida {

DrawnFrame::DrawnFrame(CDoruvEmitter& emitter, const RenderRequest& request, const ViewTransform& transform)
    : is3d(emitter.Is3d())
{
    CParticleSorter& sorter = GetParticleSorter(emitter);
    summary = sorter.PrepareRenderArrays(request);
    for (int i = 0; i < summary.arrays; ++i) {
        arrays.push_back(sorter.GetRenderArrayData(i).value());
        memory.emplace_back(arrays[i].end * arrays[i].elementSize, std::byte{0xFF});
        sorter.SetRenderArrayData(i, memory[i].data());
    }
    sorter.FillRenderArrays(transform);
    while (const auto draw = sorter.NextRenderState()) {
        draws.push_back({draw->firstIndex, draw->indexCount, draw->material});
        while (const auto change = sorter.GetNextRenderStateChange())
            draws.back().changes.push_back(*change);
    }
}

int DrawnFrame::Index(int place) const
{
    const int array = summary.arrays - 1;
    return arrays.at(array).elementSize == 4 ? Read<int>(array, place) : Read<std::uint16_t>(array, place);
}

VECTOR3 DrawnFrame::Position(int vertex) const
{
    const auto [x, y] = Read<VECTOR2>(0, vertex);
    return {x, y, is3d ? Read<float>(0, vertex, 8) : 0};
}

}  // namespace Zuverida
