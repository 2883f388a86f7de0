#pragma once

namespace Zuverida {

class GraphWindow;
struct GraphContext;

/// Makes the window of a parameter of `EmitterParam` or `ParticleParam`, with the controls that belong to it. Null for
/// a parameter that the option "Unite diagrams" puts into the window of another.
GraphWindow* CreateGraphWindow(const GraphContext& context, int parameter);

}  // namespace Zuverida
