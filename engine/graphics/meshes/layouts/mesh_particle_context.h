#pragma once

#include "engine/base/colour.h"
#include "engine/graphics/materials/texture_transform.h"
#include "engine/graphics/meshes/sets/mesh_set.h"

#include <cstring>

namespace Zuverida {

class CTrackMaterial;
struct LAYER_FRAMES;

/// The attributes of one particle's sub-mesh once transformed, so that a value shared by many corners is transformed
/// once. The lists only grow, and may be longer than the last particle needed: a steady frame allocates nothing.
struct MESH_SCRATCH {
    /// In the host's axes, indexed by `MESH_COMPI::GetPositionIndex`.
    std::vector<VECTOR3> positions;
    /// Indexed like `positions`; filled only when the context asks for an order.
    std::vector<float> distances;
    std::vector<VECTOR3> normals;
    std::vector<MeshTangent> tangents;
    std::vector<VECTOR3> binormals;
    std::vector<std::uint32_t> colors;
    std::vector<VECTOR2> texCoords;
};

/// One attribute in the host's memory, which need not be aligned. A stream without memory is left out.
struct MeshVertexStream {
    /// The attribute of vertex 0.
    void* data = nullptr;
    /// Bytes from one vertex to the next.
    std::ptrdiff_t stride = 0;

    /// Where a vertex's attribute goes; the next one is `stride` bytes on.
    std::byte* At(std::ptrdiff_t vertex) const { return static_cast<std::byte*>(data) + vertex * stride; }

    template <typename Value>
    void Write(std::ptrdiff_t vertex, const Value& value) const
    {
        std::memcpy(At(vertex), &value, sizeof value);
    }
};

/// One pair of texture coordinates that a pass wants.
struct MeshTextureChannel {
    /// The layer that chooses the frame and moves the texture. Borrowed; without one the coordinates are as stored.
    const LAYER_FRAMES* frameTable = nullptr;
    /// When set, this layer moves the texture in its place.
    const CTrackMaterial* coordinateSource = nullptr;
    /// Added to the particle's seed when a frame is chosen.
    int firstFrameOffset = 0;
    /// Into `MESH_ATTRIBUTE_SELECTION::uvSets`.
    int uvOrdinal = 0;
    /// One float each.
    MeshVertexStream u, v;
};

/// The key that each vertex gets for sorting in ascending order.
enum class MeshDepthOrder {
    None,
    /// The squared distance from the eye.
    NearFirst,
    /// Its negation.
    FarFirst,
};

/// Everything that a layout needs to draw one mesh particle. The renderer keeps one and refills it.
struct MESH_PARTICLE_CONTEXT {
    // The particle, in the engine's axes. A vertex lies at (stored - pivot) * positionMatrix + position.
    VECTOR3 position;
    VECTOR3 pivot;
    Matrix3 positionMatrix;
    /// For normals, tangents and binormals.
    Matrix3 normalMatrix;
    /// 0xAARRGGBB.
    std::uint32_t color = 0xFFFFFFFF;
    int particleNumber = 0;
    /// Milliseconds, as are the times below.
    int age = 0;
    int lifetime = 1;

    /// The time at which layers move their textures.
    int textureTime = 0;
    /// For layers that move over the particle's life: the time that they reach at its end.
    int textureTimeOverLife = 0;

    VECTOR3 eye;
    MeshDepthOrder depthOrder = MeshDepthOrder::None;
    /// Whether `WriteVertices` measures the area that it covers on the first texture. Only statistics want it.
    bool measureTextureArea = false;

    // Where the vertices go.
    int firstVertex = 0;
    ColourFormat colourFormat = ColourFormat::ARGB;
    /// 3 floats.
    MeshVertexStream positions;
    /// 3 floats.
    MeshVertexStream normals;
    /// 4 floats: the direction and the handedness.
    MeshVertexStream tangents;
    /// 32 bits.
    MeshVertexStream colors;
    std::span<const MeshTextureChannel> channels;

    MESH_SCRATCH scratch;
    MATERIAL_STEP_CONTEXT stepContext;
};

}  // namespace Zuverida
