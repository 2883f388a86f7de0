// A host culls by the box that the file stores for an emitter: whatever the emitter draws in its whole play lies in it.

#include "tests/library/contexts/library_fixture.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Zuverida {
namespace {

/// Slow builds play the first part of each emitter's life, which holds its first loop.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr double kLongestPlay = 1e9;
#else
constexpr double kLongestPlay = 8000;
#endif
constexpr double kStep = 1000.0 / 60;

/// Every entry that a host can load, members of groups included, as paths from the root.
void ListLoadable(int file, const std::string& folder, std::vector<std::string>& paths)
{
    ASSERT_EQ(Doruv_SetCurrentFolder(file, folder.c_str()), DORUV_SUCCESS) << folder;
    std::vector<std::pair<std::string, bool>> entries;
    DORUV_FIND_DATA entry;
    for (const char* name = Doruv_FindFirst(file, &entry, 0); name; name = Doruv_FindNext(file, &entry))
        entries.emplace_back(folder + name, entry.kind == DORUV_FOLDER);
    for (const auto& [path, isFolder] : entries) {
        Doruv_SetCurrentFolder(file, nullptr);
        if (const int emitter = Doruv_LoadEmitter(file, path.c_str()); emitter > 0) {
            paths.push_back(path);
            Doruv_UnloadEmitter(emitter);
        }
        if (isFolder)
            ListLoadable(file, path + "/", paths);
    }
}

struct Outside {
    int count = 0;
    int vertices = 0;
    std::string first;
};

/// Counts the vertices of one frame that lie outside `box`, less a hundredth of a unit.
void CountOutside(int emitter, const DORUV_BOX& box, double time, Outside& outside)
{
    DORUV_RENDERING rendering{};
    void* context = Doruv_PrepareRenderArrays(emitter, &rendering, 8, DORUV_ARGB, true);
    if (!context)
        return;
    std::vector<std::vector<std::uint8_t>> memory(static_cast<std::size_t>(rendering.arrays));
    std::vector<DORUV_ARRAY_INFO> infos(memory.size());
    for (int array = 0; array < rendering.arrays; ++array) {
        ASSERT_EQ(Doruv_GetRenderArrayData(context, array, &infos[array]), DORUV_SUCCESS);
        memory[array].resize(static_cast<std::size_t>(infos[array].end) * infos[array].elementSize);
        Doruv_SetRenderArrayData(context, array, memory[array].data(), 0, 0);
    }
    Doruv_FillRenderArrays(context);
    for (DORUV_VERTICES batch; Doruv_GetVertices(context, &batch) == DORUV_SUCCESS;) {
        for (DORUV_RENDER_STATE state; Doruv_GetNextRenderState(context, &state) == DORUV_SUCCESS;) {
        }
    }
    constexpr float kSlack = 0.01f;
    for (std::size_t array = 0; array < memory.size(); ++array) {
        const DORUV_ARRAY_INFO& info = infos[array];
        if (info.kind != DORUV_ARRAY_POSITION)
            continue;
        // Two floats in a flat scene, three in space.
        const std::size_t floats = info.elementSize >= 12 ? 3 : 2;
        ASSERT_GE(info.elementSize, 8);
        for (int vertex = info.first; vertex < info.first + info.count; ++vertex) {
            float p[3]{};
            std::memcpy(p, memory[array].data() + static_cast<std::size_t>(vertex) * info.elementSize,
                        floats * sizeof(float));
            ++outside.vertices;
            if (p[0] >= box.x1 - kSlack && p[0] <= box.x2 + kSlack && p[1] >= box.y1 - kSlack &&
                p[1] <= box.y2 + kSlack && p[2] >= box.z1 - kSlack && p[2] <= box.z2 + kSlack)
                continue;
            if (outside.count++ == 0)
                outside.first = "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) +
                                ") at " + std::to_string(time / 1000) + " s";
        }
    }
}

class SampleBox : public LibraryTest {};

TEST_F(SampleBox, HoldsEveryVertexThatEachLoadableEmitterDrawsInItsWholePlay)
{
    std::ifstream stream(SamplePath("samples.ptc"), std::ios::binary);
    const int file = Open(Bytes(std::istreambuf_iterator<char>(stream), {}));
    ASSERT_GT(file, 0);
    std::vector<std::string> paths;
    ListLoadable(file, "//", paths);
    ASSERT_GT(paths.size(), 11u);

    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Doruv_SetCurrentFolder(file, nullptr);
        const int emitter = Doruv_LoadEmitter(file, path.c_str());
        ASSERT_GT(emitter, 0);
        DORUV_BOX box{};
        ASSERT_EQ(Doruv_GetBBoxMax(emitter, &box), DORUV_SUCCESS);
        Outside outside;
        const double length = std::min(Doruv_GetDuration(emitter), kLongestPlay);
        for (double time = kStep; time <= length && outside.count == 0; time += kStep) {
            Doruv_Update(emitter, kStep);
            ASSERT_EQ(Doruv_GetBBoxMax(emitter, &box), DORUV_SUCCESS);
            CountOutside(emitter, box, time, outside);
        }
        EXPECT_EQ(outside.count, 0) << "first outside: " << outside.first << " of the box (" << box.x1 << ", " << box.y1
                                    << ", " << box.z1 << ") to (" << box.x2 << ", " << box.y2 << ", " << box.z2 << ")";
        // A type that is never drawn, such as a magnet's, needs no box.
        if (outside.vertices > 0) {
            EXPECT_TRUE(box.x1 < box.x2 && box.y1 < box.y2) << "no box is stored";
        }
        Doruv_UnloadEmitter(emitter);
    }
}

}  // namespace
}  // namespace Zuverida
