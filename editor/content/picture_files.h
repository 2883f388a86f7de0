#pragma once

// Picture files into a list, and out of it again. None of this records an undo step.

#include "editor/base/options.h"
#include "editor/content/bitmaps.h"
#include "engine/pictures/picture_list.h"

namespace Zuverida {

/// Inserts a picture file among the list's own frames; `decode` also records its size and transparency.
/// False, after a message and with the list unchanged, for a file that is missing or is no picture.
bool AddPictureFile(CPictureListLib& list, const QString& path, int index = CListLib::kDefaultIndex,
                    bool decode = true);

/// The stored part of a frame. An index outside the list means the current frame; null when there is none.
QImage LoadFrameImage(const CListLib& list, int index = CListLib::kDefaultIndex);
/// The same, shrunk to fit `room`.
Preview MakePreviewBitmap(const CPictureListLib& list, QSize room, int index = CListLib::kDefaultIndex);

/// The stored picture in the format of `path`, with its trimmed borders if `fullSize`; nothing when that fails.
std::optional<Bytes> EncodeFrame(const Filer& frame, const QString& path, bool fullSize);

struct FrameSaving {
    /// Trimmed borders are put back.
    bool fullSize = false;
    /// Each file is named after its picture, and only the folder of the path counts.
    bool ownNames = false;
};

/// Writes every frame in the format of its file name. It asks once if that replaces files, and reports failures.
bool SaveFrames(const CPictureListLib& list, const QString& path, FrameSaving saving);
/// The same after asking where and how.
bool SaveFramesAs(const CPictureListLib& list, FolderSlot slot);
/// Writes the current frame alone, under the name and in the format that the user chooses.
bool SaveCurrentFrameAs(const CPictureListLib& list, FolderSlot slot);

}  // namespace Zuverida
