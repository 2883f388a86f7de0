#include "editor/shapes/forms/mask_outlines.h"

#include "editor/shapes/forms/boolean_form.h"

namespace Zuverida {

FormRecord GetMaskOutlineAt(const CKeyArrayMaskShape& keys, int frame)
{
    const MaskOutlines outlines = keys.GetOutlinesAt(frame);
    if (!outlines.to)
        return outlines.from;
    CForm from, to, blend;
    from.LoadRecord(outlines.from);
    to.LoadRecord(*outlines.to);
    blend.LoadRecord(outlines.from);
    blend.Morph(from, to, outlines.fraction);
    FormRecord record;
    blend.StoreRecord(record);
    return record;
}

void SetMaskOutlineAt(CKeyArrayMaskShape& keys, int frame, const KeySpace& space, const FormRecord& outline)
{
    // The placement is the layer's, not the outline's.
    const auto take = [&](FormRecord& target) {
        target.contours = outline.contours;
        target.curved = outline.curved;
    };
    if (!keys.HasKeys()) {
        take(keys.defaultForm);
        return;
    }
    for (int i = 0; i < keys.GetKeyCount(); ++i)
        if (keys.GetKey(i).frame == frame) {
            take(keys.GetKey(i).form);
            return;
        }
    take(static_cast<CKeyMaskShape&>(keys.AddKeyAt(frame, space)).form);
}

std::optional<FRECT> GetMaskOutlineBox(const FormRecord& outline)
{
    CForm shape;
    shape.LoadRecord(outline);
    if (shape.GetPointCount() == 0)
        return std::nullopt;
    return shape.GetBounds();
}

CombineOutlines GetOutlineCombiner()
{
    return [](const FormRecord& a, const FormRecord& b, bool keepA, bool keepB) {
        return CombineForms(a, b, keepA, keepB);
    };
}

void FitMaskShape(FormRecord& form, MaskShapeType type, const FRECT& box)
{
    CForm shape;
    shape.LoadRecord(form);
    switch (type) {
    case MaskShapeType::Rectangle:
        shape.SetCurveFlag(false);
        shape.SetRectangle(box);
        break;
    case MaskShapeType::Ellipse:
        shape.SetEllipse(box);
        break;
    case MaskShapeType::Bezier:
        if (shape.GetPointCount() == 0) {
            // Nothing to stretch: a rectangle whose handles lie along its sides, ready to be bent.
            shape.SetCurveFlag(true);
            shape.SetRectangle(box);
        } else {
            shape.SetCurveFlag(true);
            shape.FitToRect(box);
        }
        break;
    }
    shape.StoreRecord(form);
}

}  // namespace Zuverida
