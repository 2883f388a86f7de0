#pragma once

#include "engine/runtime/state/dimension.h"

namespace Zuverida {

class Archive;

struct StateOptions {
    /// The shared library's layout, which has neither previous states nor actions.
    bool compact = false;
    /// Previous states are written, or kept when they are read.
    bool previousStates = false;
};

/// What a running type reports and does. Giving it to the type changes objects that other emitters share, so that
/// waits until a whole record has been read.
struct TypeActions {
    explicit TypeActions(CDimension& dimension);

    void Serialize(Archive& archive);
    void Apply() const;

    CDimension* dimension;
    EventSwitches reports;
    ActionSet set;
};

/// Transfers the particles of one running type, with its trails and its beam. The type must be empty for loading, and
/// be reset after a failure. What is loaded is sound in itself; links to the parent type are left to the next function.
void TransferTypeState(Archive& archive, CDimension& dimension, StateOptions options);

/// Refuses particles that are carried by a slot which the parent type has not got.
void CheckParentLinks(const Archive& archive, const CDimension& dimension);

}  // namespace Zuverida
