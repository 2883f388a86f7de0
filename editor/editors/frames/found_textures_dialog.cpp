#include "editor/editors/frames/found_textures_dialog.h"

#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/base/qt_text.h"
#include "engine/base/file_names.h"
#include "engine/graphics/materials/material_manager.h"
#include "engine/pictures/file_types.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace Zuverida {
namespace {

bool IsSupported(const CPictureListLib& texture)
{
    return ImageFormatTable::IsPicture(GetFileExtension(texture.GetFiler(0)->name));
}

QListWidget* MakeTextureList(std::span<const CPictureListLib> textures)
{
    auto* list = new QListWidget;
    list->setObjectName("1043");
    for (const CPictureListLib& texture : textures) {
        const Filer& file = *texture.GetFiler(0);
        const QString note = IsSupported(texture) ? QString() : " (" + Text("Unsupported format") + ")";
        // A found file that is no picture holds no bytes, but says where it lies.
        const bool found = file.HasData() || !file.sourcePath.empty();
        list->addItem((found ? "+ " : "- ") + ToQt(file.name) + note);
    }
    return list;
}

std::string ProposeName(const CPictureListLib& texture, const CMaterialManager& materials)
{
    const std::string stem = RemoveFileExtension(GetFileName(texture.GetFiler(0)->name));
    std::string name = stem;
    for (int number = 2; materials.FindByName(name); ++number)
        name = stem + std::to_string(number);
    return name;
}

}  // namespace

CDialogTextureLoadWithMaterial::CDialogTextureLoadWithMaterial(std::span<const CPictureListLib> textures,
                                                               const CMaterialManager& materials, bool forParticles,
                                                               QWidget* parent)
    : QDialog(parent), materials(materials), name(new QLineEdit(ToQt(ProposeName(textures.front(), materials)))),
      flipV(new QCheckBox(Text("Flip V-coordinate")))
{
    setWindowTitle(Text("Dialog Load Textures with 3DS"));
    name->setObjectName("1362");
    flipV->setObjectName("1230");
    flipV->setChecked(GetEditorOptions().flipV);

    const bool anySupported = std::ranges::any_of(textures, IsSupported);
    QPushButton* texture = MakeButton(1093, "Create texture", anySupported && forParticles && textures.size() == 1);
    QPushButton* material = MakeButton(1, "Create material", anySupported);
    QPushButton* cancel = MakeButton(2, "Cancel", true);
    connect(texture, &QPushButton::clicked, this, [this] { Finish(false); });
    connect(material, &QPushButton::clicked, this, [this] { OnCreateMaterial(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {texture, material, cancel})
        buttons->addWidget(button);
    auto* form = new QFormLayout(this);
    form->addRow(Text("Material") + ':', name);
    form->addRow(MakeTextureList(textures));
    form->addRow(flipV);
    form->addRow(buttons);
    material->setDefault(true);
}

std::string CDialogTextureLoadWithMaterial::GetMaterialName() const
{
    return ToUtf8(name->text());
}

QPushButton* CDialogTextureLoadWithMaterial::MakeButton(int id, const char* textKey, bool enabled)
{
    auto* button = new QPushButton(Text(textKey));
    button->setObjectName(QString::number(id));
    button->setEnabled(enabled);
    return button;
}

void CDialogTextureLoadWithMaterial::OnCreateMaterial()
{
    const std::string chosen = GetMaterialName();
    if (!chosen.empty() && !materials.FindByName(chosen)) {
        Finish(true);
        return;
    }
    if (!chosen.empty())
        GetPrompts().ShowError(Text("Change material name"), GetProductTitle());
    name->setFocus();
}

void CDialogTextureLoadWithMaterial::Finish(bool withMaterial)
{
    createsMaterial = withMaterial;
    GetEditorOptions().flipV = flipV->isChecked();
    accept();
}

}  // namespace Zuverida
