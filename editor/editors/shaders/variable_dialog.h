#pragma once

#include "engine/graphics/shaders/shader_value.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;

namespace Zuverida {

class CManager;
class CTVVariable;

/// The value of a shader variable: its components, or for a sampler the picture list and the two address modes,
/// with a preview of the texture. It edits a copy, which the opener takes on OK.
class CDialogVariable : public QDialog {
    Q_OBJECT

public:
    /// `pictures` and `backgrounds` are where the previews find what a sampler names; either may be null.
    CDialogVariable(const CValue& value, const CManager* pictures, const CManager* backgrounds = nullptr,
                    QWidget* parent = nullptr);

    const CValue& GetValue() const { return value; }
    CTVVariable& GetPreview() const { return *preview; }

private:
    void ShowValue();

    CValue value;
    CTVVariable* preview = nullptr;
    QComboBox* pictureList = nullptr;
    QComboBox* addressUList = nullptr;
    QComboBox* addressVList = nullptr;
    std::vector<QDoubleSpinBox*> componentBoxes;
};

}  // namespace Zuverida
