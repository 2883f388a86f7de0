#pragma once

// The editor's side of masks: the outline of a mask at a frame, blended between its keys, the boolean combination
// that the mask modes apply, and the outlines that the mask dialog makes.

#include "engine/curves/keys/mask.h"

namespace Zuverida {

/// A mask's own outline at a frame: a key's, or that of the key before morphed into the key after.
FormRecord GetMaskOutlineAt(const CKeyArrayMaskShape& keys, int frame);

/// The combination of areas that `ApplyMask` asks for.
CombineOutlines GetOutlineCombiner();

/// The kinds of outline that a mask shape can be made into.
enum class MaskShapeType { Rectangle, Ellipse, Bezier };

/// Makes `form` a rectangle or an ellipse in `box`, or stretches its own Bezier outline into it. A box entered
/// right to left or bottom to top mirrors the outline.
void FitMaskShape(FormRecord& form, MaskShapeType type, const FRECT& box);

}  // namespace Zuverida
