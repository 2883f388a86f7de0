#pragma once

#include "editor/app/application.h"
#include "editor/app/main_frame.h"
#include "editor/base/qt_text.h"
#include "engine/base/random.h"
#include "tests/gui_support/scripted_prompts.h"
#include "tests/support/test_files.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace Zuverida {

/// Activates the window of `widget` and waits until the application holds it as its active window, which a window's
/// shortcuts ask for. `QTest::qWaitForWindowActive` does not do for a dialog: it counts a window active while the
/// window that it stands on has the focus. On a busy machine the display server may drop a request for the focus, so
/// the window asks again; and where the focus came while a menu was open, the widgets never heard of it, since a focus
/// that arrives during a menu is taken for a late one, so they are told.
[[nodiscard]] inline bool ActivateAndWait(QWidget& widget)
{
    QWidget* window = widget.window();
    const auto active = [window] { return QApplication::activeWindow() == window; };
    for (int attempt = 0; attempt < 50 && !active(); ++attempt) {
        window->activateWindow();
        if (!QTest::qWaitFor(active, 100) && QGuiApplication::focusWindow() == window->windowHandle() &&
            !QApplication::activePopupWidget())
            QApplication::setActiveWindow(window);
    }
    return active();
}

/// The real main window, shown and active, with default settings and a scripted user.
class EditorWindowTest : public testing::Test {
protected:
    /// Comes before the window, which reads the settings.
    struct FreshSettings {
        FreshSettings()
        {
            Settings().clear();
            GetEditorOptions() = {};
            ApplyStyle();
        }
    };

    void SetUp() override
    {
        frame.show();
        Activate();
    }

    /// No window manager does this here, so call it after a dialog has closed.
    void Activate()
    {
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }

    /// Types a key into whatever has the focus, and lets the editor react.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QCoreApplication::processEvents();
        QTest::keyClick(frame.windowHandle(), key, modifiers);
        QCoreApplication::processEvents();
    }

    /// Runs `action`, and has `answer` work the first modal dialog that it opens.
    void Answering(const std::function<void(QDialog&)>& answer, const std::function<void()>& action)
    {
        bool answered = !answer;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || std::exchange(answered, true))
                return;
            const QPointer<QDialog> shown(dialog);
            answer(*dialog);
            // An answer that stopped at a failed assertion left its dialog open; closing it lets the test end.
            if (::testing::Test::HasFatalFailure() && shown && shown->isVisible())
                shown->reject();
        });
        watch.start(0);
        action();
        QCoreApplication::processEvents();
        EXPECT_TRUE(answered);
        Activate();
    }

    /// As from another program.
    void DropFiles(const QWidget& target, const QStringList& paths)
    {
        QMimeData files;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        files.setUrls(urls);
        const QPoint point = target.mapTo(&frame, target.rect().center());
        QDragEnterEvent enter(point, Qt::CopyAction, &files, Qt::LeftButton, {});
        QDropEvent drop(point, Qt::CopyAction, &files, Qt::LeftButton, {});
        QCoreApplication::sendEvent(frame.windowHandle(), &enter);
        QCoreApplication::sendEvent(frame.windowHandle(), &drop);
        QCoreApplication::processEvents();
    }

    QString Path(const char* name) const { return ToQt(folder.Path(name)); }

    /// The bytes that the document would save now. Each save has an identity of its own, which is fixed here.
    QByteArray SavedBytes()
    {
        FixSeedSource(1);
        const QString path = Path("probe.ptc");
        EXPECT_TRUE(document.SaveCopy(path));
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    FreshSettings freshSettings;
    TemporaryFolder folder;
    ScriptedPrompts user;
    CMainFrame frame;
    CParticlesDoc& document = frame.GetDocument();
};

}  // namespace Zuverida
