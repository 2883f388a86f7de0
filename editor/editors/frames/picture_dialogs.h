#pragma once

// The dialogs that make a picture of a text, or of one colour, in place of a file.

#include "engine/pictures/filer.h"

#include <QDialog>

#include <optional>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace Zuverida {

class CInfoColorWnd;
class CValuerDialog;

/// Divides both by their greatest common divisor. Both are at least 1.
void ReduceRatio(int& x, int& y);

/// The first of `prefix` followed by 1, 2 ... 9999 that `isTaken` refuses; empty when all are taken.
std::string ProposeName(const std::string& prefix, const std::function<bool(const std::string&)>& isTaken);

/// Asks for a text with its name, font face, height and style, and shows the text in that font as it is typed.
/// The font is remembered in "text.pto" of the work folder for the next run, unless an existing text is edited.
class CDialogText : public QDialog {
public:
    struct Font {
        std::string face = "Courier";
        int height = 12;
        bool bold = false;
        bool italic = false;

        void Serialize(class Archive& archive);
    };

    static QString GetStatePath();

    /// `isTaken` says which names are used. With `edited`, that text is shown and OK remembers nothing.
    CDialogText(const std::function<bool(const std::string&)>& isTaken, const Font* edited = nullptr,
                const std::string& editedText = {}, const std::string& editedName = {}, QWidget* parent = nullptr);

    /// What was shown at OK.
    const Font& GetFont() const { return font; }
    std::string GetText() const;
    std::string GetName() const;
    /// The text in white, on a transparent ground, as the stored picture "name.png", in the font that the text field
    /// showed last: a height outside 6 to 200 at OK keeps the face, height and style last shown. Nothing for an
    /// empty text.
    std::optional<Filer> MakePicture() const;

    void accept() override;

private:
    /// The whole number that the height box's text starts with; none for a text that does not start with one.
    std::optional<int> ReadTypedHeight() const;
    int ReadHeight() const;
    /// Only a height of 6 to 200 changes the font.
    void RebuildFont(bool focusText);

    bool remembers;
    Font font;
    QString lastHeightText = "Testing";
    /// The font that the text field shows.
    Font shown;
    QLineEdit* name;
    QComboBox* faces;
    QComboBox* heights;
    QToolButton* bold;
    QToolButton* italic;
    QPlainTextEdit* text;
};

/// Asks for the name, the size and the colour of a picture of one colour, where the size may keep its ratio. What a
/// new picture was made with is remembered in "so.pto" of the work folder.
class CDialogSolid : public QDialog {
public:
    static constexpr int kMaxSide = 4096;

    struct Settings {
        bool lockAspect = true;
        int aspectX = 1, aspectY = 1;
        /// 0 takes the default size.
        int width = 0, height = 0;

        void Serialize(class Archive& archive);
    };

    static QString GetStatePath();

    /// `defaultSize` stands in for a size of 0 and is what "Make Max. Size" sets. With `editedSize`, that size is
    /// shown unlocked and OK remembers nothing.
    CDialogSolid(const std::function<bool(const std::string&)>& isTaken, QSize defaultSize,
                 std::optional<QSize> editedSize = {}, const std::string& editedName = {}, QWidget* parent = nullptr);

    QSize GetSize() const;
    std::string GetName() const;
    std::uint32_t GetColour() const { return colour; }
    /// An opaque picture "name.png" of the size and colour.
    Filer MakePicture() const;

    void accept() override;

private:
    void OnLock(bool locked);
    void OnSideChanged(bool widthChanged);
    void UpdateAspectText();
    void OnChooseColour();

    bool remembers;
    Settings settings;
    QSize defaultSize;
    std::uint32_t colour = 0xFFFFFF;
    QLineEdit* name;
    CValuerDialog* width;
    CValuerDialog* height;
    QCheckBox* lock;
    QWidget* makeMax;
    CInfoColorWnd* swatch;
};

}  // namespace Zuverida
