#pragma once

namespace Zuverida {

class CDoruvEmitter;

/// Measures what an emitter would draw now into its `bounds`, in the engine's axes. A group measures each of its
/// members too. Without a visible particle the box is all zeros and not valid.
void RecalcBBox(CDoruvEmitter& emitter);

}  // namespace Zuverida
