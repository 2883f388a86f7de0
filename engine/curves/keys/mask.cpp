#include "engine/curves/keys/mask.h"

#include "engine/base/archive.h"

#include <algorithm>

namespace Zuverida {
namespace {

/// A rectangle about the origin. Its handles lie along the edges, ready to be bent.
FormRecord MakeCentredRectangle(float width, float height)
{
    const float x = width / 2, y = height / 2;
    const VECTOR2 corners[] = {{-x, -y}, {x, -y}, {x, y}, {-x, y}};

    // Straight edges without handles, so that a corner that is moved takes its two edges along straight.
    FormRecord form;
    form.curved = false;
    CContour& contour = form.contours.emplace_back();
    contour.closed = true;
    for (const VECTOR2 corner : corners)
        contour.points.emplace_back().position = corner;
    form.UpdateContours();
    return form;
}

FormRecord Subtract(const FormRecord& from, const FormRecord& what, const CombineOutlines& combine)
{
    return combine(from, what, false, true);
}

/// What lies in exactly one of the two.
FormRecord Difference(const FormRecord& a, const FormRecord& b, const CombineOutlines& combine)
{
    FormRecord result = Subtract(a, b, combine);
    std::ranges::copy(Subtract(b, a, combine).contours, std::back_inserter(result.contours));
    return result;
}

}  // namespace

void CKeyMaskShape::Serialize(Archive& archive)
{
    CKey::Serialize(archive);
    archive.Transfer(form);
}

MaskOutlines CKeyArrayMaskShape::GetOutlinesAt(int frame) const
{
    const auto around = FindKeysAround(frame);
    if (!around.second)
        return {around.first ? around.first->form : defaultForm};
    return {around.first->form, &around.second->form, static_cast<float>(around.GetFraction(frame))};
}

std::unique_ptr<CKey> CKeyArrayMaskShape::CreateKeyAt(int frame, const KeySpace&) const
{
    auto key = std::make_unique<CKeyMaskShape>();
    key->form = GetOutlinesAt(frame).from;
    return key;
}

void CKeyArrayMaskShape::Serialize(Archive& archive)
{
    CKeyArray::Serialize(archive);
    // The row's label and where it was last laid out. The editor works the label out for itself again.
    archive.Transfer(labelRect);
    archive.Exchange(archive.context.GetStoredText("Mask Shape"));
    archive.Transfer(defaultForm);
}

std::optional<MaskType> CreateMaskType(int code)
{
    if (code < 0 || code > static_cast<int>(MaskType::Last))
        return std::nullopt;
    return static_cast<MaskType>(code);
}

std::string_view GetMaskTypeName(MaskType type)
{
    constexpr std::string_view kNames[] = {"MaskTypeNone",      "MaskTypeAdd",     "MaskTypeSubtract",
                                           "MaskTypeIntersect", "MaskTypeLighten", "MaskTypeDarken",
                                           "MaskTypeDifference"};
    return CreateMaskType(static_cast<int>(type)) ? kNames[static_cast<int>(type)] : std::string_view();
}

void ApplyMask(MaskType type, std::optional<FormRecord>& accumulated, const FormRecord& mask, const FormRecord& frame,
               const CombineOutlines& combine)
{
    switch (type) {
    case MaskType::None:
    case MaskType::Lighten:
    case MaskType::Darken:
    case MaskType::Unset:
        return;
    case MaskType::Add:
        accumulated = accumulated ? combine(*accumulated, mask, false, false) : mask;
        break;
    case MaskType::Intersect:
        accumulated = accumulated ? combine(*accumulated, mask, true, true) : mask;
        break;
    case MaskType::Subtract:
        accumulated = Subtract(accumulated ? *accumulated : frame, mask, combine);
        break;
    case MaskType::Difference:
        accumulated = accumulated ? Difference(*accumulated, mask, combine) : mask;
        break;
    }
    if (accumulated->contours.empty())
        accumulated.reset();
}

CPropertyMask& CPossibilityMask::AddMask(float width, float height, const std::string& caption)
{
    const std::vector<CProperty*> masks = GetProperties();
    auto mask = std::make_unique<CPropertyMask>();
    int number = 0;
    do {
        mask->name = caption + ' ' + std::to_string(++number);
    } while (std::ranges::find(masks, mask->name, &CProperty::name) != masks.end());

    mask->shape.defaultForm = MakeCentredRectangle(width, height);
    mask->feather.componentCount = 2;
    return Insert(std::move(mask));
}

}  // namespace Zuverida
