// Choosing, building and storing layouts. Drawing is in mesh_layout_drawing.cpp.

#include "engine/graphics/meshes/layouts/mesh_layout.h"

#include "engine/base/archive.h"
#include "engine/graphics/meshes/distinct_values.h"
#include "engine/graphics/meshes/mesh_part.h"

namespace Zuverida {
namespace {

using Color = MeshLayoutFormat::Color;

/// In the order of `MeshLayoutCode`.
constexpr MeshLayoutFormat kFormats[] = {
    // normal, tangent, texture coordinates, colour
    {false, false, false, Color::None},      //
    {false, false, false, Color::Particle},  //
    {true, false, false, Color::None},       //
    {true, false, false, Color::Particle},   //
    {true, true, false, Color::None},        //
    {true, true, false, Color::Particle},    //
    {true, true, true, Color::None},         //
    {true, true, true, Color::Particle},     //
    {false, false, true, Color::None},       //
    {false, false, true, Color::Particle},   //
    {true, false, true, Color::None},        //
    {true, false, true, Color::Particle},    //
    {false, false, false, Color::ColorSet},  //
    {true, true, true, Color::ColorSet},     //
    {true, true, false, Color::ColorSet},    //
    {true, false, true, Color::ColorSet},    //
    {true, false, false, Color::ColorSet},   //
    {false, false, true, Color::ColorSet},
};
static_assert(std::size(kFormats) == static_cast<std::size_t>(MeshLayoutCode::Last) + 1);

int ResolveSet(MESH_PART& part, MeshAttribute kind, int number)
{
    part.ProvideSet(kind);
    if (part.FindSet(kind, number))
        return number;
    return part.FindSet(kind, 0) ? 0 : MESH_ATTRIBUTE_SELECTION::kUnused;
}

MESH_ATTRIBUTE_SELECTION ResolveSelection(MESH_PART& part, MESH_ATTRIBUTE_SELECTION selection)
{
    for (const MeshAttribute kind : kMeshAttributes)
        if (selection.Uses(kind) || kind == MeshAttribute::Position)
            selection.sets[kind] = ResolveSet(part, kind, selection.sets[kind]);
    for (int& number : selection.uvSets)
        number = ResolveSet(part, MeshAttribute::TexCoord, number);
    return selection;
}

/// One attribute of the vertices being compiled.
struct Column {
    std::span<const MESH_TRIANGLE> corners;
    std::vector<int>& indices;

