// Writes the effects that a new user first sees, and those that the benchmarks measure. The same code always gives the
// same bytes.

#include "engine/base/random.h"
#include "engine/model/file/effect_file.h"
#include "samples/effects/effects.h"
#include "samples/effects/staging.h"
#include "samples/icons/effect_icons.h"

#include <cstdio>
#include <cstdlib>

namespace {

using namespace Zuverida;

CDoruvFileEditor MakeBench()
{
    CDoruvFileEditor file;
    AddFountains(file.Root());
    PrepareForEditing(file.Root());
    return file;
}

CDoruvFileEditor MakeSamples()
{
    CDoruvFileEditor file;
    for (const auto add : {AddCampfire, AddFireworks, AddSnowfall, AddRain, AddPlasmaGlobe, AddButterfly, AddHeart,
                           AddComet, AddGalaxy, AddPortal, AddGems, AddLanterns})
        add(file.Root());
    PrepareForEditing(file.Root());
    StoreLargestBoxes(file.Root());
    AddEffectIcons(file, kLoopStart);
    return file;
}

bool Write(CDoruvFileEditor file, const char* path)
{
    const SaveResult result = file.Save(path);
    if (!result)
        std::fprintf(stderr, "%s: %s\n", path, result.error.c_str());
    return static_cast<bool>(result);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_samples SAMPLES_FILE BENCH_FILE\n");
        return EXIT_FAILURE;
    }

    FixSeedSource(1);
    return Write(MakeBench(), argv[2]) && Write(MakeSamples(), argv[1]) ? EXIT_SUCCESS : EXIT_FAILURE;
}
