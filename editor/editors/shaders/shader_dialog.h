#pragma once

#include "engine/graphics/shaders/shader_folder.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace Zuverida {

class CManager;
class CTechnique;
class CTreeShader;
struct MaterialLibrary;

/// The shader editor: the effect's shaders, functions, techniques and variables as two trees, with the code of the
/// selected shader, the two shaders of the selected technique and the type of the selected variable. It works on
/// copies of the two folders, which the opener takes on OK.
class CDialogShader : public QDialog {
    Q_OBJECT

public:
    /// `pictures` are what sampler variables show; may be null. `currentId` is selected first.
    CDialogShader(const MaterialLibrary& library, const CManager* pictures, std::int32_t currentId,
                  QWidget* parent = nullptr);

    CShaderFolder& GetShaders() { return shaders; }
    CShaderFolder& GetVariables() { return variables; }
    CTreeShader& GetShaderTree() const { return *shaderTree; }
    CTreeShader& GetVariableTree() const { return *variableTree; }
    /// The technique selected in the shader tree, or null.
    const CTechnique* GetChosenTechnique() const;

    /// Opens the value dialog of the selected variable.
    void EditValue();

private:
    /// Shows the item's page; null shows none.
    void ShowItem(CShaderItem* item);
    void FillShaderLists(const CTechnique& technique);
    void StoreItem();

    CShaderFolder shaders;
    CShaderFolder variables;
    const CManager* pictures;
    CTreeShader* shaderTree;
    CTreeShader* variableTree;
    QTabWidget* tabs;
    QStackedWidget* pages;
    CShaderItem* shown = nullptr;
    bool showing = false;

    QComboBox* profileList;
    QPlainTextEdit* codeEdit;
    /// The variables that the shader links to, ticked.
    QListWidget* linkList;
    QComboBox* vertexList;
    QComboBox* pixelList;
    QCheckBox* normalsCheck;
    QCheckBox* colourCheck;
    QComboBox* typeList;
    QLineEdit* codeNameEdit;
    QPushButton* valueButton;
};

}  // namespace Zuverida
