#pragma once

#include "editor/base/commands.h"
#include "editor/dialogs/lists/dialog_scope.h"
#include "editor/dialogs/variables/variable_grid.h"
#include "editor/properties/graph_window.h"
#include "engine/curves/meta.h"
#include "engine/model/file/tree_icons.h"

#include <QDialog>
#include <QTimer>

class QPlainTextEdit;

namespace Zuverida {

class CParametrWnd;

/// The custom variables of a folder, an emitter or a particle type, or the variables by default of new ones.
/// Bool, int and float values are edited in the grid; a string in the text box below it, shown for a string's row, and
/// the curves of a diagram in the curve window there.
///
/// Every edit goes straight into the list; the dialog keeps it as it was. OK exchanges the two, so that the opener can
/// apply the edited list as one undo step; Cancel puts the old one back. The window's place is kept in "var1.pto".
///
/// The dialog sizes the curve window: dragging its top or bottom border moves that edge of the dialog, and its size
/// buttons or a double click on its empty graph enlarge it to the height of the main window, alone in the dialog, and
/// back.
class CDialogMeta : public QDialog, private GraphHost {
public:
    /// `commands` are the main window's: the curve window's Edit commands are bound there.
    CDialogMeta(CParticlesDoc& document, Commands& commands, CMetaList& list, VariableOwner owner, bool isDefaultList,
                QWidget* parent = nullptr);
    ~CDialogMeta() override;

    /// After OK, the edited list; until then the list as it was.
    const CMetaList& GetBackup() const { return backup; }
    /// After OK, the icons as Generate icon left them; none when it did not run. Until then the document holds them.
    struct Icons {
        TreeIcons images;
        CItem2* item = nullptr;
        int iconIndex = 0;
    };
    const std::optional<Icons>& GetGeneratedIcons() const { return generatedIcons; }
    CGridVariableWnd& GetGrid() const { return *grid; }
    QPlainTextEdit& GetTextBox() const { return *textBox; }
    CParametrWnd& GetCurveWindow() const { return *curveWindow; }

    /// Writes what the text box holds into the variable that it shows, and the curve window's height into the diagram
    /// that it shows.
    void CommitEditor();

    void accept() override;
    void reject() override;

    bool IsCurveEnlarged() const { return enlarged.has_value(); }
    /// Enlarges the curve window, or gives it its place below the grid again.
    void ToggleEnlargedCurve();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    /// The dialog's keys come first also where a button would take them: Space would press it, the arrows move
    /// between OK and Cancel.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Whether the dialog acted on the key.
    bool HandleKey(const QKeyEvent& key);
    void ShowEditorFor(int row);
    /// The height of the editor below the grid, with the gap above it; 0 when none is shown.
    int GetShownEditorHeight() const;
    /// The height that the diagram's curve window takes.
    int GetStoredCurveHeight(const CMeta& variable) const;
    /// Runs a command of the main window, as its menu would; false when there is none.
    bool RunMainCommand(Command command) const;
    void RestartPreview();
    /// Generate icon of the main window, which the dialog keeps as its own edit: Cancel takes the icon back.
    void GenerateIcon();
    void PutIconsBack();
    /// Every change of the list first takes what is typed, and forgets which variable was shown.
    void BeforeListChange();
    /// The variable's name over its curves.
    void ShowCurveTitles();
    /// In the view below the grid.
    int GetCurveHeight() const;
    /// Those of the variable that the curve window shows, in the window's order; none where a curve is missing.
    std::vector<CParamLib*> GetShownCurves() const;

    // GraphHost
    void SetWindowState(GraphWindow& window, SizeState state) override;
    void SetExpandedHeight(GraphWindow& window, int height, bool byTopBorder) override;
    GraphWindow* ScrollToWindow(const CParamLib& curve) override;
    void UpdateLayout() override {}
    void InvalidateWindows() override;

    DialogScope scope;
    CParticlesDoc& document;
    /// The main window's: the Edit keys run its commands on the curve window.
    Commands& commands;
    CMetaList& list;
    CMetaList backup;
    VariableOwner owner;
    bool isDefaultList;
    CGridVariableWnd* grid;
    QPlainTextEdit* textBox;
    CParametrWnd* curveWindow;
    /// The variable whose string the text box or whose curves the curve window shows; -1 while both are hidden.
    int editorRow = -1;
    QTimer commitTimer;
    /// While the curve window is enlarged: what to put back.
    struct Enlarged {
        QRect dialog;
        int curveHeight = 0;
        QMargins margins;
        std::vector<QWidget*> hidden;
        /// How each curve of the variable was scrolled and zoomed.
        std::vector<CurveView> views;
    };
    std::optional<Enlarged> enlarged;
    /// The values of the floats that the scene's shaders were last composed with.
    CMetaList composed;
    /// Before the first Generate icon, and after OK what it made.
    std::optional<Icons> iconsBefore;
    std::optional<Icons> generatedIcons;
};

/// The Custom Variables command: the dialog on the variables of the selected folder, emitter or particle type.
void RunVariablesDialog(CParticlesDoc& document, Commands& commands, QWidget* parent);
/// The Auto Custom Variables commands: the dialog on the variables that new items of that kind start with.
void RunDefaultVariablesDialog(CParticlesDoc& document, Commands& commands, VariableOwner owner, QWidget* parent);

}  // namespace Zuverida
