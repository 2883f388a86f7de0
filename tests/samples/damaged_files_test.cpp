#include "engine/base/file_io.h"
#include "engine/model/file/effect_file.h"
#include "tests/host_support/game_host.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

namespace Zuverida {
namespace {

/// A few bytes of the file set to what a damaged disk or a careless tool leaves there.
Bytes Damage(const Bytes& whole, std::mt19937& random)
{
    Bytes bytes = whole;
    for (int left = 1 + static_cast<int>(random() % 4); left > 0; --left) {
        std::uint8_t& byte = bytes[random() % bytes.size()];
        switch (random() % 3) {
        case 0:
            byte = static_cast<std::uint8_t>(random());
            break;
        case 1:
            byte ^= 0x80;
            break;
        default:
            byte = 0xFF;
        }
    }
    return bytes;
}

// Most such files still open, and their effects must run like any other. The sanitizer build watches the memory.
TEST(DamagedFiles, OpenOrAreRefusedAndTheirEffectsRun)
{
    const Bytes whole = ReadFile(FixturePath("sample.ptc")).value();
    std::mt19937 random(11);
    int played = 0;
    for (int round = 0; round < 300; ++round) {
        const Bytes bytes = Damage(whole, random);
        (void)CDoruvFileEditor().OpenFromMemory(bytes);
        try {
            const HostedFile file(bytes);
            for (const std::string& path : file.ListEffects()) {
                int handle = 0;
                try {
                    handle = file.Load(path);
                } catch (const std::runtime_error&) {
                    continue;
                }
                file.CreateAtlases();
                HostedEmitter emitter(handle);
                for (int step = 0; step < 30; ++step)
                    emitter.Update();
                emitter.PlayFrames(2);
                ++played;
            }
        } catch (const std::runtime_error&) {
        }
    }
    EXPECT_GT(played, 300);
}

}  // namespace
}  // namespace Zuverida
