#include "editor/online/news.h"

#include "editor/base/folders.h"
#include "editor/base/qt_text.h"
#include "engine/base/archive.h"
#include "engine/base/file_io.h"
#include "engine/base/stream.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace Zuverida {

void NEWS_ITEM::Serialize(Archive& archive)
{
    archive.Transfer(title, description);
}

std::optional<NEWS_ITEM> ReadFirstNewsItem(const QByteArray& feed)
{
    // rss/channel/item/title and .../description, of the first item.
    QXmlStreamReader reader(feed);
    QStringList path;
    std::optional<QString> title, description;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            path << reader.name().toString();
            const QString where = path.join('/');
            if (where == "rss/channel/item/title" && !title)
                title = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (where == "rss/channel/item/description" && !description)
                description = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            else
                continue;
            path.removeLast();
        } else if (token == QXmlStreamReader::EndElement) {
            if (!path.isEmpty())
                path.removeLast();
        }
        if (title && description)
            return NEWS_ITEM{ToUtf8(*title), ToUtf8(*description)};
    }
    return std::nullopt;
}

namespace {

/// The text's first `most` code units, without half of a character, and an ellipsis when something was cut.
QString CutText(const std::string& text, int most)
{
    // Converting more than can be shown would cost as much as showing it. Four bytes of UTF-8 make at least one code
    // unit, so the bytes taken give more than `most` whenever some are left.
    const std::size_t taken = static_cast<std::size_t>(most) * 4;
    QString cut = ToQt(text.substr(0, taken));
    if (cut.size() <= most && text.size() <= taken)
        return cut;
    qsizetype length = std::min<qsizetype>(cut.size(), most);
    if (length > 0 && cut[length - 1].isHighSurrogate())
        --length;
    cut.truncate(length);
    return cut + QChar(0x2026);
}

}  // namespace

QString MakeNewsPage(const NEWS_ITEM& item)
{
    return "<html><body><h2>" + CutText(item.title, kMostNewsTitleLength).toHtmlEscaped() + "</h2>" +
           CutText(item.description, kMostNewsTextLength) + "</body></html>";
}

CNews::CNews()
{
    const std::optional<Bytes> bytes = ReadFile(ToUtf8(GetNewsSeenPath()));
    if (!bytes)
        return;
    try {
        CDoruvStreamMemory stream(*bytes);
        Archive archive(stream);
        std::vector<NEWS_ITEM> read;
        archive.TransferList(read);
        seen = std::move(read);
    } catch (const ArchiveError&) {
    }
}

bool CNews::AddSeen(const NEWS_ITEM& item)
{
    if (std::ranges::any_of(seen, [&](const NEWS_ITEM& shown) { return shown.title == item.title; }))
        return false;
    seen.push_back(item);
    return true;
}

bool CNews::SaveSeen() const
{
    CDoruvStreamMemory stream;
    Archive archive(stream);
    std::vector<NEWS_ITEM> stored = seen;
    archive.TransferList(stored);
    return !WriteFileSafely(ToUtf8(GetNewsSeenPath()), stream.TakeBytes());
}

QString GetNewsSeenPath()
{
    return GetWorkFolder() + "news.pto";
}

QString GetLocalNewsPath()
{
    return GetWorkFolder() + "news.xml";
}

}  // namespace Zuverida
