#pragma once

// Items to and from other effect files. What goes wrong is told to the user.

#include <QStringList>

namespace Zuverida {

class CParticlesDoc;

/// Appends all that the files hold to the top level, in one undo step. Pictures, models, materials and shaders that
/// the document has already are reused. A file that cannot be opened adds nothing. True when any was merged.
bool MergeFiles(CParticlesDoc& document, const QStringList& paths);
/// Asks for the file.
bool CanMerge();
bool Merge(CParticlesDoc& document);

/// An item is selected, and not a particle type.
bool CanSaveSelected(const CParticlesDoc& document);
/// Asks for a file, and writes the selected item to it with what that needs.
bool SaveSelected(CParticlesDoc& document);

}  // namespace Zuverida
