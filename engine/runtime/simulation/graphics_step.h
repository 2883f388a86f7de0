#pragma once

#include "engine/runtime/state/emitter.h"

namespace Zuverida {

/// One step of an emitter that shows a picture, text, model or video. Its one particle stands at the emitter's origin
/// in the content's own size, and is as old as the content has played, which picks the frame.
/// @param elapsed milliseconds, with the speed applied. The definition's duration must be above 0.
StepResult StepGraphics(CDoruvEmitter& part, double elapsed);

}  // namespace Zuverida
