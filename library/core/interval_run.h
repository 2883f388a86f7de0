#pragma once

namespace Zuverida {

class CDoruvEmitter;

/// Whether an effect has particles to simulate before it is first seen.
bool NeedsRunToInterval1(const CDoruvEmitter& emitter);

/// Simulates an emitter that has been put back to its start until it is at interval 1, in steps that are `speedFactor`
/// times as long as its own. The events on the way stay queued for the host.
void RunToInterval1(CDoruvEmitter& emitter, float speedFactor);

}  // namespace Zuverida