    int At(std::size_t corner) const { return corners[corner / 3][corner % 3]; }
};

/// Numbers the corners in order, giving two the same number when they agree in every column.
std::vector<int> NumberDistinctCorners(std::span<const Column> columns, std::size_t cornerCount)
{
    std::vector<int> numbers(cornerCount);
    for (const Column& column : columns) {
        DistinctValues<std::array<int, 2>> refined;
        for (std::size_t corner = 0; corner < cornerCount; ++corner)
            numbers[corner] = refined.FindOrAdd({numbers[corner], column.At(corner)});
    }
    return numbers;
}

}  // namespace

const MeshLayoutFormat& GetMeshLayoutFormat(MeshLayoutCode code)
{
    return kFormats[static_cast<int>(code)];
}

MeshLayoutCode ChooseMeshLayout(const MESH_ATTRIBUTE_SELECTION& selection, const COLOR_SET_ITEM& item)
{
    const bool normal = selection.Uses(MeshAttribute::Normal);
    const Color color = !selection.color ? Color::None : item.IsEmpty() ? Color::Particle : Color::ColorSet;
    const MeshLayoutFormat format = {normal, normal && selection.Uses(MeshAttribute::Tangent),
                                     !selection.uvSets.empty(), color};
    return static_cast<MeshLayoutCode>(std::ranges::find(kFormats, format) - kFormats);
}

int MESH_ATTRIBUTE_SELECTION::AddUvSet(int number)
{
    const auto ordinal = static_cast<std::size_t>(std::ranges::find(uvSets, number) - uvSets.begin());
    if (ordinal == uvSets.size())
        uvSets.push_back(number);
    return static_cast<int>(ordinal);
}

void MESH_ATTRIBUTE_SELECTION::Serialize(Archive& archive)
{
    TransferReservedWord(archive);
    archive.Transfer(sets.items);
    archive.TransferList(uvSets);
    archive.Transfer(color);
}

void MESH_COMPI::Build(MESH_PART& part, int subMeshNumber, const MESH_ATTRIBUTE_SELECTION& wanted,
                       const COLOR_SET_ITEM& colorItem)
{
    *this = {};
    code = ChooseMeshLayout(wanted, colorItem);
    subMesh = subMeshNumber;
    item = colorItem;
    selection = ResolveSelection(part, wanted);
    if (selection != wanted)
        requested = wanted;
    if (part.subMeshes[subMesh].triangles.empty())
        return;
    if (!item.IsEmpty())
        colorCache = part.FindOrAddColorCache(subMesh, item);
    CompileVertices(part);
}

void MESH_COMPI::CompileVertices(const MESH_PART& part)
{
    const auto cornersOf = [&](MeshAttribute kind, int set) {
        return std::span(part.FindSet(kind, set)->subMeshIndices[subMesh].triangles);
    };
    std::vector<Column> columns;
    for (const MeshAttribute kind : kMeshAttributes) {
        if (kind == MeshAttribute::Color && colorCache != kNoCache)
            columns.push_back({GetColorCache(part).triangles, indices[kind]});
        else if (selection.Uses(kind))
            columns.push_back({cornersOf(kind, selection.sets[kind]), indices[kind]});
    }
    uvIndices.resize(selection.uvSets.size());
    for (std::size_t i = 0; i < uvIndices.size(); ++i)
        columns.push_back({cornersOf(MeshAttribute::TexCoord, selection.uvSets[i]), uvIndices[i]});

    const std::vector<int> vertices = NumberDistinctCorners(columns, 3 * part.subMeshes[subMesh].triangles.size());
    triangles = GroupCorners(vertices);
    for (std::size_t corner = 0; corner < vertices.size(); ++corner) {
        if (vertices[corner] < vertexCount)
            continue;
        ++vertexCount;
        for (const Column& column : columns)
            column.indices.push_back(column.At(corner));
    }
}

const MESH_COLOR_CACHE& MESH_COMPI::GetColorCache(const MESH_PART& part) const
{
    return part.layoutLists[subMesh].colorCaches[colorCache];
}

void MESH_COMPI::Serialize(Archive& archive)
{
    if (archive.IsLoading())
        *this = {};
    archive.TransferEnum(code, MeshLayoutCode::Last);
    TransferReservedWord(archive);
    archive.Transfer(subMesh, selection);
    if (archive.Exchange(requested.has_value()))
        archive.Transfer(requested ? *requested : requested.emplace());
    archive.Transfer(item, colorCache, vertexCount);
    archive.Require(vertexCount >= 0, "negative vertex count");

    const auto transferIndices = [&](std::vector<int>& list) { archive.TransferElements(list, vertexCount); };
    for (std::vector<int>& list : indices.items)
        if (archive.Exchange(!list.empty()))
            transferIndices(list);
    archive.TransferList(uvIndices, transferIndices);
    archive.TransferList(triangles);
    archive.Require(AreCornersBelow(triangles, vertexCount), "layout corner out of range");
}

bool MESH_COMPI::HasValidIndices(const MESH_PART& part, MeshAttribute kind, int set, std::span<const int> list) const
{
    const MESH_SET* found = part.FindSet(kind, set);
    return found && !list.empty() && AreIndicesBelow(list, found->subMeshIndices[subMesh].vertexMap.size());
}

bool MESH_COMPI::HasValidColors(const MESH_PART& part) const
{
    const std::vector<int>& list = indices[MeshAttribute::Color];
    return IsIndexBelow(colorCache, part.layoutLists[subMesh].colorCaches.size()) && !list.empty() &&
           AreIndicesBelow(list, GetColorCache(part).colors.size());
}

bool MESH_COMPI::IsValidFor(const MESH_PART& part, int subMeshNumber) const
{
    // A renderer sizes its arrays by the counts, and shares triangles and positions between the layouts of a sub-mesh.
    const std::size_t triangleCount = part.subMeshes[subMeshNumber].triangles.size();
    if (subMesh != subMeshNumber || triangles.size() != triangleCount ||
        static_cast<std::size_t>(vertexCount) > 3 * triangleCount)
        return false;
    return vertexCount == 0 || (IsBuiltAsRequested() && HasValidAttributes(part));
}

bool MESH_COMPI::IsBuiltAsRequested() const
{
    const MESH_ATTRIBUTE_SELECTION& wanted = GetRequestedSelection();
    const int positionSet = selection.sets[MeshAttribute::Position];
    return code == ChooseMeshLayout(wanted, item) &&
           (positionSet == 0 || positionSet == wanted.sets[MeshAttribute::Position]);
}

bool MESH_COMPI::HasValidAttributes(const MESH_PART& part) const
{
    const MeshLayoutFormat& format = GetMeshLayoutFormat(code);
    const auto has = [&](MeshAttribute kind) {
        return HasValidIndices(part, kind, selection.sets[kind], indices[kind]);
    };
    if (!has(MeshAttribute::Position) || (format.normal && !has(MeshAttribute::Normal)) ||
        (format.tangent && !has(MeshAttribute::Tangent)) ||
        (format.color == Color::ColorSet && !HasValidColors(part)) || uvIndices.size() != selection.uvSets.size())
        return false;
    for (std::size_t i = 0; i < uvIndices.size(); ++i)
        if (!HasValidIndices(part, MeshAttribute::TexCoord, selection.uvSets[i], uvIndices[i]))
            return false;
    return true;
}

void MESH_LAYOUT_LIST::Serialize(Archive& archive)
{
    archive.TransferList(layouts);
    archive.TransferList(colorCaches);
}

}  // namespace Zuverida
