#pragma once

#include "library/core/guards.h"
#include "library/include/doruv/common/diagrams.h"

namespace Zuverida {

/// Names a curve that a host can bend. `type` is the index of a particles type, or `DORUV_WHOLE_EMITTER`.
struct DiagramName {
    static DiagramName Of(int type, int diagram) { return {type, diagram, std::nullopt}; }
    static DiagramName OfShape(int type, bool second) { return {type, 0, second}; }

    int type = 0;
    int diagram = 0;
    std::optional<bool> secondShapeSize;  ///< in place of `diagram`
};

enum class DiagramTerm { Factor, Addition };

// These take the emitter's handle.

bool HasDiagram(int emitter, const DiagramName& name);
/// The neutral value for a diagram that is not there.
float GetDiagramTerm(int emitter, const DiagramName& name, DiagramTerm term);
int SetDiagramTerm(int emitter, const DiagramName& name, DiagramTerm term, float value);

}  // namespace Zuverida
