// An effect file opened by the shared library, whose composer writes shaders for the techniques that it names.

#include "fuzz/support/play_effect.h"

#include <doruv/doruv3d.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int stream = Zuverida::Fuzz::OpenSizedStream(data, size);
    if (const int file = Doruv_OpenStream(stream); file != DORUV_ERROR)
        Zuverida::Fuzz::PlayEffectFile(file);
    Doruv_StreamClose(stream);
    Doruv_CloseAllFiles();
    return 0;
}
