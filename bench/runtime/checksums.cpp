#include "bench/runtime/runtime_bench.h"
#include "tests/host_support/game_host.h"

#include <cstdio>

namespace Zuverida {

void PrintChecksums()
{
    constexpr int kFrames = 300;
    for (const std::string filePath : {ZUVERIDA_SAMPLES "/bench.ptc", ZUVERIDA_SAMPLES "/samples.ptc"}) {
        const HostedFile file(filePath);
        for (const std::string& effect : file.ListEffects()) {
            const int emitter = file.Load(effect);
            file.CreateAtlases();
            std::printf("%016llx %s\n", static_cast<unsigned long long>(HashFrames(emitter, kFrames)), effect.c_str());
        }
    }
}

}  // namespace Zuverida
