#include "editor/online/update_check.h"

#include "editor/base/folders.h"
#include "editor/base/qt_text.h"
#include "engine/base/file_io.h"

#include <QList>
#include <QRegularExpression>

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

std::optional<double> ReadVersionNumber(const QString& text)
{
    static const QRegularExpression number("(?<![0-9.])(?!3[Dd])[0-9]+(\\.[0-9]+)?");
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(0).toDouble();
}

bool IsWebAddress(const QUrl& url)
{
    return url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty();
}

bool OffersNewerVersion(const UpdateDescription& description, const QString& ownVersionText)
{
    const std::optional<double> own = ReadVersionNumber(ownVersionText);
    const std::optional<double> offered = ReadVersionNumber(description.version);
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
