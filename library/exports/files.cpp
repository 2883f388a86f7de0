#include "library/core/bodies/files.h"

using namespace Zuverida;

int Doruv_OpenFile(const char* path)
{
    return WithStartedContext(
        kError, [&](LibraryContext& c) { return path ? ToHandleOrResult(c, c.files.OpenFromPath(path)) : kError; });
}

int Doruv_OpenFileInMemory(const char* image)
{
    return WithStartedContext(
        kError, [&](LibraryContext& c) { return image ? ToHandleOrResult(c, c.files.OpenFromMemory(image)) : kError; });
}

int Doruv_CloseFile(int file)
{
    return WithContextOf(file, kError, [&](LibraryContext& c) { return ToResult(c.files.Close(GetHandleSlot(file))); });
}

void Doruv_CloseAllFiles()
{
    WithCurrentContext(kNoResult, [](LibraryContext& c) { c.files.CloseAll(); });
}

const char* Doruv_GetFileName(int file)
{
    return WithFile(file, kNoText, [](CDoruvFile& f) { return f.GetName().c_str(); });
}

bool Doruv_HasTextures(int file)
{
    return WithFile(file, false, [](CDoruvFile& f) { return f.Header().HasTextures(); });
}

const char* Doruv_GetCurrentFolder(int file)
{
    return WithFile(file, kNoText, [](CDoruvFile& f) { return f.Index().GetPath().c_str(); });
}

int Doruv_SetCurrentFolder(int file, const char* path)
{
    return WithFile(file, kError,
                    [&](CDoruvFile& f) { return ToResult(f.Index().SetCurrentFolder(path ? path : "//")); });
}

const char* Doruv_FindFirst(int file, DORUV_FIND_DATA* data, int mode)
{
    return WithFile(file, kNoText, [&](CDoruvFile& f) { return FindFirst(f, data, mode); });
}

const char* Doruv_FindNext(int file, DORUV_FIND_DATA* data)
{
    return WithFile(file, kNoText, [&](CDoruvFile& f) { return FindNext(f, data); });
}

int Doruv_GetStaticAtlasCount(int file)
{
    return WithFile(file, 0, [](CDoruvFile& f) { return static_cast<int>(f.Header().atlases.pages.size()); });
}

int Doruv_GetStaticAtlas(int file, int index, DORUV_STATIC_ATLAS* atlas)
{
    return WithFile(file, kError, [&](CDoruvFile& f) { return GetStaticAtlas(f, index, atlas); });
}
