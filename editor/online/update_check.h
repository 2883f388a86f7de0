#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

namespace Zuverida {

/// What the update address describes: lines of "key=value", keys in any case.
struct UpdateDescription {
    QString version;
    /// The installer.
    QString url;
    /// The program's web page.
    QString www;
    std::int64_t size = 0;
};

/// Keys are trimmed and compared without case; values are trimmed and kept as they are, since addresses are case
/// sensitive. Lines without "=" and unknown keys are passed over; a later line wins.
UpdateDescription ParseUpdateDescription(const QByteArray& text);

/// The longest decimal number, digits with an optional point and fraction, that the text starts with; none when it
/// starts with no digit. An offered version is read so: "v3.60" offers nothing.
std::optional<double> ReadLeadingDecimal(QStringView text);

/// The number that the program's own version text holds: the decimal number from its first digit that is not the 3
/// of "3D".
std::optional<double> ReadVersionNumber(const QString& text);

/// Whether the description offers a newer version than `ownVersionText` that can be fetched and shown: a size, an
/// HTTPS installer and an http or https web page.
bool OffersNewerVersion(const UpdateDescription& description, const QString& ownVersionText);

/// Only http and https addresses are opened or fetched.
bool IsWebAddress(const QUrl& url);

/// The user's last answer to an offer, as "update.pto" in the work folder keeps it: 12 bytes, the choice as a 32-bit
/// number and its time in seconds since 1970.
struct UpdateChoice {
    enum : std::int32_t { None = 1, Download = 1, Web = 2, Later = 3, Never = 4 };
    static constexpr std::int64_t kLaterSeconds = 3 * 24 * 60 * 60;

    std::int32_t state = None;
    std::int64_t time = 0;

    /// Whether a check may run at `now`: never after "Never", and not within three days of "Later".
    bool AllowsCheck(std::int64_t now) const;

    static UpdateChoice Load();
    bool Save() const;
};

QString GetUpdateStatePath();

}  // namespace Zuverida
