#include "editor/editors/materials/material_editor_dialog.h"

#include "editor/base/options.h"
#include "editor/document/document.h"
#include "editor/editors/materials/material_preview.h"
#include "editor/editors/materials/material_run.h"
#include "editor/editors/materials/material_track_window.h"
#include "editor/sceneview/preview/scene_preview.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QSplitter>
#include <QToolButton>
#include <QWheelEvent>

#include <utility>

// The material editor's keys, wheel and closing: what reaches the window from the keyboard and the pointer.

namespace Zuverida {
namespace {

bool IsUndoKey(const QKeyEvent& key)
{
    return key.matches(QKeySequence::Undo) || key.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Z);
}

bool IsRedoKey(const QKeyEvent& key)
{
    return key.keyCombination() == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

}  // namespace

void CDialogMaterialEditor::Undo()
{
    run.GetDocument().Undo();
}

void CDialogMaterialEditor::Redo()
{
    run.GetDocument().Redo();
}

void CDialogMaterialEditor::done(int result)
{
    Settings settings;
    settings.setValue("MaterialEditor/Geometry", saveGeometry());
    settings.setValue("MaterialEditor/Normal", normalGeometry());
    settings.setValue("MaterialEditor/Splitter", splitter->saveState());
    QDialog::done(result);
}

void CDialogMaterialEditor::wheelEvent(QWheelEvent* event)
{
    // What a control under the pointer does not take zooms the preview, wherever it is in the window. The preview's
    // own wheel comes back here only when the preview did not take it.
    if (std::exchange(forwardingWheel, true))
        return;
    QCoreApplication::sendEvent(preview, event);
    forwardingWheel = false;
}

bool CDialogMaterialEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Choosing another material is an edit of the type, which a wheel rolling past must not make.
    if (watched == materialList && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    // A value box would take the keys for its own typing. Taking the override keeps the press coming here.
    if (const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
        isKey && qobject_cast<QAbstractSpinBox*>(watched)) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const bool undo = IsUndoKey(key);
        if (!undo && !IsRedoKey(key))
            return QDialog::eventFilter(watched, event);
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (undo)
            Undo();
        else
            Redo();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CDialogMaterialEditor::keyPressEvent(QKeyEvent* event)
{
    if (IsUndoKey(*event)) {
        Undo();
        return;
    }
    if (IsRedoKey(*event)) {
        Redo();
        return;
    }
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        playButton->toggle();
        return;
    }
    // As in the main window: while the preview plays, the first frame starts it again; the last frame stops it there.
    if (event->key() == Qt::Key_Home) {
        if (scenePreview->IsPlaying())
            scenePreview->RestartAnimation();
        else
            trackWindow->GoToFirstFrame();
        preview->update();
        return;
    }
    if (event->key() == Qt::Key_End) {
        trackWindow->GoToLastFrame();
        preview->update();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace Zuverida
