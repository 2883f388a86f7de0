#pragma once

#include <string_view>
#include <vector>

namespace Zuverida {

class Archive;

/// What a step makes of a vertex's colour before mixing it in.
enum class ColorSetParam { Data, OneMinusData, Zero, One, Last = One };

/// How a step mixes its colour into the result so far. Results stay within 0 to 1.
enum class ColorSetOperation { Equal, Mul, Add, Sub, Last = Sub };

std::string_view GetRgbParamName(ColorSetParam param);
std::string_view GetAlphaParamName(ColorSetParam param);

/// How a step treats red, green and blue, or alpha.
struct ColorSetRule {
    ColorSetOperation operation = ColorSetOperation::Equal;
    ColorSetParam param = ColorSetParam::Data;

    /// The new result for one channel; all are 0 to 1.
    float Apply(float accumulated, float source) const;

    bool operator==(const ColorSetRule&) const = default;
    void Serialize(Archive& archive);
};

struct COLOR_SET_STEP {
    bool enabled = true;
    /// Which `MESH_COLOR_SET` of the part; one that it lacks means the first.
    int colorSet = 0;
    ColorSetRule rgb;
    ColorSetRule alpha;

    bool operator==(const COLOR_SET_STEP&) const = default;
    void Serialize(Archive& archive);
};

/// A short program that turns the vertex colours stored in a model into those that a mesh particle shows.
struct COLOR_SET_ITEM {
    std::vector<COLOR_SET_STEP> steps;
    /// A colour channel that is off is 0.
    bool redOn = true;
    bool greenOn = true;
    bool blueOn = true;
    /// Off makes the result opaque. Not stored: an item that is read has it on.
    bool alphaOn = true;
    /// Red, green and blue all become the largest of them.
    bool grey = false;
    /// The particle's colour tints the result.
    bool particleColor = true;

    /// An empty item leaves every vertex the particle's colour.
    bool IsEmpty() const { return steps.empty(); }

    COLOR_SET_STEP& AddStep() { return steps.emplace_back(); }
    /// Both ignore a number outside the steps.
    void RemoveStep(int index);
    void SwapSteps(int first, int second);

    /// Becomes what `source` means for drawing: only its enabled steps, the first of which sets the colour.
    void CopyEnabledFrom(const COLOR_SET_ITEM& source);

    bool operator==(const COLOR_SET_ITEM&) const = default;
    void Serialize(Archive& archive);
};

/// The items of a particles type or a model item: one for each material of its model list.
struct COLOR_SET_LIST {
    std::vector<COLOR_SET_ITEM> items;

    /// Grows the list with empty items when it is too short.
    COLOR_SET_ITEM& GetEntry(std::size_t index);
    void Clear() { items.clear(); }
    void CopyEnabledFrom(const COLOR_SET_LIST& source);

    bool operator==(const COLOR_SET_LIST&) const = default;
    void Serialize(Archive& archive);
};

}  // namespace Zuverida
