#include "editor/base/prompts.h"

#include "editor/base/dialog_buttons.h"
#include "editor/base/language.h"
#include "editor/base/log.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

namespace Zuverida {
namespace {

Prompts* replacement = nullptr;
/// The size of a file dialog, in letters across and lines down.
constexpr int kFileDialogLetters = 140, kFileDialogLines = 30;

struct Button {
    QMessageBox::StandardButton answer;
    QString text;
};

/// The first button is the default one.
int ShowBox(QMessageBox::Icon icon, const QString& title, const QString& text, std::initializer_list<Button> buttons)
{
    QMessageBox box(icon, title, text, QMessageBox::NoButton, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);  // names from a file are not markup
    for (const Button& button : buttons)
        box.addButton(button.answer)->setText(button.text);
    box.setDefaultButton(buttons.begin()->answer);
    // A message box grows with its text alone, so a long title would be cut short.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(GetTitleWidth(title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box.exec();
}

void AddSwitches(QFileDialog& dialog, const std::vector<FileSwitch>& switches)
{
    if (switches.empty())
        return;
    // The desktop's own dialog takes no controls of ours.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    for (const FileSwitch& choice : switches) {
        auto* box = new QCheckBox(choice.text, &dialog);
        box->setObjectName(choice.objectName);
        box->setChecked(*choice.value);
        grid->addWidget(box, grid->rowCount(), 1);
        QObject::connect(&dialog, &QDialog::accepted, box, [box, value = choice.value] { *value = box->isChecked(); });
    }
}

QStringList ShowFileDialog(const FileRequest& request, QFileDialog::FileMode mode)
{
    const bool saving = mode == QFileDialog::AnyFile;
    CEditorOptions& options = GetEditorOptions();
    const bool ownFolder = !request.startFolder.isEmpty();
    QFileDialog dialog(QApplication::activeWindow(), saving ? Text("Save file") : Text("Open file"),
                       ownFolder ? request.startFolder : options.GetLastFolder(request.slot), request.filter);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(request.extension);
    dialog.selectFile(request.name);
    AddSwitches(dialog, request.switches);
    // Wide enough for every column of the detailed list: the size, type and date whole, the name with the rest.
    const QFontMetrics metrics(dialog.font());
    dialog.resize(dialog.sizeHint().expandedTo(
        {metrics.averageCharWidth() * kFileDialogLetters, metrics.lineSpacing() * kFileDialogLines}));
    if (auto* list = dialog.findChild<QTreeView*>("treeView")) {
        QHeaderView& header = *list->header();
        header.setStretchLastSection(false);
        header.setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header.count(); ++column)
            header.setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList paths = dialog.selectedFiles();
    const QFileInfo first(paths.value(0));
    // Cancel at the overwrite question ends the command, as Cancel in the file dialog does, and leaves the last
    // folder where it was.
    if (saving && request.confirmOverwrite && first.exists() && !ConfirmOverwrite(first.filePath()))
        return {};
    if (!ownFolder && request.keepFolder)
        options.SetLastFolder(request.slot, first.absolutePath());
    return paths;
}

}  // namespace

void Prompts::ShowError(const QString& text, const QString& title)
{
    GetLog().Write(text);
    ShowBox(QMessageBox::Critical, title.isEmpty() ? Text("Error") : title, text, {{QMessageBox::Ok, Text("OK")}});
}

void Prompts::ShowInformation(const QString& title, const QString& text)
{
    ShowBox(QMessageBox::Information, title, text, {{QMessageBox::Ok, Text("OK")}});
}

void Prompts::ShowWarning(const QString& title, const QString& text)
{
    ShowBox(QMessageBox::Warning, title, text, {{QMessageBox::Ok, Text("OK")}});
}

bool Prompts::Confirm(const QString& title, const QString& text)
{
    return ShowBox(QMessageBox::Question, title, text,
                   {{QMessageBox::Ok, Text("OK")}, {QMessageBox::Cancel, Text("Cancel")}}) == QMessageBox::Ok;
}

std::optional<bool> Prompts::AskYesOrNo(const QString& title, const QString& text)
{
    const int answer = ShowBox(
        QMessageBox::Warning, title, text,
        {{QMessageBox::Yes, Text("Yes")}, {QMessageBox::No, Text("No")}, {QMessageBox::Cancel, Text("Cancel")}});
    return answer == QMessageBox::Cancel ? std::nullopt : std::optional(answer == QMessageBox::Yes);
}

SaveAnswer Prompts::AskToSave(const QString& text)
{
    const int answer = ShowBox(QMessageBox::Warning, GetProductTitle(), text,
                               {{QMessageBox::Save, Text("Save")},
                                {QMessageBox::Discard, Text("Don't save")},
                                {QMessageBox::Cancel, Text("Cancel")}});
    return answer == QMessageBox::Save      ? SaveAnswer::Save
           : answer == QMessageBox::Discard ? SaveAnswer::Discard
                                            : SaveAnswer::Cancel;
}

QString Prompts::AskOpenPath(const FileRequest& request)
{
    return ShowFileDialog(request, QFileDialog::ExistingFile).value(0);
}

QStringList Prompts::AskOpenPaths(const FileRequest& request)
{
    return ShowFileDialog(request, QFileDialog::ExistingFiles);
}

QString Prompts::AskSavePath(const FileRequest& request)
{
    return ShowFileDialog(request, QFileDialog::AnyFile).value(0);
}

Prompts& GetPrompts()
{
    static Prompts boxes;
    return replacement ? *replacement : boxes;
}

void SetPrompts(Prompts* prompts)
{
    replacement = prompts;
}

bool ConfirmOverwrite(const QString& path)
{
    // The user has just chosen the folder: the name alone says which file.
    return GetPrompts().Confirm(Text("Warning"),
                                Text("File") + " " + QFileInfo(path).fileName() + " " + Text("is exist"));
}

}  // namespace Zuverida
