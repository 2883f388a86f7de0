#pragma once

#include "library/core/guards.h"
#include "library/include/doruv/common/files.h"

namespace Zuverida {

/// The file's handle, or the result code of the failure.
int ToHandleOrResult(const LibraryContext& context, const OpenedFile& opened);

const char* FindFirst(CDoruvFile& file, DORUV_FIND_DATA* data, int mode);
const char* FindNext(const CDoruvFile& file, DORUV_FIND_DATA* data);
int GetStaticAtlas(const CDoruvFile& file, int index, DORUV_STATIC_ATLAS* atlas);

// Both answer the handle, or 0.
int OpenFileStream(LibraryContext& context, const char* path, int mode);
int OpenMemoryStream(LibraryContext& context, const char* buffer, unsigned size, int mode);
int SetStreamMode(CDoruvStream& stream, unsigned mode);

}  // namespace Zuverida
