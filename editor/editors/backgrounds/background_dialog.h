#pragma once

#include "editor/document/document.h"

#include <QDialog>

#include <cstdint>
#include <optional>
#include <unordered_map>

class QCheckBox;

namespace Zuverida {

class BitmapView;
class CInfoColorWnd;
class CValuerDialog;

/// What stands behind a folder or an emitter in the scene: a colour or a chequerboard of two, and on it a picture, a
/// video or a model with its position. Loading and deleting change the item at once; the
/// rest waits for OK. OK makes all of it one undo step, and Cancel takes all of it back.
class CDialogBackground : public QDialog {
public:
    static constexpr QSize kPreviewSize{160, 120};

    CDialogBackground(CParticlesDoc& document, CItem2& item, QWidget* parent = nullptr);
    ~CDialogBackground() override;

    /// A picture, a video or a model. Nothing changes when it cannot be loaded, or the user cancels.
    void LoadBackgroundFile(const QString& path);

    void accept() override;
    void reject() override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Kind { None, Picture, Model };

    QWidget* MakePictureGroup();
    QWidget* MakeRectanglesGroup();
    QWidget* MakePositionRow();
    CInfoColorWnd* MakeSwatch(int id, std::uint32_t rgb);
    void ChooseColour(CInfoColorWnd& swatch);
    void FocusOk();

    void OnLoad();
    /// Takes a stored background picture or model in place of the present one.
    void OnStorage();
    void OnSave();
    void OnDelete();
    void UpdatePreview();
    void UpdateRectangleControls();
    void UpdatePositionValuers();
    Kind GetKind() const;

    CParticlesDoc& document;
    CItem2& item;
    /// Open from the start to OK or Cancel, so that everything is one step.
    std::optional<UndoScope> step;
    BitmapView* preview;
    QWidget* save;
    QWidget* remove;
    CInfoColorWnd* colour;
    QCheckBox* rectangles;
    QCheckBox* scale;
    CValuerDialog* width;
    CValuerDialog* height;
    CInfoColorWnd* firstColour;
    CInfoColorWnd* secondColour;
    CValuerDialog* x;
    CValuerDialog* y;
    CValuerDialog* z;
    /// Each swatch's colour as the item holds it (0xAARRGGBB): a swatch shows it as hue, saturation and value,
    /// which does not give every colour back exactly.
    std::unordered_map<const CInfoColorWnd*, std::uint32_t> colourWords;
};

/// Runs the dialog for the item that the scene shows, a folder or an emitter. False when there is none.
bool RunBackgroundDialog(CParticlesDoc& document, QWidget* parent);

}  // namespace Zuverida
