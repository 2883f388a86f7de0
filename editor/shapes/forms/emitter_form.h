#pragma once

// The form of an emitter or an obstacle track: a square as wide as the largest side of its evaluated size, with a
// small circle at its centre. In space it is the manipulator at the track's position instead: axes that move it
// along one axis and rings that turn it about its own axes, each drag written into the keys at the current frame.

#include "editor/shapes/forms/liner.h"
#include "editor/shapes/forms/track_form.h"

namespace Zuverida {

class CFormEmitter : public CFormRectangleTrack {
public:
    /// Model units.
    static constexpr float kCircleRadius = 8;
    /// Pixels: the axes of the manipulator in space, and the radius of its rings.
    static constexpr float kAxisLength = 100, kRingRadius = 70;

    /// The track must outlive the form.
    CFormEmitter(CTrack& track, bool is3d);

    void Rebuild() override;
    bool KeepsProportions() const override { return true; }
    void Draw(int dx, int dy) override;
    void HitTest(float x, float y, FORM_HIT& hit) override;
    /// 0 after a move, 4 after a turn by the rings; the rest as a rectangle.
    void OnEdited(int code) override;
    void BeginManipulatorDrag(int id) override;
    std::optional<int> DragManipulator(int id, VECTOR2 pixels) override;
    void EndManipulatorDrag() override;

    /// Off where another manipulator turns the track on the screen: the square then has no ring of its own.
    void SetTurnsOnScreen(bool turns) { turnsOnScreen = turns; }
    /// For a form that only places its track: it then neither resizes nor turns it, and has no rings.
    void SetMovesOnly(bool on) { movesOnly = on; }

    /// The centre circle and, in space, the axes and rings, in view units, as last drawn.
    const CLiner& GetManipulator() const { return liner; }

private:
    CLiner liner;
    int activeItem = 0;
    bool turnsOnScreen = true;
    bool movesOnly = false;
    /// Where the last hit of the manipulator was: where a drag of it starts.
    VECTOR2 hitPoint;
    VECTOR3 startPosition;
    QUATERNION startOrientation;
};

}  // namespace Zuverida
