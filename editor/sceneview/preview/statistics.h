#pragma once

#include "engine/runtime/render/render_arrays.h"

#include <QSize>

namespace Zuverida {

/// What one frame cost.
struct FrameCost {
    int particles = 0;
    int drawCalls = 0;
    /// Square units that the particles cover, overlaps counted, and the texels that they show.
    double area = 0;
    double textureArea = 0;
    /// The frame that `area` is compared with: the background picture, when there is one.
    QSize referenceSize{1024, 768};
    /// Of the vertices of the effect's last draw.
    VERTEX_FORMAT format;

    double GetTextureEfficiency() const { return textureArea > 0 ? area / textureArea : 0; }
    double GetCoverage() const;
};

/// The mean and the extremes of a series; all 0 while it is empty.
struct SeriesSummary {
    double mean = 0, minimum = 0, maximum = 0;
    int count = 0;

    void Add(double value);
};

struct SceneStatistics {
    FrameCost current;
    int maxParticles = 0;
    int maxDrawCalls = 0;
    double maxArea = 0;
    SeriesSummary efficiency;
    SeriesSummary coverage;

    /// Only the frames of a playing effect count towards the means, and only those that show something.
    void Add(const FrameCost& frame, bool playing);
};

}  // namespace Zuverida
