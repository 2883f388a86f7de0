#pragma once

#include "editor/base/commands.h"
#include "editor/document/autosave.h"
#include "editor/document/document.h"

#include <QMainWindow>

class QSplitter;

namespace Zuverida {

class CViewProperties;

/// The main window. It owns the document and the commands, and lends both to its panes: the project tree, the scene
/// and the properties.
class CMainFrame : public QMainWindow {
public:
    CMainFrame();
    ~CMainFrame() override;

    CParticlesDoc& GetDocument() { return document; }
    Commands& GetCommands() { return commands; }

    /// What the editor starts with: work recovered from a crash, else the file, else an empty document.
    /// With `asCopy` the file is only read, and the first save asks where to put it.
    void OpenFirstDocument(const QString& path, bool asCopy);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreatePanes();
    void BindCommands();
    void RestoreLayout();
    void SaveLayout() const;
    void UpdateTitle();
    void OnOptions();
    void OnAbout();

    CParticlesDoc document;
    Commands commands{*this};
    Autosave autosave{document};
    QSplitter* panes = nullptr;
    CViewProperties* properties = nullptr;
};

}  // namespace Zuverida
