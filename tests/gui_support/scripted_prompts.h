#pragma once

#include "editor/base/prompts.h"

#include <utility>

namespace Zuverida {

/// Stands in for the user while it lives: it notes every box, and gives the answers that the test has set.
class ScriptedPrompts : public Prompts {
public:
    ScriptedPrompts() { SetPrompts(this); }
    ~ScriptedPrompts() override { SetPrompts(nullptr); }

    bool confirm = true;
    /// None cancels.
    std::optional<bool> yesOrNo;
    SaveAnswer saveAnswer = SaveAnswer::Cancel;
    /// The answer to the next file dialog; none cancels it.
    QStringList paths;

    QStringList errors;
    /// The title of each error box; empty for "Error".
    QStringList errorTitles;
    /// The texts of all other boxes.
    QStringList messages;
    /// The last-folder slot of each file dialog.
    std::vector<FolderSlot> fileSlots;
    /// The texts of the warning boxes among them.
    QStringList warnings;
    /// What the last file dialog was asked for.
    FileRequest request;

    void ShowError(const QString& text, const QString& title = {}) override
    {
        errors << text;
        errorTitles << title;
    }
    void ShowInformation(const QString&, const QString& text) override { messages << text; }
    void ShowWarning(const QString&, const QString& text) override
    {
        messages << text;
        warnings << text;
    }
    bool Confirm(const QString&, const QString& text) override
    {
        messages << text;
        return confirm;
    }
    std::optional<bool> AskYesOrNo(const QString&, const QString& text) override
    {
        messages << text;
        return yesOrNo;
    }
    SaveAnswer AskToSave(const QString& text) override
    {
        messages << text;
        return saveAnswer;
    }
    QStringList AskOpenPaths(const FileRequest& asked) override
    {
        fileSlots.push_back(asked.slot);
        request = asked;
        return std::exchange(paths, {});
    }
    QString AskOpenPath(const FileRequest& asked) override { return AskOpenPaths(asked).value(0); }
    QString AskSavePath(const FileRequest& asked) override { return AskOpenPaths(asked).value(0); }
};

}  // namespace Zuverida
