#pragma once

#include "engine/pictures/picture_list.h"

#include <QDialog>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class QSplitter;
class QToolButton;

namespace Zuverida {

class CListLib;
class CManager;
class CMaterial;
class CMaterialManager;
class CParticlesLib;
class CTrackMaterial;
class CTrackMaterialWnd;
class CTVMaterial;
class MaterialEditorRun;
class ScenePreview;

/// The material editor: choose, create, copy, rename and delete the shared materials of the effect, and edit the
/// layers of the edited particle type's material while a preview shows them. Every edit is an undo step of the run,
/// which Ctrl+Z and Ctrl+Shift+Z walk; the opener makes one step of them all on OK, and takes them back on Cancel.
///
/// On a 3D-model item it edits only the item's own material, with pictures from the model textures.
class CDialogMaterialEditor : public QDialog {
    Q_OBJECT

public:
    /// The own material's entry of the list.
    static constexpr int kOwnEntry = -1;

    CDialogMaterialEditor(MaterialEditorRun& run, QWidget* parent = nullptr);
    ~CDialogMaterialEditor() override;

    /// Null when the type has gone, or names a shared material that is gone.
    CMaterial* GetSelectedMaterial() const;
    /// The value of the list's choice: a shared material's index, or `kOwnEntry`.
    int GetSelectedEntry() const;
    CTrackMaterialWnd& GetTrackWindow() const { return *trackWindow; }
    CTVMaterial& GetPreview() const { return *preview; }

    // What the buttons do. Each is one undo step, and does nothing while its button is disabled.

    void SelectEntry(int value);
    void CreateMaterial();
    void DuplicateMaterial();
    void RenameMaterial();
    void DeleteMaterial();
    /// Asks for pictures and adds a layer of them; nothing when none load.
    /// Deletes every shared material that no particle type uses, as one undo step.
    void DeleteUnusedMaterials();
    void AddTexture();
    void DeleteTextures();
    /// Gives the selected layers the pictures asked for.
    void ChangeTextures();
    /// Opens the shader editor; on OK the store takes its changes and the selected layers its chosen technique.
    void ChooseShader();
    /// The pictures of files dropped on a layer, or on no layer for a new one. Nothing changes when none load.
    void DropFiles(CTrackMaterial* layer, const QStringList& files);
    void Undo();
    void Redo();

    /// A name "`base`n" that no material has, n counting from `first`.
    static QString ProposeName(const CMaterialManager& materials, const QString& base, int first);

    /// Keeps the window's place and the split between the preview and the layers for the next time.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    /// The wheel over the material list zooms the preview rather than choose another material.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CParticlesLib* GetType() const;
    CMaterialManager& GetMaterials() const;
    bool IsModelMode() const;
    bool IsSharedSelected() const;
    /// Where the layers' pictures are kept.
    CManager& GetStore() const;
    /// The pictures of the files; nothing when none loads.
    std::optional<CPictureListLib> LoadPictures(const QStringList& files);
    /// The identifier of a stored list of pictures that the user chooses in the storage; nothing on Cancel.
    std::optional<int> ChooseStoredPictures(const CListLib* current);
    /// A layer's pictures that name the stored list `id`.
    CPictureListLib MakeStoredLink(int id) const;
    /// Shows the model as it is now: after every edit, undo and replacement.
    void Rebind();
    void FillList();
    void UpdateControls();
    void Changed();
    /// Whether a particle type of the document refers to the material.
    bool IsUsed(const CMaterial& material) const;
    /// Asks for a name; nothing on Cancel.
    std::optional<std::string> AskName(const QString& proposed);

    MaterialEditorRun& run;
    QSplitter* splitter = nullptr;
    /// What the preview plays while it shows no layer: the edited type's emitter, or the item.
    std::unique_ptr<ScenePreview> scenePreview;
    CTVMaterial* preview;
    CTrackMaterialWnd* trackWindow;
    QComboBox* materialList;
    QToolButton* createButton;
    QToolButton* deleteButton;
    QToolButton* duplicateButton;
    QToolButton* renameButton;
    QToolButton* deleteUnusedButton;
    QToolButton* addTextureButton;
    QToolButton* deleteTextureButton;
    QToolButton* shaderButton;
    QCheckBox* optimiseCheck;
    QCheckBox* percentCheck;
    /// Plays the preview: the emitter, and the layers at its time.
    QToolButton* playButton;
    QDoubleSpinBox* widthBox;
    QDoubleSpinBox* heightBox;
    QSpinBox* shadowBox;
    /// A copy of the own material, which comes back when the own entry is chosen again.
    std::unique_ptr<CMaterial> ownBackup;
    /// How many particle types use each shared material.
    std::vector<int> useCounts;
    bool filling = false;
    bool forwardingWheel = false;
};

}  // namespace Zuverida

namespace Zuverida {

class CGraphicsModel;
class CParticlesDoc;

/// Runs the material editor on the selected particle type `type`. OK keeps its changes as one undo step, Cancel
/// takes them all back. True for OK.
bool RunMaterialEditor(CParticlesDoc& document, CParticlesLib& type, QWidget* parent);
/// The same on the own material of the selected 3D-model item `item`, with pictures from the model textures.
bool RunMaterialEditor(CParticlesDoc& document, CGraphicsModel& item, QWidget* parent);

}  // namespace Zuverida
