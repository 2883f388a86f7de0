#pragma once

// The editor's side of masks: the outline of a mask at a frame, blended between its keys, the boolean combination
// that the mask modes apply, and the outlines that the mask dialog makes.

#include "engine/curves/keys/mask.h"

namespace Zuverida {

/// A mask's own outline at a frame: a key's, or that of the key before morphed into the key after.
FormRecord GetMaskOutlineAt(const CKeyArrayMaskShape& keys, int frame);

/// Puts an outline into the key at a frame, into a new key there when the frame lies between keys, or into the
/// array's own outline when it has no keys. Only the contours and their curve flag are taken.
void SetMaskOutlineAt(CKeyArrayMaskShape& keys, int frame, const KeySpace& space, const FormRecord& outline);

/// The box around an outline's points; nullopt for one without points.
std::optional<FRECT> GetMaskOutlineBox(const FormRecord& outline);

/// The combination of areas that `ApplyMask` asks for.
CombineOutlines GetOutlineCombiner();

/// The kinds of outline that a mask shape can be made into.
enum class MaskShapeType { Rectangle, Ellipse, Bezier };

/// Makes `form` a rectangle or an ellipse in `box`, or stretches its own Bezier outline into it. A box entered
/// right to left or bottom to top mirrors the outline.
void FitMaskShape(FormRecord& form, MaskShapeType type, const FRECT& box);

}  // namespace Zuverida
