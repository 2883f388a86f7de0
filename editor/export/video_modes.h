#pragma once

#include "engine/base/bytes.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;

namespace Zuverida {

class Archive;

/// A named video format. The first preset, "Custom", has -1 for its numbers.
struct VIDEO_MODE {
    std::string title;
    std::int32_t width = 0;
    std::int32_t height = 0;
    /// Frames a second.
    std::int32_t frameRate = 0;
    /// The width of a pixel over its height.
    double pixelAspect = 1;

    void Serialize(Archive& archive);
    bool operator==(const VIDEO_MODE&) const = default;
};

/// The user's list of video formats: 27 built-in ones until "vm2.pto" in the work folder holds another.
class CVideoMode {
public:
    /// The built-in list, titled in the current language.
    CVideoMode();
    virtual ~CVideoMode() = default;

    int GetCount() const { return static_cast<int>(modes.size()); }
    /// Null out of range.
    const VIDEO_MODE* GetMode(int index) const;
    /// Empty out of range.
    std::string GetTitle(int index) const;
    void Add(VIDEO_MODE mode);
    /// Nothing happens out of range.
    void Remove(int index);
    const std::string& GetCaption() const { return caption; }

    Bytes ToBytes() const;
    /// Nothing for bytes that hold no whole list.
    static std::optional<std::vector<VIDEO_MODE>> Parse(ByteView bytes);
    /// Keeps the list when the file cannot be read.
    bool Load(const QString& file = {});
    bool Save(const QString& file = {}) const;

private:
    std::string caption;
    std::vector<VIDEO_MODE> modes;
};

/// The list of this run, read from "vm2.pto" on first use.
CVideoMode& GetVideoModes();
/// Writes the list to "vm2.pto" at the end of the run, whether or not it was used or changed.
void SaveVideoModes();

/// Asks for the title of a new preset. `title` proposes one, and after OK holds what the user typed.
class CDialogSizesName : public QDialog {
public:
    explicit CDialogSizesName(QWidget* parent = nullptr);

    int exec() override;

    QString title;

private:
    QLineEdit* edit;
};

/// Warns before a video with an odd width or height is written. OK is "Continue".
class CDialogCodecSize : public QDialog {
public:
    explicit CDialogCodecSize(QWidget* parent = nullptr);

    bool IsAlwaysContinue() const;

private:
    QCheckBox* always;
};

/// Shows the codec-size warning unless the user has turned it off; false when the user cancels.
bool ConfirmOddVideoSize(QWidget* parent);

}  // namespace Zuverida
