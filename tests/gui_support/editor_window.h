#pragma once

#include "editor/app/application.h"
#include "editor/app/main_frame.h"
#include "editor/base/qt_text.h"
#include "tests/gui_support/scripted_prompts.h"
#include "tests/support/test_files.h"

#include <QApplication>
#include <QTest>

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

    QString Path(const char* name) const { return ToQt(folder.Path(name)); }

    FreshSettings freshSettings;
    TemporaryFolder folder;
    ScriptedPrompts user;
    CMainFrame frame;
    CParticlesDoc& document = frame.GetDocument();
};

}  // namespace Zuverida
