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
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace Zuverida {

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
            if (dialog && !std::exchange(answered, true))
                answer(*dialog);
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
