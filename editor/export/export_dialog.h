#pragma once

#include "editor/export/export_settings.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QKeyEvent;
class QSpinBox;

namespace Zuverida {

class CParticleSystemLib;
class CTV;
class CTVPreview;
class ScenePreview;

/// Sets up the export of what the scene shows to a video, numbered pictures or atlas pages, with a preview of the
/// output frame, and runs it while staying open. Its settings outlast it in "exp2.pto".
class CDialogExportConfig : public QDialog {
    Q_OBJECT

public:
    /// The preview must outlive the dialog.
    explicit CDialogExportConfig(ScenePreview& preview, QWidget* parent = nullptr);
    ~CDialogExportConfig() override;

    const ExportConfigSettings& GetSettings() const { return settings; }
    CTVPreview& GetPreviewWindow() const { return *previewWindow; }
    bool IsExporting() const;

    /// Export: checks the settings, asks where it must, and starts the run.
    void accept() override;
    /// Stops a run, or closes.
    void reject() override;

protected:
    /// F1 opens the dialog's help.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void LoadControls();
    void ConnectControls();

    void OnStartTime(double seconds);
    void OnEndTime(double seconds);
    void OnStartFrame(int frame);
    void OnEndFrame(int frame);
    void OnSingleFrame(bool on);
    void OnToLastParticle(bool on);
    /// After single frame or to-last-particle changed.
    void OnOpenEnd();
    /// The start fields reach no further than the end fields show.
    void TieStartToEnd();
    void SetPreviewStart();
    int GetPreviewEnd() const;
    /// Starts the preview's range again after the range changed.
    void CheckPreviewRange();
    void OnRate();
    void UpdateFrameRange();
    void OnWidth(int width);
    void OnHeight(int height);
    void OnPreset(int row);
    void OnAddPreset();
    void OnDeletePreset();
    void FillPresetList();
    void SelectPresetOfSize();
    void OnFileName();
    void OnAtlasMode();
    void UpdateAlphaControls();
    void OnCodec();
    void ChooseCodec();
    void UpdateCodecName();
    void OnBrowse();
    void OnShowPreview(bool on);
    /// While a box of the codec or the file is open, the preview stands still.
    void PauseWhile(const std::function<void()>& work);

    QList<QWidget*> GetControls() const;
    void BeginExportUi();
    /// `failure` says why a run that did not succeed failed, where it is known.
    void EndExportUi(bool succeeded, const QString& failure);
    double FrameToTime(int frame) const;
    int FrameOfTime(double seconds) const;

    /// What a child emitter's definition held when the dialog opened, which it gets back when the dialog closes.
    struct ChildTiming {
        std::shared_ptr<CParticleSystemLib> definition;
        float interval1 = 0;
        float percent = 0;
    };

    ScenePreview& preview;
    ExportConfigSettings settings;
    std::vector<ChildTiming> childTimings;
    /// Milliseconds of the effect's visible part.
    double playLength = 10000;
    float savedZoom = 1;
    bool canHoldAlpha = true, canHoldCodec = true, canHoldAtlas = true;
    QList<QWidget*> disabledBeforeRun;
    /// Those that the running export made, which a failure takes away again.
    QStringList createdFolders;

    CTVPreview* previewWindow = nullptr;
    QDoubleSpinBox* startTime = nullptr;
    QDoubleSpinBox* endTime = nullptr;
    QSpinBox* startFrame = nullptr;
    QSpinBox* endFrame = nullptr;
    QCheckBox* singleFrame = nullptr;
    QCheckBox* toLastParticle = nullptr;
    QRadioButton* rates[4] = {};
    QSpinBox* customRate = nullptr;
    QComboBox* presetList = nullptr;
    std::vector<QSize> listedSizes;
    QPushButton* addPreset = nullptr;
    QPushButton* deletePreset = nullptr;
    QSpinBox* width = nullptr;
    QSpinBox* height = nullptr;
    QCheckBox* keepRatio = nullptr;
    QDoubleSpinBox* scale = nullptr;
    QCheckBox* saveAlpha = nullptr;
    QCheckBox* alphaWithoutIntense = nullptr;
    QCheckBox* showPreview = nullptr;
    QComboBox* fieldOrder = nullptr;
    QPushButton* codecButton = nullptr;
    QLineEdit* codecName = nullptr;
    QLineEdit* fileName = nullptr;
    QComboBox* atlasMode = nullptr;
    QComboBox* atlasWidth = nullptr;
    QComboBox* atlasHeight = nullptr;
    QLabel* atlasTimes = nullptr;
    QLabel* efficiency = nullptr;
    QSpinBox* atlasColumns = nullptr;
    QSpinBox* atlasRows = nullptr;
    QPushButton* exportButton = nullptr;
    QPushButton* cancelButton = nullptr;
};

/// Where the editor notes that the first export has told its user what it does.
inline constexpr const char* kExportInfoKey = "Export/InfoShown";

/// The File menu's export: shows the dialog over what `sceneWindow` shows, whose clock stops meanwhile. The shown
/// effect plays from its start in the dialog, every particle type of it, hidden ones too, and starts again after.
void ExportScene(ScenePreview& preview, CTV& sceneWindow, QWidget* parent);

}  // namespace Zuverida
