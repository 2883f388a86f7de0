#pragma once

// What the records of a running emitter share about its clocks.

namespace Zuverida {

class Archive;
class CDoruvEmitter;
struct EmitterClock;
struct FixedStepClock;

void RequireSoundClock(const Archive& archive, const EmitterClock& clock);

/// Transfers the times and counts, but not `resetPending`.
void TransferFixedSteps(Archive& archive, FixedStepClock& steps);

/// Lets a part count its fixed steps afresh unless they fit its time. It would otherwise try to catch up with it.
void CheckFixedSteps(CDoruvEmitter& part);

}  // namespace Zuverida
