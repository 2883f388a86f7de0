#pragma once

#include "editor/properties/graph_window.h"
#include "editor/widgets/control_valuer.h"
#include "engine/model/shapes/shape_table.h"

class QAbstractButton;
class QBoxLayout;
class QLineEdit;

namespace Zuverida {

class CParametrWnd;

/// The numbers of the panel's controls, which are their object names.
enum class ShapeControl {
    Depth,
    Pivot,
    CellsX,
    CellsY,
    CellsZ,
    Inward,
    Outward,
    Perimeter,
    LoadPicture,
    SavePicture,
    DeletePicture,
    Probability,
    Tint,
    TextMode,
    FontFace,
    FontSize,
    Bold,
    Italic,
    TextField,
    LineBreak,
    CopyToPicture,
    LoadModel,
    SaveModel,
    DeleteModel,
    Emitter3d = 26,
    Scene3d = 30,
    ShapeList = 1520,
};

/// The two rows of controls under the graph of a shape: the list of shapes with the settings of the current one, and
/// the 3D switches. The controls of all shapes are made once, and shown while they apply.
class ShapePanel {
public:
    /// The window owns the controls and refreshes them; they need the panel for as long as they are used.
    ShapePanel(CParametrWnd& window, GraphOwner owner);
    ShapePanel(const ShapePanel&) = delete;
    ShapePanel& operator=(const ShapePanel&) = delete;

    /// Of the selected emitter or particle type.
    CEmiterLib& GetEmiter() const;

private:
    using Condition = std::function<bool()>;

    void AddShapeList();
    void AddLineControls();
    void AddOutlineControls();
    void AddCellControls();
    void AddPictureControls();
    void AddTextControls();
    void AddFontControls();
    void AddModelControls();
    void Add3dRow();
    QWidget* MakeDepthField();

    /// A place in the first row, which is shown while `isShown` holds.
    QBoxLayout& AddGroup(Condition isShown, bool fillsRow = false);
    Condition IsCurrent(ShapeKind kind) const;
    CEmiterTypeLib& GetShape() const { return GetEmiter().GetCurrent(); }
    /// A field of one of the shapes.
    template <typename Shape, typename Field>
    ValueBinding ShapeField(Shape CEmiterLib::*shape, Field field) const;

    QWidget* MakeCheckBox(ShapeControl id, const char* textKey, ValueBinding binding);
    CValuer* MakeValuer(ShapeControl id, const ValuerRange& range, ValueBinding binding);
    QAbstractButton* MakeButton(ShapeControl id, const char* icon, const char* tipKey, std::function<void()> action,
                                Condition isEnabled = {});
    QLineEdit* MakeTextField();

    CParametrWnd& window;
    CParticlesDoc& document;
    CControlValuer& controls;
    GraphOwner owner;
    QBoxLayout& shapeRow;
};

}  // namespace Zuverida
