#pragma once

// The small records that every scene item carries.

#include <array>
#include <cstdint>

namespace Zuverida {

class Archive;

/// A place in a 2D scene, in whole pixels.
struct ItemPoint {
    int x = 0, y = 0;

    void Serialize(Archive& archive);
    bool operator==(const ItemPoint&) const = default;
};

struct ItemRectangle {
    int left = -100, top = -100, right = 100, bottom = 100;

    void Serialize(Archive& archive);
    bool operator==(const ItemRectangle&) const = default;
};

/// Where the background picture or video lies, before the background scale.
struct BackgroundRect {
    int width = 0, height = 0, centreX = 0, centreY = 0;

    void Serialize(Archive& archive);
    bool operator==(const BackgroundRect&) const = default;
};

/// How the scene view last showed an item. The scroll positions are fractions of their ranges.
struct ViewFactors {
    float zoom = 1.0f, scrollX = 0.5f, scrollY = 0.5f;

    void Serialize(Archive& archive);
    bool operator==(const ViewFactors&) const = default;
};

/// How the editor moves an emitter about to show the tail that it leaves.
struct TAIL_PREVIEW {
    bool randomMovement = true;
    float delay = 3.0f;  ///< seconds between moves
    std::array<int, 3> position1 = {-200, 0, 0};
    std::array<int, 3> position2 = {200, 0, 0};
    bool loop = true;
    std::int32_t reserved = 0;  ///< kept as read, and no part of the settings

    void Serialize(Archive& archive);
    bool operator==(const TAIL_PREVIEW& other) const;
};

/// The largest box that an item's particles fill, and the trial runs that found it.
struct BBOX_SETTINGS {
    enum class Loop : std::int32_t { None, ToStart, ToEnd, Last = ToEnd };

    Loop loop = Loop::None;
    double duration = 10.0;   ///< seconds of one looping run
    bool randomness = false;  ///< each run has a seed of its own
    bool symmetry = false;    ///< the box is made symmetric about the origin
    int repeats = 10;         ///< runs, with `randomness`
    int renderStep = 100;     ///< only every so many frames are drawn
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0, z1 = 0, z2 = 0;
    float growth = 0;           ///< the margin added on every side
    std::int32_t reserved = 0;  ///< kept as read, and no part of the settings

    void Serialize(Archive& archive);
    bool operator==(const BBOX_SETTINGS& other) const;
};

}  // namespace Zuverida
