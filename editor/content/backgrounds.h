#pragma once

// The picture, video or model behind the scene of a folder or an emitter.

#include <QStringList>

#include <memory>

namespace Zuverida {

class CAVI;
class CItem2;
class CParticlesDoc;

namespace Gpu {
class Texture;
}

/// Makes a file the item's background in place of any other, as one undo step; its extension says which kind.
/// False when nothing changed: the item has that background already, the user cancelled, or was told what is wrong.
/// The caller updates the views.
bool ImportBackground(CParticlesDoc& document, CItem2& item, const QString& path);

/// Several pictures at once become a background that shows each in turn. A file that fails is reported and skipped.
/// Videos and models take only the first file.
bool ImportBackground(CParticlesDoc& document, CItem2& item, const QStringList& paths);

/// Takes away the picture, the video and the model, and resets the scale. Records no undo step.
void ClearBackground(CItem2& item);

// What these two answer hangs on the item as its attachment, and follows the item's changes. Ask for every frame.

/// The background picture shown `milliseconds` into the play, filling the texture: the pictures take turns at the
/// frame rate of the item's timeline, and start again after the last. Null without one, and for one beyond the
/// texture size limit, of which the user is told once, after the current event.
std::shared_ptr<Gpu::Texture> GetBackgroundTexture(CItem2& item, double milliseconds = 0);

/// Which of `count` pictures is shown at that time, at `framesPerSecond`.
int GetBackgroundFrame(int count, int framesPerSecond, double milliseconds);

/// The player of the item's video, be it a background or the content of a video item; null without one.
CAVI* GetItemVideo(const CParticlesDoc& document, CItem2& item);

/// The folder of the document's file with its separator, to which videos are relative; empty before the first save.
QString GetProjectFolder(const CParticlesDoc& document);

}  // namespace Zuverida
