#pragma once

#include "engine/graphics/meshes/layouts/mesh_particle_context.h"
#include "engine/runtime/render/render_arrays.h"

#include <optional>

namespace Zuverida {

struct PassRange;
struct RenderFrame;
struct TechniqueSetup;

/// The arrays of one frame: which there are, which vertices each covers, and where the host has put them.
class ArrayLayout {
public:
    /// Also gives every pass of the frame its vertices. The largest vertices come first, so that the arrays which only
    /// some passes need stay short.
    void BuildArrayLayout(RenderFrame& frame, const TechniqueSetup& setup, const LayoutRequest& wanted, bool is3d);

    const LayoutRequest& GetRequest() const { return request; }
    const VERTEX_FORMAT& GetFormat() const { return format; }
    /// 2 or 3, without the extra ones.
    int GetPositionComponents() const { return positionComponents; }
    int GetArrayCount() const { return interleaved ? 2 : static_cast<int>(arrays.size()); }

    std::optional<RENDER_ARRAY_INFO> Describe(int index) const;
    bool Bind(int index, std::byte* data, int stride);

    /// Without memory when the frame has no such array, or the host has not placed it.
    MeshVertexStream GetStream(RenderArrayKind kind) const;
    /// The same for one of a vertex's coordinate values.
    MeshVertexStream GetCoordinateStream(int offset) const;

private:
    struct RENDER_ARRAY {
        RenderArrayKind kind;
        int index;
        int elementSize;
        int first = 0;
        int end = 0;
        MeshVertexStream stream;

        void Cover(const PassRange& range);
    };

    void PlacePasses(RenderFrame& frame);
    void ChooseFormat(const RenderFrame& frame, const TechniqueSetup& setup);
    void ListAttributes(int vertexCount);
    void CoverPasses();
    RENDER_ARRAY& AddArray(RenderArrayKind kind, int components, int index = 0);
    int GetValuesPerCoordinateArray() const { return format.Has(VERTEX_FORMAT::kPackedCoordinates) ? 4 : 2; }
    int CountValues(int coordinateCount) const;
    int GetInterleavedSize() const;
    void BindInterleaved(std::byte* data, int stride);

    LayoutRequest request;
    VERTEX_FORMAT format;
    int positionComponents = 2;
    bool interleaved = false;
    std::vector<RENDER_ARRAY> arrays;  ///< the position first and the indices last
    int firstCoordinateArray = 0;
    std::vector<PassRange*> passOrder;
};

}  // namespace Zuverida
