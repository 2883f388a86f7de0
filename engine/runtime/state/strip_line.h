#pragma once

#include "engine/base/math.h"

#include <vector>

namespace Zuverida {

/// The middle line of one trail or beam, from its head to its tail. Only a stretch of it is shown; what lies beyond
/// that still shapes the joints, so that they stand still while the stretch slides over them.
struct StripLine {
    std::vector<VECTOR3> points;
    std::vector<float> distances;  ///< of each point from the first, along the line
    float shownFrom = 0;
    float shownTo = 0;

    /// Starts a new line in the old memory.
    void Start(const VECTOR3& head)
    {
        points.assign(1, head);
        distances.assign(1, 0);
        shownFrom = shownTo = 0;
    }

    /// Passes over a point that is no further along the line, or not at a finite distance.
    void Add(const VECTOR3& point)
    {
        const float distance = GetLength() + points.back().Distance(point);
        if (distance > GetLength() && std::isfinite(distance)) {
            points.push_back(point);
            distances.push_back(distance);
        }
    }

    float GetLength() const { return distances.back(); }
    bool IsEmpty() const { return !(shownTo > shownFrom); }
};

}  // namespace Zuverida
