#pragma once

// What a game does with the library, through its C exports alone. Benchmarks time it, and tests watch what it costs.

#include <doruv/doruv.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Zuverida {

/// An open effect file in a context of its own, which goes with everything that was loaded into it.
/// Failures throw `std::runtime_error`.
class HostedFile {
public:
    explicit HostedFile(const std::string& path);
    /// The bytes must outlive it.
    explicit HostedFile(std::span<const std::uint8_t> image);
    HostedFile(const HostedFile&) = delete;
    HostedFile& operator=(const HostedFile&) = delete;
    ~HostedFile() { Doruv_DestroyContext(context); }

    /// The paths of all emitters and groups, without those inside a group.
    std::vector<std::string> ListEffects(const std::string& folder = "//") const;
    /// Loads an effect that loops and replays exactly, and answers its handle.
    int Load(const std::string& path) const;
    /// Lays out the pictures of all that has been loaded.
    void CreateAtlases() const;

private:
    void Open(int stream);

    int context = Doruv_CreateContext();
    int file = 0;
};

/// Takes the frames of an emitter as interleaved vertices with 32-bit indices. Its buffers only grow.
class HostedEmitter {
public:
    /// A 3D emitter brings its own camera.
    explicit HostedEmitter(int emitter);

    /// One step of the emitter's own length.
    void Update() const { Doruv_Update(emitter, stepMilliseconds); }
    void Prepare();
    /// Fills the buffers and walks the batches with their render states.
    void Fill();
    void PlayFrames(int count);

    int CountFramesIn(double milliseconds) const { return static_cast<int>(milliseconds / stepMilliseconds); }
    /// The visible particles of the frame that was last prepared.
    int GetParticleCount() const { return rendering.particles; }
    /// The positions and texture coordinates of the frame that was last filled. Its vertices must have no normals.
    std::vector<float> GetCoordinates() const;
    std::size_t GetBufferBytes() const { return vertices.capacity() + indices.capacity(); }

private:
    int emitter;
    double stepMilliseconds;
    void* frame = nullptr;
    DORUV_RENDERING rendering{};
    std::vector<std::byte> vertices, indices;
};

/// FNV-1a over every byte that the first `frames` frames of an emitter give the host: the sizes, the arrays (one
/// interleaved vertex array with ARGB colours, 32-bit indices), the batches and their render states. An emitter that
/// replays exactly gives the same value in every build; a change that should keep every result must keep it.
std::uint64_t HashFrames(int emitter, int frames);

}  // namespace Zuverida
