#pragma once

#include "editor/properties/property_page.h"
#include "engine/pictures/filer.h"

#include <QTimer>

#include <functional>
#include <string>

class QLineEdit;

namespace Zuverida {

class BitmapView;
class CGraphics;
class CGraphicsFrames;
class CGraphicsText;
class CInfoColorWnd;

/// The page of a picture, video, text or model item: its frames or video file, how they play, the tint, the text and
/// its font, and a model's material. Only the controls that suit the item's kind are shown. The scene takes the
/// changes at the next tick of a one-second timer, so that a burst of edits restarts it once.
class CDialogGraphics final : public PropertyPage {
public:
    static constexpr QSize kPreviewSize{160, 120};
    static constexpr int kTickMs = 1000;
    /// An item's page height counts the preview and this much for the controls below it. The page is never lower than
    /// with the smallest preview; an item that has never been shown has that height.
    static constexpr int kLowerBlockHeight = 200;
    static constexpr int kMinimumPageHeight = kPreviewSize.height() + kLowerBlockHeight;

    explicit CDialogGraphics(CParticlesDoc& document);

    /// Whether the page has an item to show.
    static bool Accepts(const CParticlesDoc& document);

    void Refresh() override;

    /// Puts the files into the item as one undo step; the first one only for a video item. Files of other kinds are
    /// for the caller to sort out. A video that cannot be opened, or whose copy the user cancels, keeps the old one.
    void LoadFiles(const QStringList& paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    /// Ctrl+Z and Ctrl+Shift+Z (or Ctrl+Y) in the text box undo and redo in the document, where each change of the
    /// text is a step, rather than in the box.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CGraphics* GetItem() const;
    CGraphicsFrames* GetFrameItem() const;
    CGraphicsText* GetTextItem() const;
    /// What the hidden text controls read while the item is no text.
    CGraphicsText& GetTextFields() const;
    /// Those of the files that the item takes, in their order.
    QStringList ChooseFiles(const QStringList& paths) const;

    /// While the item has nothing to show, only the means to give it something are enabled.
    void EnableWithContent(QWidget* control);
    QWidget* MakeFrameRow();
    QWidget* MakeTimingRow();
    QWidget* MakeTextRow();
    QWidget* MakeLookRow();
    QWidget* MakeFlagsRow();
    template <typename Field>
    ValueBinding BindItem(Field CGraphics::*field);
    template <typename Field>
    ValueBinding BindText(Field CGraphicsText::*field);

    void OnOpen();
    /// Lets the user choose stored pictures or models for the item's frames.
    void LoadFromStore();
    void OnSave();
    void OnTextPicture();
    void OnSolidPicture();
    bool IsPictureNameTaken(const std::string& name) const;
    /// Makes the picture the item's only frame, as one undo step.
    void SetPicture(Filer picture);
    /// Runs `change` of the item's pictures or models as one undo step; when it answers that it changed them, the item
    /// plays as long as they last, and the views show it.
    void ChangeContent(CGraphics& item, const std::function<bool()>& change);
    void OnMaterial();
    /// How the model's vertex colours enter its particles' colour, as one undo step.
    void OnVertexColours();
    void OnColour();
    void StepFrame(int steps);
    void InsertLineBreak();
    /// Also draws the item's picture of it anew.
    void SetText(std::string text);
    /// Every change of the text is a step of the document, so the text box keeps no history of its own: its context
    /// menu's Undo would otherwise take back typing that the document keeps.
    void ForgetTypingHistory();
    void UpdatePreview();
    void OnTick();
    /// The preview as high as the item's page height leaves it.
    void ApplyPageHeight();
    /// The page's bottom border, dragged from `startHeight` by `distance` pixels: the item keeps the new height, which
    /// is a view of it and no edit.
    void DragPageBorder(int startHeight, int distance);

    BitmapView* preview;
    QLineEdit* textBox = nullptr;
    CInfoColorWnd* swatch = nullptr;
    std::shared_ptr<CGraphicsText> noText;
    QTimer timer;
    bool sceneDirty = false;
};

}  // namespace Zuverida
