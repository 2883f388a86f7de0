#pragma once

#include "engine/runtime/emitter.h"

namespace Zuverida {

/// An emitter or an animated folder of a file, running from its start with the obstacles and winds that it holds.
class Rehearsal : public CDoruvEmitter {
public:
    explicit Rehearsal(CItem2& item);

    /// In steps of the effect's own length.
    void Play(double milliseconds);
};

}  // namespace Zuverida
