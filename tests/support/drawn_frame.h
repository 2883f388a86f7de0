#pragma once

#include "engine/runtime/render/particle_sorter.h"

#include <cstring>
#include <vector>

namespace Zuverida {

/// One frame of an emitter, taken as a host would take it. Each array has exactly the memory that it asks for, and
/// what is not written there reads as NaN.
struct DrawnFrame {
    struct Draw {
        int firstIndex, indexCount, material;
        std::vector<STATE_CHANGE> changes;
    };

    explicit DrawnFrame(CDoruvEmitter& emitter, const RenderRequest& request = {}, const ViewTransform& transform = {});

    /// What lies `offset` bytes into an element of an array.
    template <class Value>
    Value Read(int array, int element, int offset = 0) const
    {
        Value value;
        std::memcpy(static_cast<void*>(&value), &memory.at(array).at(element * arrays[array].elementSize + offset),
                    sizeof value);
        return value;
    }
    int Index(int place) const;
    /// Of a vertex; z is 0 in 2D.
    VECTOR3 Position(int vertex) const;
    /// The middle of the quad that is drawn at `place`, in a frame that has only quads.
    VECTOR3 QuadCentre(int place) const { return (Position(Index(6 * place)) + Position(Index(6 * place + 5))) / 2; }

    RenderSummary summary;
    std::vector<RENDER_ARRAY_INFO> arrays;
    std::vector<std::vector<std::byte>> memory;
    std::vector<Draw> draws;
    bool is3d;
};

}  // namespace Zuverida
