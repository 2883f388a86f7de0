#pragma once

// The rows of controls that some graph windows have below their graph.

namespace Zuverida {

class CParametrWnd;

// Of the selected particle type.
void AddLifeControls(CParametrWnd& window);
void AddNumberControls(CParametrWnd& window);
void AddVelocityControls(CParametrWnd& window);
void AddWeightControls(CParametrWnd& window);
void AddSpinControls(CParametrWnd& window);
void AddAngularVelocityControls(CParametrWnd& window);
void AddMotionRandControls(CParametrWnd& window);
void AddVisibilityControls(CParametrWnd& window);

// Of whatever gives birth: the emitter, or a particle type with children.
void AddEmissionRangeControls(CParametrWnd& window);
void AddAngleControls(CParametrWnd& window);

}  // namespace Zuverida
