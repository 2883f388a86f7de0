#include "tests/library/contexts/library_fixture.h"

#include "engine/base/archive.h"
#include "engine/model/file/effect_header.h"

#include <algorithm>
#include <array>
#include <bit>

namespace Zuverida {

/// The same image with another file id in its header; 0 is that of files from before ids.
Bytes WithFileId(Bytes file, std::uint32_t id)
{
    PTC_HEADER header;
    LoadFromBytes(header, file);
    const auto stored = std::bit_cast<std::array<std::uint8_t, 4>>(header.fileId);
    const auto headerBytes = std::span(file).first(header.positions.nameIndex);
    const auto place = std::ranges::search(headerBytes, stored).begin();
    EXPECT_NE(place, headerBytes.end());
    std::ranges::copy(std::bit_cast<std::array<std::uint8_t, 4>>(id), place);
    LoadFromBytes(header, file);
    EXPECT_EQ(header.fileId, id);
    return file;
}

void LibraryTest::ResetLibrary()
{
    Doruv_DestroyAll();
    Doruv_SetAxis(DORUV_AXIS_pXpYpZ);
    Doruv_EnableZBuffer(true);
    Doruv_SetRenderStateFilter(nullptr, true);
}

int LibraryTest::Open(Bytes file)
{
    const Bytes& image = images.emplace_back(std::move(file));
    return Doruv_OpenStream(
        Doruv_StreamOpenMemory(reinterpret_cast<const char*>(image.data()), image.size(), DORUV_STREAM_READ));
}

void Play(int emitter, int milliseconds)
{
    for (int played = 0; played < milliseconds; played += 20)
        Doruv_Update(emitter, 20);
}

std::vector<TakenAtlasChange> TakeAtlasChanges()
{
    std::vector<TakenAtlasChange> changes;
    for (DORUV_ATLAS_CHANGE change; Doruv_GetNextAtlasChange(&change) == DORUV_SUCCESS;)
        changes.push_back({change, change.file ? change.file : "", change.path ? change.path : "",
                           Bytes(change.data, change.data + change.size)});
    return changes;
}

std::vector<int> HostFrame::ValuesOf(int kind) const
{
    std::vector<int> values;
    for (const DORUV_RENDER_STATE& state : states) {
        if (state.kind == kind)
            values.push_back(state.value);
    }
    return values;
}

HostFrame DrawFrame(int emitter)
{
    HostFrame frame;
    void* context = Doruv_PrepareRenderArrays(emitter, &frame.rendering, 1, DORUV_ARGB, true);
    Bytes indices;
    for (int array = 0; array < frame.rendering.arrays; ++array) {
        DORUV_ARRAY_INFO info{};
        EXPECT_EQ(Doruv_GetRenderArrayData(context, array, &info), DORUV_SUCCESS);
        Bytes& memory = info.kind == DORUV_ARRAY_INDEX ? indices : frame.vertices;
        memory.resize(static_cast<std::size_t>(info.end) * info.elementSize);
        EXPECT_EQ(Doruv_SetRenderArrayData(context, array, memory.data(), 0, 0), DORUV_SUCCESS);
    }
    Doruv_FillRenderArrays(context);
    for (DORUV_VERTICES batch; Doruv_GetVertices(context, &batch) == DORUV_SUCCESS;) {
        frame.batches.push_back(batch);
        for (DORUV_RENDER_STATE state; Doruv_GetNextRenderState(context, &state) == DORUV_SUCCESS;)
            frame.states.push_back(state);
    }
    return frame;
}

}  // namespace Zuverida
