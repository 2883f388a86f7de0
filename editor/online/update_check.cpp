#include "editor/online/update_check.h"

#include "editor/base/folders.h"
#include "editor/base/qt_text.h"
#include "engine/base/file_io.h"

#include <QList>

#include <cstring>

namespace Zuverida {

UpdateDescription ParseUpdateDescription(const QByteArray& text)
{
    UpdateDescription description;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QString key = QString::fromUtf8(line.left(equals)).trimmed().toLower();
        const QString value = QString::fromUtf8(line.mid(equals + 1)).trimmed();
        if (key == "version")
            description.version = value;
        else if (key == "url")
            description.url = value;
        else if (key == "www")
            description.www = value;
        else if (key == "size")
            description.size = value.toLongLong();
    }
    return description;
}

std::optional<double> ReadLeadingDecimal(QStringView text)
{
    qsizetype end = 0;
    const auto skipDigits = [&] {
        while (end < text.size() && text[end].isDigit() && text[end].unicode() < 0x80)
            ++end;
    };
    skipDigits();
    if (end == 0)
        return std::nullopt;
    if (end < text.size() && text[end] == u'.') {
        ++end;
        skipDigits();
    }
    return text.left(end).toString().toDouble();
}

std::optional<double> ReadVersionNumber(const QString& text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        const bool of3D = text[at] == u'3' && at + 1 < text.size() && text[at + 1].toLower() == u'd';
        if (text[at].isDigit() && text[at].unicode() < 0x80 && !of3D)
            return ReadLeadingDecimal(QStringView(text).mid(at));
    }
    return std::nullopt;
}

bool IsWebAddress(const QUrl& url)
{
    return url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty();
}

bool OffersNewerVersion(const UpdateDescription& description, const QString& ownVersionText)
{
    const std::optional<double> own = ReadVersionNumber(ownVersionText);
    const std::optional<double> offered = ReadLeadingDecimal(description.version);
    const QUrl installer(description.url);
    return own && offered && *own < *offered && description.size > 0 && installer.scheme() == "https" &&
           IsWebAddress(installer) && IsWebAddress(QUrl(description.www));
}

bool UpdateChoice::AllowsCheck(std::int64_t now) const
{
    if (state == Never)
        return false;
    return state != Later || time + kLaterSeconds <= now;
}

UpdateChoice UpdateChoice::Load()
{
    UpdateChoice choice;
    const std::optional<Bytes> bytes = ReadFile(ToUtf8(GetUpdateStatePath()));
    if (bytes && bytes->size() == sizeof choice.state + sizeof choice.time) {
        std::memcpy(&choice.state, bytes->data(), sizeof choice.state);
        std::memcpy(&choice.time, bytes->data() + sizeof choice.state, sizeof choice.time);
    }
    return choice;
}

bool UpdateChoice::Save() const
{
    Bytes bytes(sizeof state + sizeof time);
    std::memcpy(bytes.data(), &state, sizeof state);
    std::memcpy(bytes.data() + sizeof state, &time, sizeof time);
    return !WriteFileSafely(ToUtf8(GetUpdateStatePath()), bytes);
}

QString GetUpdateStatePath()
{
    return GetWorkFolder() + "update.pto";
}

}  // namespace Zuverida
