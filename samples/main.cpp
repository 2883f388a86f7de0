// Writes the effects that a new user first sees, and those that the benchmarks measure. The same code always gives the
// same bytes.

#include "engine/base/random.h"
#include "engine/model/file/effect_file.h"
#include "samples/effects/effects.h"
#include "samples/effects/staging.h"

#include <cstdio>
#include <cstdlib>

namespace {

using namespace Zuverida;
using AddEffect = void (*)(CFolder& root);

bool WriteEffects(const char* path, std::initializer_list<AddEffect> effects)
{
    CDoruvFileEditor file;
    for (const AddEffect add : effects)
        add(file.Root());
    PrepareForEditing(file.Root());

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
    const bool written = WriteEffects(argv[2], {AddFountains}) &&
                         WriteEffects(argv[1], {AddCampfire, AddFireworks, AddSnowfall, AddRain, AddPlasmaGlobe,
                                                AddButterfly, AddHeart, AddComet, AddGalaxy, AddPortal, AddGems});
    return written ? EXIT_SUCCESS : EXIT_FAILURE;
}
