#include "engine/graphics/meshes/color_set.h"

#include "engine/base/archive.h"
#include "engine/graphics/meshes/sets/mesh_set.h"

namespace Zuverida {
namespace {

/// A parameter turns x into `offset + factor * x`.
struct ParamDescription {
    float offset;
    float factor;
    std::string_view rgbName;
    std::string_view alphaName;
};

const ParamDescription& Describe(ColorSetParam param)
{
    static constexpr ParamDescription kParams[] = {
        {0, 1, "RGB", "Alpha"},
        {1, -1, "1-RGB", "1-Alpha"},
        {0, 0, "0", "0"},
        {1, 0, "1", "1"},
    };
    return kParams[static_cast<int>(param)];
}

}  // namespace

std::string_view GetRgbParamName(ColorSetParam param)
{
    return Describe(param).rgbName;
}

std::string_view GetAlphaParamName(ColorSetParam param)
{
    return Describe(param).alphaName;
}

float ColorSetRule::Apply(float accumulated, float source) const
{
    const float value = Describe(param).offset + Describe(param).factor * source;
    switch (operation) {
    case ColorSetOperation::Mul:
        return accumulated * value;
    case ColorSetOperation::Add:
        return std::min(accumulated + value, 1.0f);
    case ColorSetOperation::Sub:
        return std::max(accumulated - value, 0.0f);
    case ColorSetOperation::Equal:
        break;
    }
    return value;
}

void ColorSetRule::Serialize(Archive& archive)
{
    archive.TransferEnum(operation, ColorSetOperation::Last);
    archive.TransferEnum(param, ColorSetParam::Last);
}

void COLOR_SET_STEP::Serialize(Archive& archive)
{
    TransferReservedWord(archive);
    archive.Transfer(enabled, colorSet, rgb, alpha);
}

void COLOR_SET_ITEM::RemoveStep(int index)
{
    if (IsIndexBelow(index, steps.size()))
        steps.erase(steps.begin() + index);
}

void COLOR_SET_ITEM::SwapSteps(int first, int second)
{
    if (IsIndexBelow(first, steps.size()) && IsIndexBelow(second, steps.size()))
        std::swap(steps[first], steps[second]);
}

void COLOR_SET_ITEM::CopyEnabledFrom(const COLOR_SET_ITEM& source)
{
    *this = source;
    std::erase_if(steps, [](const COLOR_SET_STEP& step) { return !step.enabled; });
    if (steps.empty())
        *this = {};
    else
        steps.front().rgb.operation = steps.front().alpha.operation = ColorSetOperation::Equal;
}

void COLOR_SET_ITEM::Serialize(Archive& archive)
{
    TransferReservedWord(archive);
    archive.TransferList(steps);
    archive.Transfer(redOn, greenOn, blueOn, grey, particleColor);
    if (archive.IsLoading())
        alphaOn = true;
}

COLOR_SET_ITEM& COLOR_SET_LIST::GetEntry(std::size_t index)
{
    if (index >= items.size())
        items.resize(index + 1);
    return items[index];
}

void COLOR_SET_LIST::CopyEnabledFrom(const COLOR_SET_LIST& source)
{
    items.resize(source.items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i].CopyEnabledFrom(source.items[i]);
}

void COLOR_SET_LIST::Serialize(Archive& archive)
{
    archive.TransferList(items);
}

}  // namespace Zuverida
