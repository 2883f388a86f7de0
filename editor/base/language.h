#pragma once

#include <QHash>
#include <QString>

#include <string_view>

namespace Zuverida {

/// The texts that the editor shows, by key. It starts with the English of editor/resources/language.
///
/// A table is UTF-8 with one entry to a line: the key, then the text, each in double quotes. Inside the quotes,
/// \n is a line break, \" a quote and \\ a backslash. Any other line is a comment.
class CLanguageManager {
public:
    CLanguageManager();

    /// Lays a table over the texts known so far; those that it lacks stay. False when the file cannot be read.
    bool Load(const QString& path);

    /// "?" for a key that no table has.
    QString GetText(std::string_view key) const;
    bool HasText(std::string_view key) const;

private:
    QHash<QString, QString> texts;
};

CLanguageManager& GetLanguageManager();

/// The text of `key` in the user's language. Every visible text comes from here.
inline QString Text(std::string_view key)
{
    return GetLanguageManager().GetText(key);
}

/// The text of a menu entry as a window caption: without the "..." that says that the entry opens a window, and
/// without its "&" marks.
QString CaptionText(std::string_view menuKey);

QString GetProductTitle();
QString GetVersionText();

}  // namespace Zuverida
