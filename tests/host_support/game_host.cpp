#include "tests/host_support/game_host.h"

#include <cstring>
#include <stdexcept>

namespace Zuverida {

HostedFile::HostedFile(const std::string& path)
{
    Open(Doruv_StreamOpenFile(path.c_str(), DORUV_STREAM_READ));
}

HostedFile::HostedFile(std::span<const std::uint8_t> image)
{
    Open(Doruv_StreamOpenMemory(reinterpret_cast<const char*>(image.data()), image.size(), DORUV_STREAM_READ));
}

void HostedFile::Open(int stream)
{
    file = Doruv_OpenStream(stream);
    if (file == DORUV_ERROR) {
        Doruv_DestroyContext(context);
        throw std::runtime_error("cannot open the effect file");
    }
}

std::vector<std::string> HostedFile::ListEffects(const std::string& folder) const
{
    std::vector<std::string> paths;
    Doruv_SetCurrentFolder(file, folder.c_str());
    DORUV_FIND_DATA entry;
    for (Doruv_FindFirst(file, &entry, 0); entry.name; Doruv_FindNext(file, &entry)) {
        const std::string path = folder + entry.name;
        for (const std::string& effect : entry.loadable ? std::vector{path} : ListEffects(path + "/"))
            paths.push_back(effect);
    }
    return paths;
}

int HostedFile::Load(const std::string& path) const
{
    const int emitter = Doruv_LoadEmitter(file, path.c_str());
    if (emitter == 0)
        throw std::runtime_error("cannot load " + path);
    Doruv_SetRandomMode(emitter, false);
    Doruv_SetLoopMode(emitter, DORUV_LOOP_REPEAT);
    return emitter;
}

void HostedFile::CreateAtlases() const
{
    Doruv_SelectContext(context);
    Doruv_CreateAtlases(2048, 2048, 1, 0.1f);
    for (DORUV_ATLAS_CHANGE change; Doruv_GetNextAtlasChange(&change) == DORUV_SUCCESS;) {
    }
}

HostedEmitter::HostedEmitter(int emitter) : emitter(emitter), stepMilliseconds(Doruv_GetUpdateTime(emitter))
{
    if (DORUV_CAMERA camera; Doruv_GetCameraDefault(emitter, &camera) == DORUV_SUCCESS)
        Doruv_SetCamera(&camera);
}

void HostedEmitter::Prepare()
{
    frame = Doruv_PrepareRenderArrays(emitter, &rendering, 1, DORUV_ARGB, true);
}

void HostedEmitter::Fill()
{
    for (int array = 0; array < rendering.arrays; ++array) {
        DORUV_ARRAY_INFO info;
        Doruv_GetRenderArrayData(frame, array, &info);
        std::vector<std::byte>& buffer = info.kind == DORUV_ARRAY_INDEX ? indices : vertices;
        const std::size_t size = static_cast<std::size_t>(info.end) * info.elementSize;
        if (buffer.size() < size)
            buffer.resize(size);
        Doruv_SetRenderArrayData(frame, array, buffer.data(), 0, 0);
    }
    Doruv_FillRenderArrays(frame);
    for (DORUV_VERTICES batch; Doruv_GetVertices(frame, &batch) == DORUV_SUCCESS;) {
        for (DORUV_RENDER_STATE state; Doruv_GetNextRenderState(frame, &state) == DORUV_SUCCESS;) {
        }
    }
}

std::vector<float> HostedEmitter::GetCoordinates() const
{
    const int colourWord = Doruv_Is3d(emitter) ? 3 : 2;
    const int wordCount = colourWord + 1 + 2 * rendering.layoutCount;
    std::vector<float> values;
    for (int word = 0; word < rendering.vertices * wordCount; ++word) {
        if (word % wordCount != colourWord)
            std::memcpy(&values.emplace_back(), &vertices.at(word * sizeof(float)), sizeof(float));
    }
    return values;
}

namespace {

class Fnv1a {
public:
    void Add(const void* data, std::size_t size)
    {
        for (const auto* byte = static_cast<const std::uint8_t*>(data); size > 0; --size, ++byte)
            value = (value ^ *byte) * 0x100000001B3u;
    }
    template <class T>
    void Add(const T& item)
    {
        Add(&item, sizeof item);
    }
    std::uint64_t value = 0xCBF29CE484222325u;
};

}  // namespace

std::uint64_t HashFrames(int emitter, int frames)
{
    if (DORUV_CAMERA camera; Doruv_GetCameraDefault(emitter, &camera) == DORUV_SUCCESS)
        Doruv_SetCamera(&camera);
    const double step = Doruv_GetUpdateTime(emitter);
    std::vector<std::vector<std::uint8_t>> buffers;
    Fnv1a hash;
    for (; frames > 0; --frames) {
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

void HostedEmitter::PlayFrames(int count)
{
    for (; count > 0; --count) {
        Update();
        Prepare();
        Fill();
    }
}

}  // namespace Zuverida
