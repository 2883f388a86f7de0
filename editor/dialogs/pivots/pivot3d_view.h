#pragma once

#include "engine/base/math.h"
#include "engine/model/emitter/type_settings.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace Zuverida {

struct MESH_MODEL;

/// The view of the 3D pivot dialog: the model of the type as a wire frame, turned for a view from above and aside, and
/// a wire marker of the record's radius and segments at the pivot. Dragging the marker with the left button moves the
/// pivot parallel to the screen; dragging elsewhere with the right button turns the view.
class CTVPivot3D : public QWidget {
public:
    CTVPivot3D(const MESH_MODEL* model, const PIVOT3D& pivot, QWidget* parent = nullptr);

    /// Called with the pivot where a drag has taken it, in whole model units.
    std::function<void(int x, int y, int z)> onDragged;

    /// Where a point of the model is drawn.
    QPointF Project(const VECTOR3& point) const;
    int GetTriangleCount() const { return static_cast<int>(corners.size() / 3); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    VECTOR3 Turn(const VECTOR3& point) const;
    /// The move in the model that shifts its picture by `pixels`, parallel to the screen.
    VECTOR3 Unturn(QPointF pixels) const;
    float GetScale() const;
    VECTOR3 GetPivot() const;

    const PIVOT3D& pivot;
    std::vector<VECTOR3> corners;
    VECTOR3 centre{};
    float extent = 1;
    float yaw = 0.6f, pitch = 0.4f;
    enum class Drag { None, Marker, Turn };
    Drag drag = Drag::None;
    QPointF dragFrom;
    VECTOR3 pivotAtPress{};
};

}  // namespace Zuverida
