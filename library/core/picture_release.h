#pragma once

// Pictures are most of an effect's memory, so their bytes are held only while their file is open. Their names and sizes
// stay. Neither function does anything for a file that does not hold its pictures itself.

namespace Zuverida {

class CDoruvFile;
class LibraryContext;

/// Frees the bytes that the file's emitters and resources hold and, unless the revision keeps them there, takes the
/// emitters off the atlases.
void ReleasePictures(LibraryContext& context, const CDoruvFile& file);

/// Reads those bytes again, for the next layout. False when the file's own pictures cannot be read.
bool RestorePictures(LibraryContext& context, const CDoruvFile& file);

}  // namespace Zuverida
