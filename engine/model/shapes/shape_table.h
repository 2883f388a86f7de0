#pragma once

#include "engine/model/shapes/geometric_shapes.h"
#include "engine/model/shapes/model_shape.h"
#include "engine/model/shapes/picture_shapes.h"

#include <utility>

namespace Zuverida {

/// One shape of every kind, of which one is current. The others keep their settings for when the user comes back.
/// A copyable value; a reference to a shape lasts as long as the table.
class CEmiterLib {
public:
    CEmiterTypePointLib point;
    CEmiterTypeLineLib line;
    CEmiterTypeCircleLib circle;
    CEmiterTypeElipseLib ellipse;
    CEmiterTypeSquareLib square;
    CEmiterTypeRectangleLib rectangle;
    CEmiterTypeImageLib image;
    CEmiterTypeFontLib text;
    CEmiterTypeModelLib model;

    const CEmiterTypeLib& GetShape(ShapeKind kind) const;
    CEmiterTypeLib& GetShape(ShapeKind kind)
    {
        return const_cast<CEmiterTypeLib&>(std::as_const(*this).GetShape(kind));
    }

    ShapeKind GetCurrentKind() const { return current; }
    const CEmiterTypeLib& GetCurrent() const { return GetShape(current); }
    CEmiterTypeLib& GetCurrent() { return GetShape(current); }
    void SetCurrent(ShapeKind kind) { current = kind; }
    /// What a host's change of shape does: unless `kind` is current, all shapes start afresh and it becomes so.
    void SelectShape(ShapeKind kind);
    /// Gives every shape its defaults and makes the point current.
    void CreateShapes();

    /// A light record is read into the shapes as they are.
    void Serialize(Archive& archive);

private:
    ShapeKind current = ShapeKind::Point;
};

}  // namespace Zuverida
