#pragma once

#include "editor/base/options.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace Zuverida {

enum class SaveAnswer { Save, Discard, Cancel };

/// A check box in a file dialog. `value` changes only when the user chooses a file.
struct FileSwitch {
    QString objectName;
    QString text;
    bool* value = nullptr;
};

struct FileRequest {
    FolderSlot slot = FolderSlot::Effects;
    /// As `QFileDialog` takes it: "Effects (*.ptc);;Pictures (*.png *.tga)".
    QString filter;
    /// For saving: the name to offer, and the extension that a name without one gets.
    QString name;
    QString extension;
    /// Off for a caller that makes several names of the answer, and asks about those itself.
    bool confirmOverwrite = true;
    std::vector<FileSwitch> switches;
    /// Off for a caller that moves the slot's last folder itself, once the chosen file has been read.
    bool keepFolder = true;
    /// Where the dialog starts instead of the slot's last folder; the slot is then neither read nor written. Last, so
    /// that a request written as {slot, filter, name, extension} means what it says.
    QString startFolder;
};

/// Everything that the editor asks or tells its user in a box. Operations call `GetPrompts()` and so need no window;
/// tests put a script of answers in its place.
class Prompts {
public:
    virtual ~Prompts() = default;

    /// Under `title`, or else "Error".
    virtual void ShowError(const QString& text, const QString& title = {});
    virtual void ShowInformation(const QString& title, const QString& text);
    virtual void ShowWarning(const QString& title, const QString& text);
    /// OK or Cancel.
    virtual bool Confirm(const QString& title, const QString& text);
    /// Nothing for Cancel.
    virtual std::optional<bool> AskYesOrNo(const QString& title, const QString& text);
    virtual SaveAnswer AskToSave(const QString& text);

    // These answer nothing when the user cancels, and remember the folder otherwise.
    virtual QString AskOpenPath(const FileRequest& request);
    virtual QStringList AskOpenPaths(const FileRequest& request);
    /// It has asked before it answers a file that exists.
    virtual QString AskSavePath(const FileRequest& request);
};

Prompts& GetPrompts();
/// Null brings the real boxes back. The object is borrowed.
void SetPrompts(Prompts* prompts);

/// Asks whether the file may be replaced, naming it without its folder.
bool ConfirmOverwrite(const QString& path);

}  // namespace Zuverida
