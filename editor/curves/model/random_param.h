#pragma once

#include "engine/curves/curve.h"

#include <QString>

#include <optional>

namespace Zuverida {

class CEmiterLib;

/// Both ends are included.
struct RandomRange {
    int from = 0;
    int to = 0;

    void Serialize(Archive& archive);
    bool operator==(const RandomRange&) const = default;
};

/// How one line of a random curve is made. Values are those of the grid's labels, or percent of an output range.
struct RandomLine {
    RandomRange pointCount{1, 5};
    RandomRange values;

    void Serialize(Archive& archive);
    bool operator==(const RandomLine&) const = default;
};

/// What the settings of a curve with two lines have in addition.
struct CRandomParamInterval {
    RandomLine second;
    bool secondRepeatsFirst = true;
    bool firstOn = true;
    bool secondOn = true;
    /// For the size of an emitter shape: by kind of shape, the values of the first line and of the second.
    std::vector<std::array<RandomRange, 2>> shapeRanges;

    void Serialize(Archive& archive);
    bool operator==(const CRandomParamInterval&) const = default;
};

/// The settings from which a graph makes up a random curve. They belong to the user, not to the effect, and are kept
/// in a small file of the work folder for each graph.
struct CRandomParam {
    static constexpr int kMostPoints = 99;
    static constexpr int kMostPointsOverLife = 25;

    RandomLine first;
    bool automatic = true;
    std::optional<CRandomParamInterval> interval;

    /// The defaults for a curve. `shapes` is given for the size of the current one of them.
    explicit CRandomParam(const CParamLib& curve, const CEmiterLib* shapes = nullptr);

    void Serialize(Archive& archive);
    /// A file that is missing, of the other kind of settings or out of range changes nothing.
    void Load(int number);
    void Save(int number);
    static QString GetFileName(int number);

    /// Between the lines' values and those kept for a shape. Both ignore a shape that has none.
    void LoadShapeRange(int shape);
    void StoreShapeRange(int shape);

    /// Replaces the lines that are on. It draws from the engine's generator.
    void Generate(CParamLib& curve) const;

    bool operator==(const CRandomParam&) const = default;

private:
    bool HasShapeRange(int shape) const;
    bool IsSound() const;
};

}  // namespace Zuverida
