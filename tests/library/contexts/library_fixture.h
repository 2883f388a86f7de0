#pragma once

#include "tests/support/sample_effect.h"

#ifdef USE_DORUV3D
#include <doruv/doruv3d.h>
#else
#include <doruv/doruv.h>
#endif
#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace Zuverida {

/// Every test starts and ends with the library as it is after loading.
class LibraryTest : public testing::Test {
protected:
    LibraryTest() { ResetLibrary(); }
    ~LibraryTest() override { ResetLibrary(); }

    /// Keeps the bytes until the end of the test, and opens them through a memory stream of their size.
    int Open(Bytes file);
    int OpenSample() { return Open(MakeSampleEffect().SaveToMemory()); }

private:
    static void ResetLibrary();

    std::list<Bytes> images;
};

/// Updates in steps of 20 ms.
void Play(int emitter, int milliseconds);

/// All that are queued. Their pointers are dead, but tell whether they were null; texts and data are copied.
struct TakenAtlasChange : DORUV_ATLAS_CHANGE {
    std::string fileName;
    std::string folder;
    Bytes picture;
};
std::vector<TakenAtlasChange> TakeAtlasChanges();

/// What a host gets for one frame, with one interleaved vertex array and 32-bit indices.
struct HostFrame {
    DORUV_RENDERING rendering{};
    Bytes vertices;
    std::vector<DORUV_VERTICES> batches;
    std::vector<DORUV_RENDER_STATE> states;  ///< of all batches

    /// The values of the changes of one kind, in order.
    std::vector<int> ValuesOf(int kind) const;
};
HostFrame DrawFrame(int emitter);

/// The same image with another file id in its header; 0 is that of files from before ids.
Bytes WithFileId(Bytes file, std::uint32_t id);

}  // namespace Zuverida
