#pragma once

#include "engine/runtime/state/emitter.h"

namespace Zuverida {

/// An emitter or an animated folder of a file, running from its start with the obstacles and winds that it holds.
class Rehearsal : public CDoruvEmitter {
public:
    /// Events find their obstacles and winds in `physics`, or else in the group that `item` is.
    explicit Rehearsal(CItem2& item, const CFolder* physics = nullptr);

    /// In steps of the effect's own length.
    void Play(double milliseconds);
};

}  // namespace Zuverida
