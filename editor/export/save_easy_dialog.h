#pragma once

#include "editor/export/api_save_config.h"
#include "engine/base/text.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace Zuverida {

class CValuerDialog;

/// Edits the settings of the save for the libraries. The record changes on OK, when a configuration file is opened
/// and before one is saved.
class CDialogSaveEasy : public QDialog {
public:
    explicit CDialogSaveEasy(CApiSaveConfig& config = GetApiSaveConfig(), QWidget* parent = nullptr);

    void ShowConfig();
    void StoreConfig();

protected:
    void accept() override;

private:
    QWidget* MakeAtlasGroup();
    QComboBox* MakeList(int id, const QStringList& items);
    CValuerDialog* MakeValuer(int id, ValueKind kind, int min, int max, double step);

    void OnOpenConfig();
    void OnSaveConfig();
    void UpdateReleaseControls();
    void UpdateAtlasControls();
    void UpdateSquareControls();

    CApiSaveConfig& config;
    QLabel* info = nullptr;
    QCheckBox* release = nullptr;
    QCheckBox* saveTextures = nullptr;
    QCheckBox* createAtlas = nullptr;
    QCheckBox* square = nullptr;
    QCheckBox* fileList = nullptr;
    QComboBox* width = nullptr;
    QComboBox* height = nullptr;
    QComboBox* textureKind = nullptr;
    CValuerDialog* startingScale = nullptr;
    CValuerDialog* scaleStep = nullptr;
    CValuerDialog* frameStep = nullptr;
    QLineEdit* path = nullptr;
    /// What the atlas switch enables.
    std::vector<QWidget*> atlasControls;
};

}  // namespace Zuverida
