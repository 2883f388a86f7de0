// A saved particle array, loaded into one of the samples. The first byte picks the sample; the rest is the array.

#include "fuzz/support/play_effect.h"

#include <doruv/doruv.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Samples {
    Samples()
    {
        Doruv_CreateContext();
        file = Doruv_OpenFile(ZUVERIDA_SAMPLES "/samples.ptc");
        if (file == DORUV_ERROR) {
            std::fputs("cannot open " ZUVERIDA_SAMPLES "/samples.ptc\n", stderr);
            std::exit(EXIT_FAILURE);
        }
        Doruv_SetCurrentFolder(file, "//");
        DORUV_FIND_DATA entry;
        for (Doruv_FindFirst(file, &entry, 0); entry.name; Doruv_FindNext(file, &entry)) {
            if (entry.loadable)
                paths.push_back(std::string("//") + entry.name);
        }
    }

    int file = 0;
    std::vector<std::string> paths;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Samples samples;
    if (size < 2 || samples.paths.empty())
        return 0;
    const int emitter = Doruv_LoadEmitter(samples.file, samples.paths[data[0] % samples.paths.size()].c_str());
    Doruv_SetRandomMode(emitter, false);
    const int stream = Doruv_StreamOpenMemory(reinterpret_cast<const char*>(data + 1), static_cast<unsigned>(size - 1),
                                              DORUV_STREAM_READ);
    if (Doruv_LoadArrayFromStream(emitter, stream) == DORUV_SUCCESS)
        Zuverida::Fuzz::PlayFrames(emitter, 3);
    Doruv_StreamClose(stream);
    Doruv_UnloadEmitter(emitter);
    return 0;
}
