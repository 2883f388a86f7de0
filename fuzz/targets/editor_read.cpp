// An effect file as the editor opens it: the whole file in a row. What opens must save and open again.

#include "engine/base/archive.h"
#include "engine/model/file/effect_file.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Zuverida;
    CDoruvFileEditor file;
    if (!file.OpenFromMemory(ByteView(data, size)))
        return 0;
    Bytes saved;
    try {
        saved = file.SaveToMemory();
    } catch (const ArchiveError&) {
        return 0;  // a tree too deep or too large to be opened again is refused at saving
    }
    CDoruvFileEditor again;
    if (const OpenResult reopened = again.OpenFromMemory(saved); !reopened) {
        std::fprintf(stderr, "a file that was opened and saved does not open again: %s\n", reopened.detail.c_str());
        std::abort();
    }
    return 0;
}
