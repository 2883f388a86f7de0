#pragma once

// What is done with the paths that stored pictures and models were loaded from.

#include <QString>

namespace Zuverida {

class CFolder;
class CParticlesDoc;
class CParticlesLib;

/// Both load the type's own files anew from where they came from, and ask what to do about those that are no longer
/// there: the models as one undo step, the pictures as one undo step and one question for each layer. A file that
/// cannot be loaded keeps what was stored. The caller updates the views. False when nothing was tried.
bool ReloadTextures(CParticlesDoc& document, CParticlesLib& type);
bool ReloadModels(CParticlesDoc& document, CParticlesLib& type);

/// Gives the pictures of every particle type the path that hosts are told: what follows the first `splitter` in the
/// source path, in any letter case, or else all of it.
void ApplyPathSplitter(const CFolder& root, const QString& splitter);

}  // namespace Zuverida
