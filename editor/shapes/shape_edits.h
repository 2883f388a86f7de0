#pragma once

// What the user does to the shapes of an emitter or a particle type, with its questions and messages. None of it needs
// a window. Whatever takes the document is one undo step, and leaves none when it is cancelled or fails.

#include "editor/base/options.h"
#include "engine/model/shapes/shape_table.h"

namespace Zuverida {

class CParticlesDoc;

void ChooseShape(CParticlesDoc& document, CEmiterLib& shapes, ShapeKind kind);

void LoadShapePicture(CParticlesDoc& document, CEmiterTypeImageLib& shape);
/// In the format of the name that the user gives.
void SaveShapePicture(const CEmiterTypeImageLib& shape);
void DeleteShapePicture(CParticlesDoc& document, CEmiterTypeImageLib& shape);

/// After a change of the text or of its font.
void RenderText(CEmiterTypeFontLib& shape);
/// Makes the letters of the text shape the picture of the picture shape.
void CopyTextToImage(CParticlesDoc& document, CEmiterLib& shapes);

void LoadShapeModel(CParticlesDoc& document, CEmiterTypeModelLib& shape);
/// Writes the stored bytes as they are.
void SaveEmitterShapeFile(const Filer& file, FolderSlot slot);
void DeleteShapeModel(CParticlesDoc& document, CEmiterTypeModelLib& shape);

}  // namespace Zuverida
