#pragma once

// What picture, text, video and model items show.

#include "editor/content/bitmaps.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <span>

namespace Zuverida {

class CGraphics;
class CGraphicsText;
class CMeshListLib;
class CParticlesDoc;
class CParticlesLib;
class CPictureListLib;

namespace Gpu {
class Texture;
}

/// Lets the user make a material of the textures that lie beside a model file.
using FoundTexturesHandler = std::function<void(const CMeshListLib& models, std::span<const CPictureListLib> textures)>;

/// Makes the files the frames of a picture or model item, or the first one the video of a video item, as one undo step
/// that includes what `onTextures` does. A file that fails is reported and skipped. False when none was loaded, or the
/// item showed them already. The caller updates the views.
bool SetFiles(CParticlesDoc& document, CGraphics& item, const QStringList& paths,
              const FoundTexturesHandler& onTextures = {});

/// A preview of one frame that fits `room`.
Preview RenderBitmap(const CParticlesDoc& document, CGraphics& item, int frame, QSize room);

/// Makes the letters of a text item its own picture, as the scene shows them: white, their brightness the alpha. Edits
/// of the text or of its font call it within their undo step, so that the item is saved with its picture and knows its
/// size. Without a text or a font name the item keeps the picture that it had.
void RenderTextPicture(CGraphicsText& item);

/// Gives the particle type that plays `item` the picture that only the editor can make: a text's letters, or a blank
/// that stands for a video. Call it after `CDoruvEmitter::LoadCopy`, before the atlas is built. The item is unchanged.
void BindEditorPicture(const CGraphics& item, CParticlesLib& type);

/// For a video item, the texture to draw `type` with in place of its atlas page, `seconds` into the item's content.
/// The type's frame is made to cover it, so call this before the vertices are made. Null for other items, whose frames
/// are in the atlas.
std::shared_ptr<Gpu::Texture> PrepareFrame(const CParticlesDoc& document, CGraphics& item, double seconds,
                                           CParticlesLib& type);

}  // namespace Zuverida
