#pragma once

#include "engine/runtime/render/filling/fill_target.h"

namespace Zuverida {

class MESH_COMPI;
struct MeshPiece;

/// Writes the vertices of model particles, and lists their triangles in the frame. It keeps its scratch memory from
/// batch to batch.
class MeshFiller {
public:
    /// Also gives the triangles their distances if the batch is sorted.
    void FillBatch(const FillTarget& target, const RENDER_BATCH& batch);

private:
    /// How far a pass has come.
    struct Cursor {
        int vertex = 0;
        int record = 0;
    };

    void BeginPass(const RENDER_BATCH& batch, const RENDER_PASS& pass);
    void FillPass(const FillTarget& target, const RENDER_BATCH& batch, int passIndex);
    /// Answers the share of its first texture that the piece covers, when that is measured.
    double WritePiece(const ArrayLayout& arrays, const MeshPiece& piece, const RENDER_PASS& pass, int firstVertex);
    void WriteTangentFrames(const ArrayLayout& arrays, int firstVertex, int vertexCount) const;
    void ListTriangles(const FillTarget& target, const RENDER_BATCH& batch, int passIndex, const MESH_COMPI& layout,
                       Cursor cursor) const;
    float GetDistance(const MESH_COMPI& layout, MESH_TRIANGLE triangle, const VECTOR3& hostEye) const;

    MESH_PARTICLE_CONTEXT context;
    std::vector<MeshTextureChannel> channels;

    struct TangentFrame {
        VECTOR3 normal;
        MeshTangent tangent;
    };
    /// Layouts write a tangent with its handedness, where a host's arrays have a tangent and a binormal.
    std::vector<TangentFrame> tangentFrames;
};

}  // namespace Zuverida
