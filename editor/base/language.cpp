#include "editor/base/language.h"

#include "editor/base/qt_text.h"

#include <QDir>
#include <QRegularExpression>

namespace Zuverida {
namespace {

QString Unescape(const QString& quoted)
{
    QString text;
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        const bool escaped = quoted[i] == '\\';
        i += escaped;
        text += escaped && quoted[i] == 'n' ? QChar('\n') : quoted[i];
    }
    return text;
}

}  // namespace

CLanguageManager::CLanguageManager()
{
    for (const QFileInfo& table : QDir(":/language").entryInfoList())
        Load(table.filePath());
}

bool CLanguageManager::Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static const QRegularExpression entry(R"re(^\s*"((?:[^"\\]|\\.)*)"\s+"((?:[^"\\]|\\.)*)")re");
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
        if (const QRegularExpressionMatch match = entry.match(line); match.hasMatch())
            texts.insert(Unescape(match.captured(1)), Unescape(match.captured(2)));
    return true;
}

QString CLanguageManager::GetText(std::string_view key) const
{
    return texts.value(ToQt(key), "?");
}

bool CLanguageManager::HasText(std::string_view key) const
{
    return texts.contains(ToQt(key));
}

CLanguageManager& GetLanguageManager()
{
    static CLanguageManager manager;
    return manager;
}

QString CaptionText(std::string_view menuKey)
{
    QString text = Text(menuKey);
    if (text.endsWith("..."))
        text.chop(3);
    return text.remove(QRegularExpression("&(?!&)"));
}

QString GetProductTitle()
{
    return Text("ZorezuvaDev") + "3d";
}

QString GetVersionText()
{
    return GetProductTitle() + " " + Text("Version");
}

}  // namespace Zuverida
