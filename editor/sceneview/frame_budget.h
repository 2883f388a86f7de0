#pragma once

#include <QSize>

namespace Zuverida {

/// How finely a scene drawn as a picture can afford to be rendered, and how long its next frame waits, from what the
/// last frame cost. A frame is rendered on the program's own thread, so a renderer too slow for the window's pixels
/// (OpenGL drawn by the processor, on a busy machine) costs the scene its sharpness and then its frames, never the
/// program its answers to input. A fast renderer keeps the full resolution.
///
/// A ratio is of real pixels to pixels of the frame's size, as a window's device pixel ratio is. The ratios chosen
/// are steps that halve the pixels each, so that a picture keeps its size while its cost wavers.
class FrameBudget {
public:
    /// Milliseconds that one frame may hold the program up.
    static constexpr double kFrameMs = 100;
    /// Below it a picture no longer shows the scene; a frame that costs more even so is made to wait instead.
    static constexpr double kCoarsest = 0.25;
    /// Real pixels of a first frame at most, before its cost tells how fast the renderer is.
    static constexpr double kFirstFramePixels = 40000;

    /// The ratio for the next frame of `size`, at most `finest`: the finest step whose cost, at the last frame's
    /// cost per pixel, fits the budget. A frame that fits goes finer only when the next step fits with room to
    /// spare.
    double ChooseRatio(QSize size, double finest);
    /// The frame just rendered, at `ratio`, took `milliseconds`.
    void Record(QSize size, double ratio, double milliseconds);
    /// Whether the next frame would be rendered finer than the last: a scene that stands still is then rendered once
    /// more.
    bool CanRefine(QSize size, double finest) const;
    /// Milliseconds from the end of the last frame before the next may start: as long as a frame that went over the
    /// budget took, so that the program has at least as long for input as for such frames.
    double GetRestMs() const;

private:
    /// The finest step of `finest` whose frame of `size` costs at most `milliseconds`; at least the coarsest.
    double Fit(QSize size, double finest, double milliseconds) const;

    /// 0 before the first frame.
    double msPerPixel = 0;
    double lastMs = 0;
    /// The ratio of the last frame, and the finest it was chosen under.
    double lastRatio = 0;
    double lastFinest = 0;
};

}  // namespace Zuverida
