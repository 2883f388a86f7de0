#pragma once

namespace Zuverida {

class CItem2;
class CParticlesDoc;

/// Asks for a text file and writes the selected keys of the item's timeline to it; `emitter3d` chooses the item's
/// transform track and the "mode" line. Nothing happens without an item. The document does not change.
void ExportKeysToFile(const CItem2* item, bool emitter3d);

/// Asks for a path file and makes it the position keys of the item's 2D or 3D transform track, in one undo step.
/// A file whose header is incomplete changes nothing.
void ImportPathFromFile(CParticlesDoc& document, CItem2* item, bool is3d);

}  // namespace Zuverida
