#pragma once

#include "engine/base/screensaver_settings.h"

#include <QDialog>

#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;

namespace Zuverida {

class CParticlesDoc;

/// The screensaver builder: it edits one settings record, shows the document's emitters as the playlist, and
/// builds a screensaver or a viewer from the document when the user presses Export. It opens with the settings of
/// the last build, and loads and saves them as projects (".nytep"). Failures are reported and leave it open.
class CDialogScreensaver : public QDialog {
public:
    explicit CDialogScreensaver(CParticlesDoc& document, QWidget* parent = nullptr);

    const ScreensaverSettings& GetSettings() const { return settings; }
    /// The screen sizes offered, ascending by width and then height.
    const std::vector<QSize>& GetResolutions() const { return resolutions; }

    void accept() override;

private:
    QWidget* MakeOptions();
    void Connect();
    /// Takes the playlist from the document again.
    void CollectEntries();
    void ApplySortMode();
    void FillEntryTree();
    void ShowSettings();
    void OnOpenProject();
    void OnSaveProject();

    CParticlesDoc& document;
    ScreensaverSettings settings;
    std::vector<QSize> resolutions;

    QTreeWidget* playlist = nullptr;
    QLineEdit* title = nullptr;
    QPlainTextEdit* about = nullptr;
    QComboBox* resolution = nullptr;
    QCheckBox* changeMode = nullptr;
    QButtonGroup* order = nullptr;
    QCheckBox* random = nullptr;
    QCheckBox* onePerGroup = nullptr;
    QButtonGroup* filter = nullptr;
    QCheckBox* mipMaps = nullptr;
    QPushButton* build = nullptr;
};

/// The note after a ".scr" has been built: how to make it the desktop's screensaver. Unchecking its box turns the
/// note off for good.
class CDialogScreensaverInfo : public QDialog {
public:
    CDialogScreensaverInfo(const QString& target, QWidget* parent = nullptr);

    void reject() override;

private:
    QCheckBox* show = nullptr;
};

/// The sizes that the builder offers for the primary screen.
std::vector<QSize> GetScreenResolutions();

/// Opens the builder for the document, for the menu command.
void RunScreensaverBuilder(CParticlesDoc& document, QWidget* parent);

}  // namespace Zuverida
