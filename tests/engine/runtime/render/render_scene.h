#pragma once

#include "engine/runtime/render/bounding_box.h"
#include "engine/runtime/render_states/depth_sort.h"
#include "engine/runtime/render_states/render_changes.h"
#include "tests/support/drawn_frame.h"
#include "tests/support/running_effect.h"

#include <gtest/gtest.h>

namespace Zuverida {

/// A type with one particle of size 10 that stands at the emitter for 5 s.
inline CParticlesLib& AddSingle(CParticleSystemLib& emitter)
{
    CParticlesLib& type = TypeBuilder(emitter).Life(5);
    type.singleParticle = true;
    return type;
}

/// A type that gives birth to a few particles in every step.
inline CParticlesLib& AddStream(CParticleSystemLib& emitter, float velocity = 100)
{
    return TypeBuilder(emitter).Life(5).Number(10).Velocity(velocity);
}

/// Its particles fly off in all directions.
inline std::shared_ptr<CParticleSystemLib> Make3dEmitter()
{
    auto emitter = MakeSteadyEmitter();
    SetShape(*emitter, ShapeKind::Point, 0, 0, true);
    SetRange(emitter->Curve(EmitterParam::EmissionRange), 0, 360);
    return emitter;
}

inline CMaterial& MaterialOf(CParticlesLib& type)
{
    return *type.materialLink.Resolve();
}

/// Another layer with the pictures of the first.
inline CTrackMaterial& AddLayer(CParticlesLib& type, BlendMode blending)
{
    return MaterialOf(type).AddLayer(CPictureListLib(MaterialOf(type).GetLayerPicture(0)), blending);
}

/// Stands in for the atlas packer: puts the frames of all layers, in their order, on these pages.
inline void PlaceOnPages(CParticlesLib& type, std::vector<int> pages)
{
    type.ResolveMaterial();
    auto page = pages.begin();
    for (LAYER_FRAMES& table : type.materialLink.frameTables)
        for (MATERIAL_FRAME& frame : table.frames)
            frame.page = page != pages.end() ? *page++ : 0;
}

inline std::vector<int> ValuesOf(const DrawnFrame::Draw& draw, StateChangeKind kind)
{
    std::vector<int> values;
    for (const STATE_CHANGE& change : draw.changes) {
        if (change.kind == kind)
            values.push_back(change.value);
    }
    return values;
}

inline testing::AssertionResult IsNear(const VECTOR3& actual, const VECTOR3& expected, float tolerance = 0.05f)
{
    if (actual.Distance(expected) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace Zuverida
