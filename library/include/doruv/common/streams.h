/* Byte streams on files or memory, from which effect files are opened and in which running states are kept. */
#ifndef DORUV_COMMON_STREAMS_H
#define DORUV_COMMON_STREAMS_H

#include "types.h"

DORUV_BEGIN_DECLARATIONS

enum { DORUV_STREAM_READ = 0, DORUV_STREAM_WRITE = 1, DORUV_STREAM_APPEND = 2 };

/** Opens a stream on a file. DORUV_STREAM_WRITE empties the file.
 *  @return its handle; 0 when the file cannot be opened or the mode is unknown. */
DORUV_API int Doruv_StreamOpenFile(const char* path, int mode);

/** Opens a stream on memory.
 *  - DORUV_STREAM_READ reads `buffer` in place, which must outlive the stream. A size of 0 means that it has no end,
 *    and is read as far as the reader goes: refuse an empty buffer yourself.
 *  - DORUV_STREAM_WRITE starts an empty block of the library's; `buffer` must be NULL and `size` 0.
 *  - DORUV_STREAM_APPEND starts such a block with a copy of `buffer`.
 *  @return its handle; 0 when the arguments do not fit the mode. */
DORUV_API int Doruv_StreamOpenMemory(const char* buffer, unsigned int size, int mode);

/** Closes a stream. An effect file that was opened from it stays open, but can load no more emitters.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a bad handle, and for a file that could not take all that was written to
 *  it, such as on a full disk. The stream is closed all the same. */
DORUV_API int Doruv_StreamClose(int stream);

/** Closes every stream of the current context. */
DORUV_API void Doruv_StreamCloseAll(void);

/** @return the length in bytes; 0 for a bad handle. */
DORUV_API unsigned int Doruv_StreamGetLength(int stream);

/** @return the position in bytes from the start; 0 for a bad handle. */
DORUV_API unsigned int Doruv_StreamGetPosition(int stream);

/** Moves the position of a stream that is in read mode.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a bad handle. */
DORUV_API int Doruv_StreamSetPosition(int stream, unsigned int position);

/** @return the number of bytes written; 0 in read mode and for a bad handle. */
DORUV_API unsigned int Doruv_StreamWrite(int stream, const void* data, unsigned int size);

/** @return the number of bytes read, which is less than `size` at the end; 0 in another mode and for a bad handle. */
DORUV_API unsigned int Doruv_StreamRead(int stream, void* data, unsigned int size);

/** @return the mode; DORUV_ERROR for a bad handle. */
DORUV_API int Doruv_StreamGetMode(int stream);

/** Changes the mode: reading starts at the beginning, writing with an empty stream, and appending at the end.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a bad handle, an unknown mode, the mode that the stream has, and a file that
 *  cannot be opened in the new one. */
DORUV_API int Doruv_StreamSetMode(int stream, unsigned int mode);

/** @return the path of a file stream, valid while it is open; NULL for a memory stream and for a bad handle. */
DORUV_API const char* Doruv_StreamGetFileName(int stream);

DORUV_END_DECLARATIONS

#endif
