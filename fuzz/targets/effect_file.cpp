// An effect file as a game opens it, in a context of its own.

#include "fuzz/support/play_effect.h"

#include <doruv/doruv.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int context = Doruv_CreateContext();
    const int stream = Zuverida::Fuzz::OpenSizedStream(data, size);
    if (const int file = Doruv_OpenStream(stream); file != DORUV_ERROR)
        Zuverida::Fuzz::PlayEffectFile(file);
    Doruv_StreamClose(stream);
    Doruv_DestroyContext(context);
    return 0;
}
