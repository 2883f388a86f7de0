#include "engine/runtime/render/array_layout.h"

#include "engine/runtime/render/render_frame.h"
#include "engine/runtime/render_states/technique_setup.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr int kComponentSize = 4;

/// Bytes, without the position.
int GetVertexSize(const PassRange* range)
{
    const VertexNeeds& needs = range->pass->needs;
    return 4 * needs.colour + 12 * needs.normals + 24 * needs.tangents + 8 * needs.coordinateCount;
}

}  // namespace

void ArrayLayout::RENDER_ARRAY::Cover(const PassRange& range)
{
    if (first == end)
        first = range.firstVertex;
    end = range.firstVertex + range.vertexCount;
}

void ArrayLayout::BuildArrayLayout(RenderFrame& frame, const TechniqueSetup& setup, const LayoutRequest& wanted,
                                   bool is3d)
{
    request = wanted;
    positionComponents = is3d ? 3 : 2;
    PlacePasses(frame);
    ChooseFormat(frame, setup);
    ListAttributes(frame.vertexCount);
    CoverPasses();
    interleaved = std::ssize(arrays) > request.maxArrays;
    arrays.push_back({RenderArrayKind::Index, 0, request.indices32 ? 4 : 2, 0, frame.indexCount});
}

void ArrayLayout::PlacePasses(RenderFrame& frame)
{
    passOrder.clear();
    for (PassRange& range : frame.passRanges)
        passOrder.push_back(&range);
    // For each place the first of the largest that are left is swapped in, so passes of one size need not keep the
    // order in which they were gathered.
    for (auto place = passOrder.begin(); place != passOrder.end(); ++place)
        std::iter_swap(place, std::ranges::max_element(place, passOrder.end(), {}, GetVertexSize));

    int vertex = 0;
    for (PassRange* range : passOrder) {
        range->firstVertex = vertex;
        vertex += range->vertexCount;
    }
}

void ArrayLayout::ChooseFormat(const RenderFrame& frame, const TechniqueSetup& setup)
{
    VertexNeeds needs;
    for (const PassRange& range : frame.passRanges)
        needs.Include(range.pass->needs);
    const auto flagIf = [](bool wanted, VERTEX_FORMAT::Flag flag) { return wanted ? std::int32_t{flag} : 0; };
    format.flags = flagIf(needs.colour, VERTEX_FORMAT::kColour) | flagIf(setup.needsNormals, VERTEX_FORMAT::kNormals) |
                   flagIf(setup.needsTangents, VERTEX_FORMAT::kTangents) |
                   flagIf(setup.usesShaders, VERTEX_FORMAT::kPackedCoordinates);
    format.uvSets = needs.coordinateCount;
}

void ArrayLayout::ListAttributes(int vertexCount)
{
    arrays.clear();
    AddArray(RenderArrayKind::Position, positionComponents + request.extraPositionComponents).end = vertexCount;
    if (format.Has(VERTEX_FORMAT::kNormals))
        AddArray(RenderArrayKind::Normal, 3).end = vertexCount;
    if (format.Has(VERTEX_FORMAT::kTangents)) {
        AddArray(RenderArrayKind::Tangent, 3).end = vertexCount;
        AddArray(RenderArrayKind::Binormal, 3).end = vertexCount;
    }
    if (format.Has(VERTEX_FORMAT::kColour))
        AddArray(RenderArrayKind::Colour, 1);

    firstCoordinateArray = static_cast<int>(arrays.size());
    const int perArray = GetValuesPerCoordinateArray();
    for (int index = 0, left = CountValues(format.uvSets); left > 0; ++index, left -= perArray)
        AddArray(RenderArrayKind::TextureCoordinates, std::min(left, perArray), index);
}

void ArrayLayout::CoverPasses()
{
    for (const PassRange* range : passOrder) {
        const VertexNeeds& needs = range->pass->needs;
        if (needs.colour)
            arrays[firstCoordinateArray - 1].Cover(*range);
        for (int index = 0; index * GetValuesPerCoordinateArray() < CountValues(needs.coordinateCount); ++index)
            arrays[firstCoordinateArray + index].Cover(*range);
    }
}

ArrayLayout::RENDER_ARRAY& ArrayLayout::AddArray(RenderArrayKind kind, int components, int index)
{
    arrays.push_back({kind, index, components * kComponentSize});
    return arrays.back();
}

int ArrayLayout::CountValues(int coordinateCount) const
{
    return format.Has(VERTEX_FORMAT::kPackedCoordinates) ? coordinateCount : 2 * coordinateCount;
}

int ArrayLayout::GetInterleavedSize() const
{
    int size = 0;
    for (const RENDER_ARRAY& attribute : std::span(arrays).first(arrays.size() - 1))
        size += attribute.elementSize;
    const int multiple = std::max(request.componentMultiple, 1) * kComponentSize;
    return (size + multiple - 1) / multiple * multiple;
}

std::optional<RENDER_ARRAY_INFO> ArrayLayout::Describe(int index) const
{
    if (index < 0 || index >= GetArrayCount())
        return std::nullopt;
    const RENDER_ARRAY& array = interleaved && index == 1 ? arrays.back() : arrays[index];
    RENDER_ARRAY_INFO info{array.kind, array.index, array.end, array.elementSize, array.first, array.end - array.first};
    if (interleaved && index == 0) {
        info.kind = RenderArrayKind::Interleaved;
        info.elementSize = GetInterleavedSize();
    }
    return info;
}

bool ArrayLayout::Bind(int index, std::byte* data, int stride)
{
    if (index < 0 || stride < 0)
        return false;
    if (interleaved && index == 0) {
        BindInterleaved(data, stride != 0 ? stride : GetInterleavedSize());
        return true;
    }
    if (interleaved)
        index = index == 1 ? static_cast<int>(arrays.size()) - 1 : index - 2;
    if (index >= std::ssize(arrays))
        return false;

    RENDER_ARRAY& array = arrays[index];
    if (array.kind == RenderArrayKind::Index && stride != 0 && stride != array.elementSize)
        return false;
    array.stream = {data, stride != 0 ? stride : array.elementSize};
    return true;
}

void ArrayLayout::BindInterleaved(std::byte* data, int stride)
{
    for (RENDER_ARRAY& attribute : std::span(arrays).first(arrays.size() - 1)) {
        attribute.stream = {data, stride};
        if (data)
            data += attribute.elementSize;
    }
}

MeshVertexStream ArrayLayout::GetStream(RenderArrayKind kind) const
{
    const auto found = std::ranges::find(arrays, kind, &RENDER_ARRAY::kind);
    return found == arrays.end() ? MeshVertexStream{} : found->stream;
}

MeshVertexStream ArrayLayout::GetCoordinateStream(int offset) const
{
    if (offset < 0 || offset >= CountValues(format.uvSets))
        return {};
    const int perArray = GetValuesPerCoordinateArray();
    MeshVertexStream stream = arrays[firstCoordinateArray + offset / perArray].stream;
    if (stream.data)
        stream.data = static_cast<std::byte*>(stream.data) + offset % perArray * kComponentSize;
    return stream;
}

}  // namespace Zuverida
