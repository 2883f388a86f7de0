#include "fuzz/support/play_effect.h"

#include <doruv/common/atlases.h>
#include <doruv/common/files.h>
#include <doruv/common/loading.h>
#include <doruv/common/playback.h>
#include <doruv/common/rendering.h>
#include <doruv/common/streams.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace Zuverida::Fuzz {
namespace {

/// A damaged file may name any number of emitters; a few tell as much as all.
constexpr std::size_t kMostEmitters = 16;
constexpr int kFrames = 4;
/// A step longer than any effect's own, so that births, deaths and events all come round.
constexpr double kStepMilliseconds = 100;

void ListEffects(int file, const std::string& folder, std::vector<std::string>& paths)
{
    if (Doruv_SetCurrentFolder(file, folder.c_str()) != DORUV_SUCCESS)
        return;
    std::vector<std::string> folders;
    DORUV_FIND_DATA entry;
    for (Doruv_FindFirst(file, &entry, 0); entry.name && paths.size() < kMostEmitters; Doruv_FindNext(file, &entry))
        (entry.loadable ? paths : folders).push_back(folder + entry.name + (entry.loadable ? "" : "/"));
    for (const std::string& inner : folders)
        ListEffects(file, inner, paths);
}

/// A state that was saved must load again.
void SaveAndLoadState(int emitter)
{
    const int stream = Doruv_StreamOpenMemory(nullptr, 0, DORUV_STREAM_WRITE);
    if (Doruv_SaveArrayToStream(emitter, stream) == DORUV_SUCCESS &&
        Doruv_LoadArrayFromStream(emitter, stream) != DORUV_SUCCESS) {
        std::fputs("a saved state does not load again\n", stderr);
        std::abort();
    }
    Doruv_StreamClose(stream);
}

void TakeAtlasChanges()
{
    for (DORUV_ATLAS_CHANGE change; Doruv_GetNextAtlasChange(&change) == DORUV_SUCCESS;) {
    }
}

}  // namespace

void PlayFrames(int emitter, int frames)
{
    std::vector<std::byte> buffers[2];
    for (int frame = 0; frame < frames; ++frame) {
        Doruv_Update(emitter, kStepMilliseconds);
        DORUV_RENDERING rendering{};
        void* context = Doruv_PrepareRenderArrays(emitter, &rendering, 1, DORUV_ARGB, true);
        if (!context)
            continue;
        for (int array = 0; array < rendering.arrays; ++array) {
            DORUV_ARRAY_INFO info;
            Doruv_GetRenderArrayData(context, array, &info);
            std::vector<std::byte>& buffer = buffers[info.kind == DORUV_ARRAY_INDEX];
            buffer.resize(static_cast<std::size_t>(info.end) * info.elementSize);
            Doruv_SetRenderArrayData(context, array, buffer.data(), 0, 0);
        }
        Doruv_FillRenderArrays(context);
        for (DORUV_VERTICES batch; Doruv_GetVertices(context, &batch) == DORUV_SUCCESS;) {
            for (DORUV_RENDER_STATE state; Doruv_GetNextRenderState(context, &state) == DORUV_SUCCESS;) {
            }
        }
    }
}

int OpenSizedStream(const std::uint8_t* data, std::size_t size)
{
    // A size of 0 would mean a stream without an end.
    if (size == 0 || size > 0xFFFFFFFFu)
        return 0;
    return Doruv_StreamOpenMemory(reinterpret_cast<const char*>(data), static_cast<unsigned>(size), DORUV_STREAM_READ);
}

void PlayEffectFile(int file)
{
    std::vector<std::string> paths;
    ListEffects(file, "//", paths);
    std::vector<int> emitters;
    for (const std::string& path : paths) {
        if (const int emitter = Doruv_LoadEmitter(file, path.c_str()))
            emitters.push_back(emitter);
    }
    Doruv_CreateAtlases(1024, 1024, 1, 0.1f);
    TakeAtlasChanges();
    for (const int emitter : emitters) {
        PlayFrames(emitter, kFrames);
        SaveAndLoadState(emitter);
        PlayFrames(emitter, 1);
    }
    TakeAtlasChanges();  // such as the programs that were composed for the frames
    Doruv_UnloadAllEmitters();
    Doruv_CloseFile(file);
}

}  // namespace Zuverida::Fuzz
