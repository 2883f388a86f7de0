#pragma once

#include "engine/base/bytes.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace Zuverida {

class Archive;

struct NEWS_ITEM {
    std::string title;
    std::string description;

    void Serialize(Archive& archive);
    bool operator==(const NEWS_ITEM&) const = default;
};

/// The first item of an RSS feed; nothing when the feed has no item with both a title and a description.
std::optional<NEWS_ITEM> ReadFirstNewsItem(const QByteArray& feed);

/// What the news window shows of a title and of a description at most, in UTF-16 code units. A feed may hold any
/// length, and laying a line out takes time that grows with the square of its length.
inline constexpr int kMostNewsTitleLength = 300;
inline constexpr int kMostNewsTextLength = 20'000;

/// The page that shows an item: its title as plain text over its description, each cut to what the window can show.
QString MakeNewsPage(const NEWS_ITEM& item);

/// The news items that have been shown, which "news.pto" in the work folder keeps from run to run.
class CNews {
public:
    /// Reads "news.pto"; a missing or damaged file means that nothing has been shown.
    CNews();

    /// False when an item of that title was shown before; otherwise it is noted.
    bool AddSeen(const NEWS_ITEM& item);
    const std::vector<NEWS_ITEM>& GetSeen() const { return seen; }
    bool SaveSeen() const;

private:
    std::vector<NEWS_ITEM> seen;
};

QString GetNewsSeenPath();
/// A feed in the work folder that stands in for the address.
QString GetLocalNewsPath();

}  // namespace Zuverida
