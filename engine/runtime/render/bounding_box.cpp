#include "engine/runtime/render/bounding_box.h"

#include "engine/graphics/meshes/mesh_model.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/geometry/model_placer.h"
#include "engine/runtime/geometry/quad_builder.h"
#include "engine/runtime/render/strip_quads.h"
#include "engine/runtime/render_states/render_changes.h"
#include "engine/runtime/simulation/particle_iterator.h"
#include "engine/runtime/state/context.h"
#include "engine/runtime/state/emitter.h"

namespace Zuverida {
namespace {

void Reset(EmitterBounds& box)
{
    box.minimum = box.maximum = {};
    box.valid = false;
}

void Extend(EmitterBounds& box, const VECTOR3& point)
{
    if (!point.IsFinite())
        return;
    if (!std::exchange(box.valid, true))
        box.minimum = box.maximum = point;
    for (int axis = 0; axis < 3; ++axis) {
        box.minimum[axis] = std::min(box.minimum[axis], point[axis]);
        box.maximum[axis] = std::max(box.maximum[axis], point[axis]);
    }
}

void Extend(EmitterBounds& box, const PARTICLE_RECT& quad)
{
    for (const VECTOR3& corner : quad.corners)
        Extend(box, corner);
}

void Extend(EmitterBounds& box, const MESH_PART& part, int subMesh, const ModelPlacement& placement)
{
    if (part.vertexSets.empty() || !IsIndexBelow(subMesh, part.vertexSets.front().subMeshIndices.size()))
        return;
    const MESH_VERTEX_SET& positions = part.vertexSets.front();
    for (const int value : positions.subMeshIndices[subMesh].vertexMap)
        Extend(box, placement.At(positions.Values()[value]));
}

void MeasureModels(EmitterBounds& box, CDimension& dimension, const CParticlesLib& type, const LAYER_TABLE& layers)
{
    const ModelPlacer placer(dimension, type);
    ForEachVisibleParticle(dimension, [&](int index, const PARTICLE_VIEW& view) {
        const MESH_MODEL* model = placer.GetModel(index);
        if (!model)
            return;
        const ModelPlacement placement = placer.Place({view, index}, *model);
        for (const MESH_PART& part : model->parts)
            for (const LAYER_SLOT& slot : layers.slots)
                Extend(box, part, part.FindSubMesh(slot.layerIndex), placement);
    });
}

void MeasureQuads(EmitterBounds& box, CDimension& dimension, const CParticlesLib& type, const CTrackMaterial& layer)
{
    QuadBuilder builder(dimension, type, layer);
    ForEachVisibleParticle(dimension, [&](int index, const PARTICLE_VIEW& view) {
        const DrawnParticle particle{view, index};
        Extend(box, builder.BuildQuads({&particle, 1})[0]);
    });
}

void MeasureStrips(EmitterBounds& box, CDimension& dimension)
{
    std::vector<StripQuad>& quads = dimension.GetContext().measuredStrips;
    quads.clear();
    AppendStripQuads(dimension, quads);
    for (const StripQuad& quad : quads)
        Extend(box, quad);
}

void MeasureType(EmitterBounds& box, CDimension& dimension, CParticlesLib& type)
{
    const LayerTables* layers = GetPreparedLayers(type);
    if (!layers)
        return;
    const LAYER_SLOT* flatSlot = layers->scene.Find(0);
    if (type.GetPictureState() > 0)
        MeasureModels(box, dimension, type, layers->scene);
    else if (flatSlot && type.IsStripMode())
        MeasureStrips(box, dimension);
    else if (flatSlot)
        MeasureQuads(box, dimension, type, layers->entries[flatSlot->entries.front()].GetHead());
}

void MeasurePart(CDoruvEmitter& part)
{
    Reset(part.bounds);
    if (!part.active || !part.GetDefinition())
        return;
    PrepareOrientationFrames(part);
    for (const auto& dimension : part.GetDimensionSystem()->Types())
        MeasureType(part.bounds, *dimension, *part.GetDefinition()->GetParticlesType(dimension->GetIndex()));
}

}  // namespace

void RecalcBBox(CDoruvEmitter& emitter)
{
    UpdateViewBasis(emitter);
    Reset(emitter.bounds);
    for (CDoruvEmitter* part : emitter.Parts()) {
        MeasurePart(*part);
        if (part != &emitter && part->bounds.valid) {
            Extend(emitter.bounds, part->bounds.minimum);
            Extend(emitter.bounds, part->bounds.maximum);
        }
    }
}

}  // namespace Zuverida
