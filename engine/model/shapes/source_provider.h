#pragma once

#include "engine/model/shapes/triangle_set.h"
#include "engine/pictures/image.h"

namespace Zuverida {

class CEmiterTypeFontLib;
class Filer;

/// Turns the sources that the engine cannot read itself into pixels and triangles. The editor has one; the libraries
/// need none, since a file carries the results.
class ShapeSourceProvider {
public:
    virtual ~ShapeSourceProvider() = default;

    /// The shape's text in white on black; empty when it cannot be drawn.
    virtual DORUV_IMAGE RenderText(const CEmiterTypeFontLib& shape) const = 0;
    /// The triangles of a model file (see `GatherTriangles`); none when it cannot be read.
    virtual std::vector<TriangleCorners> ImportTriangles(const Filer& modelFile) const = 0;
};

}  // namespace Zuverida
