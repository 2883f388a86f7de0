#pragma once

#include <QDialog>

#include <span>
#include <string>

class QCheckBox;
class QLineEdit;

namespace Zuverida {

class CMaterialManager;
class CPictureListLib;

/// Lists the textures that a model names, and asks whether to make a material of them or to take the only one as a
/// picture. It changes nothing but the option `flipV`, when it is accepted.
class CDialogTextureLoadWithMaterial : public QDialog {
public:
    /// There is at least one texture. `materials` has the names that are taken, and must outlive the dialog.
    CDialogTextureLoadWithMaterial(std::span<const CPictureListLib> textures, const CMaterialManager& materials,
                                   bool forParticles, QWidget* parent = nullptr);

    bool CreatesMaterial() const { return createsMaterial; }
    std::string GetMaterialName() const;

private:
    QPushButton* MakeButton(int id, const char* textKey, bool enabled);
    void OnCreateMaterial();
    void Finish(bool withMaterial);

    const CMaterialManager& materials;
    QLineEdit* name;
    QCheckBox* flipV;
    bool createsMaterial = false;
};

}  // namespace Zuverida
