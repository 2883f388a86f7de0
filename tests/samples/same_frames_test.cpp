#include "tests/host_support/game_host.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Zuverida {
namespace {

// Work on the speed of a frame must leave every byte that a frame gives the host as it was. These values were taken
// from the code before that work; they change only with the samples, or with a change meant to change what is drawn.
// Each effect is in a file of its own, so its atlas holds its own pictures alone.
TEST(SameFrames, GiveTheHostTheBytesTheyGaveBefore)
{
    constexpr int kFrames = 300;
    const struct {
        const char* file;
        const char* effect;
        std::uint64_t hash;
    } cases[] = {
        {"bench.ptc", "//Fountain1k", 0xd85744670dc4f11a},
        {"bench.ptc", "//Fountain10k", 0x9942666564672055},
        {"bench.ptc", "//Fountain100k", 0x3279be49fdec8c9e},
        // In 3D: sorted by depth, with meshes; stars in lanes on a turning shape.
        {"samples.ptc", "//Gem fountain", 0x4e8d56a053ea8af1},
        {"samples.ptc", "//Galaxy", 0x8716e51e5bd5ebf5},
        // Trails in the plane and in space.
        {"samples.ptc", "//Fireworks", 0x08274084dfb792ea},
        {"samples.ptc", "//Portal", 0x37eb086d7f24d129},
        // Obstacles and wind; a magnet.
        {"samples.ptc", "//Rain", 0x2f470fb0a8a5123a},
        {"samples.ptc", "//Heart magnet", 0xbc4185d5059fe290},
    };
    for (const auto& c : cases) {
        const HostedFile file(SamplePath(c.file));
        const int emitter = file.Load(c.effect);
        file.CreateAtlases();
        EXPECT_EQ(HashFrames(emitter, kFrames), c.hash) << c.effect;
    }
}

}  // namespace
}  // namespace Zuverida
