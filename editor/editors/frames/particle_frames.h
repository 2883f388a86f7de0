#pragma once

// Edits of the pictures and models that a particle type shows. Each is one undo step; the caller updates the views.

#include <QStringList>

namespace Zuverida {

class CParticlesDoc;
class CParticlesLib;

enum class FrameLoading { Replace, Append };

// The files become frames in the order of their numbers. One that fails is reported and skipped, and when all do,
// nothing changes and the answer is false.

/// Into the current layer. Pictures from the store are always replaced, and those of a shared material go there.
bool LoadPictureFiles(CParticlesDoc& document, CParticlesLib& type, const QStringList& paths, FrameLoading loading);
/// Offers the textures that lie beside the first file, unless the type has a look worth keeping.
bool LoadModelFiles(CParticlesDoc& document, CParticlesLib& type, const QStringList& paths, FrameLoading loading);

/// Makes the current layer show the stored pictures `id` of the document's picture store, in place of its own.
/// False when it shows them already.
bool LinkStoredPictures(CParticlesDoc& document, CParticlesLib& type, int id);
/// The same for the type's models and the model store.
bool LinkStoredModels(CParticlesDoc& document, CParticlesLib& type, int id);

/// Puts an empty layer in the place of the current one, which must exist.
void ResetCurrentLayer(CParticlesDoc& document, CParticlesLib& type);

}  // namespace Zuverida
