#include "library/include/doruv/common/streams.h"

#include "library/core/bodies/files.h"

using namespace Zuverida;

int Doruv_StreamOpenFile(const char* path, int mode)
{
    return WithCurrentContext(kNoHandle, [&](LibraryContext& c) { return OpenFileStream(c, path, mode); });
}

int Doruv_StreamOpenMemory(const char* buffer, unsigned int size, int mode)
{
    return WithCurrentContext(kNoHandle, [&](LibraryContext& c) { return OpenMemoryStream(c, buffer, size, mode); });
}

int Doruv_StreamClose(int stream)
{
    return WithContextOf(stream, kError,
                         [&](LibraryContext& c) { return ToResult(c.CloseStream(GetHandleSlot(stream))); });
}

void Doruv_StreamCloseAll()
{
    WithCurrentContext(kNoResult, [](LibraryContext& c) { c.CloseAllStreams(); });
}

unsigned int Doruv_StreamGetLength(int stream)
{
    return WithStream(stream, 0u, [](CDoruvStream& s) { return s.GetLength(); });
}

unsigned int Doruv_StreamGetPosition(int stream)
{
    return WithStream(stream, 0u, [](CDoruvStream& s) { return s.GetPosition(); });
}

int Doruv_StreamSetPosition(int stream, unsigned int position)
{
    return WithStream(stream, kError, [&](CDoruvStream& s) {
        s.SetPosition(position);
        return kSuccess;
    });
}

unsigned int Doruv_StreamWrite(int stream, const void* data, unsigned int size)
{
    return WithStream(stream, 0u, [&](CDoruvStream& s) { return data ? s.Write(data, size) : 0; });
}

unsigned int Doruv_StreamRead(int stream, void* data, unsigned int size)
{
    return WithStream(stream, 0u, [&](CDoruvStream& s) { return data ? s.Read(data, size) : 0; });
}

int Doruv_StreamGetMode(int stream)
{
    return WithStream(stream, kError, [](CDoruvStream& s) { return static_cast<int>(s.GetMode()); });
}

int Doruv_StreamSetMode(int stream, unsigned int mode)
{
    return WithStream(stream, kError, [&](CDoruvStream& s) { return SetStreamMode(s, mode); });
}

const char* Doruv_StreamGetFileName(int stream)
{
    return WithStream(stream, kNoText,
                      [](CDoruvStream& s) { return s.GetFileName().empty() ? kNoText : s.GetFileName().c_str(); });
}
