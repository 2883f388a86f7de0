#include "bench/runtime/runtime_bench.h"
#include "tests/host_support/game_host.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace Zuverida {
namespace {

constexpr int kFrames = 300;

/// FNV-1a, over every byte that a frame gives the host.
class Hash {
public:
    void Add(const void* data, std::size_t size)
    {
        for (const auto* byte = static_cast<const std::uint8_t*>(data); size > 0; --size, ++byte)
            value = (value ^ *byte) * 0x100000001B3u;
    }
    template <class T>
    void Add(const T& value)
    {
        Add(&value, sizeof value);
    }
    std::uint64_t value = 0xCBF29CE484222325u;
};

std::uint64_t HashFrames(int emitter)
{
    if (DORUV_CAMERA camera; Doruv_GetCameraDefault(emitter, &camera) == DORUV_SUCCESS)
        Doruv_SetCamera(&camera);
    const double step = Doruv_GetUpdateTime(emitter);
    std::vector<std::vector<std::uint8_t>> buffers;
    Hash hash;
    for (int frame = 0; frame < kFrames; ++frame) {
        Doruv_Update(emitter, step);
        DORUV_RENDERING rendering{};
        void* context = Doruv_PrepareRenderArrays(emitter, &rendering, 1, DORUV_ARGB, true);
        hash.Add(rendering);
        buffers.resize(rendering.arrays);
        for (int array = 0; array < rendering.arrays; ++array) {
            DORUV_ARRAY_INFO info;
            Doruv_GetRenderArrayData(context, array, &info);
            buffers[array].assign(static_cast<std::size_t>(info.end) * info.elementSize, 0);
            Doruv_SetRenderArrayData(context, array, buffers[array].data(), 0, 0);
        }
        Doruv_FillRenderArrays(context);
        for (const auto& buffer : buffers)
            hash.Add(buffer.data(), buffer.size());
        for (DORUV_VERTICES batch; Doruv_GetVertices(context, &batch) == DORUV_SUCCESS;) {
            hash.Add(batch);
            for (DORUV_RENDER_STATE state; Doruv_GetNextRenderState(context, &state) == DORUV_SUCCESS;)
                hash.Add(state);
        }
    }
    return hash.value;
}

}  // namespace

void PrintChecksums()
{
    for (const std::string filePath : {ZUVERIDA_SAMPLES "/bench.ptc", ZUVERIDA_SAMPLES "/samples.ptc"}) {
        const HostedFile file(filePath);
        for (const std::string& effect : file.ListEffects()) {
            const int emitter = file.Load(effect);
            file.CreateAtlases();
            std::printf("%016llx %s\n", static_cast<unsigned long long>(HashFrames(emitter)), effect.c_str());
        }
    }
}

}  // namespace Zuverida
