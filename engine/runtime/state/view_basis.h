#pragma once

#include "engine/base/math.h"

namespace Zuverida {

class CDoruvEmitter;

enum class ViewMode {
    Free,         ///< the host gives eye and direction
    Perspective,  ///< the host gives the eye, which looks at each emitter
    Parallel,     ///< the host gives the direction
};

/// Where an effect is seen from, in the engine's axes.
struct VIEW_BASIS {
    ViewMode mode = ViewMode::Free;
    VECTOR3 eye;
    VECTOR3 direction;  ///< unit length, as are the two axes below
    VECTOR3 right;
    VECTOR3 up;
    VECTOR3 storedEye;  ///< as the host gave it
    VECTOR3 storedDirection;
    int changeCount = -1;  ///< rises whenever the host sets another view
};

/// Takes an eye and a direction in the host's axes, and works out the rest but for the mode.
/// A zero direction leaves the view turned as it was.
void SetView(VIEW_BASIS& view, const VECTOR3& eye, const VECTOR3& direction);
/// The same with a mode, for the view of an environment. Nothing happens when it is that view already.
void SetGlobalView(VIEW_BASIS& view, const VECTOR3& eye, const VECTOR3& direction, ViewMode mode);
/// A parallel view along z, from 1000 units before the origin.
VIEW_BASIS GetDefaultView();
/// Derives the view of the emitter's top emitter from that of its environment.
void UpdateViewBasis(CDoruvEmitter& emitter);

}  // namespace Zuverida
