#pragma once

#include "editor/shapes/forms/mask_outlines.h"

#include <QDialog>

#include <optional>

class QRadioButton;

namespace Zuverida {

class CEditExt;

/// Asks for the box of a mask shape and for its kind. It only shows and answers the values; the caller fits the
/// outline (`FitMaskShape`). The box need not be in order: the caller takes it as entered.
class CDialogMask : public QDialog {
public:
    CDialogMask(const FRECT& box, QWidget* parent = nullptr);

    /// What was entered; a field whose starting value lay outside its range keeps none (`CEditExt::kNoValue`).
    FRECT GetBox() const;
    /// Only after OK.
    std::optional<MaskShapeType> GetShapeType() const { return shapeType; }

    void accept() override;

private:
    CEditExt* AddField(int id, float value);

    CEditExt* left;
    CEditExt* top;
    CEditExt* right;
    CEditExt* bottom;
    QRadioButton* rectangle;
    QRadioButton* ellipse;
    QRadioButton* bezier;
    std::optional<MaskShapeType> shapeType;
};

}  // namespace Zuverida
