#include "engine/base/screensaver_settings.h"

#include "engine/base/archive.h"
#include "engine/base/stream.h"

#include <algorithm>

namespace Zuverida {
namespace {

/// Stands first in the record and in each entry. It means nothing: 0 is written and whatever is read is dropped.
void TransferUnusedWord(Archive& archive)
{
    archive.Exchange<std::int32_t>(0);
}

void TransferText(Archive& archive, std::string& text)
{
    if (archive.IsLoading()) {
        archive.Transfer(text);
    } else {
        std::string stored = CutToStoredLength(text);
        archive.Transfer(stored);
    }
}

}  // namespace

std::string CutToStoredLength(const std::string& text)
{
    if (text.size() <= ScreensaverSettings::kLongestText)
        return text;
    std::size_t end = ScreensaverSettings::kLongestText;
    const auto isContinuation = [&](std::size_t at) { return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; };
    while (end > 0 && isContinuation(end))
        --end;
    return text.substr(0, end);
}

void ScreensaverEntry::Serialize(Archive& archive)
{
    TransferUnusedWord(archive);
    TransferText(archive, name);
    archive.Transfer(pictureIndex, documentIndex, group);
}

void ScreensaverSettings::Serialize(Archive& archive)
{
    TransferUnusedWord(archive);
    TransferText(archive, title);
    TransferText(archive, about);
    archive.Transfer(width, height, changeDisplayMode, sortMode, random, onePerGroup, textureFilter, mipMaps);
    archive.Exchange(false);  // reserved

    const std::int32_t count =
        archive.Exchange(static_cast<std::int32_t>(std::min(entries.size(), static_cast<std::size_t>(kMostEntries))));
    archive.Require(count >= 0 && count <= kMostEntries, "playlist count out of range");
    if (archive.IsLoading())
        entries.assign(static_cast<std::size_t>(count), {});
    for (std::int32_t index = 0; index < count; ++index)
        entries[static_cast<std::size_t>(index)].Serialize(archive);
}

Bytes ScreensaverSettings::ToBytes() const
{
    CDoruvStreamMemory stream;
    Archive archive(stream);
    ScreensaverSettings stored = *this;
    stored.Serialize(archive);
    return stream.TakeBytes();
}

ScreensaverSettings ScreensaverSettings::FromBytes(ByteView bytes)
{
    CDoruvStreamMemory stream(bytes);
    Archive archive(stream);
    ScreensaverSettings settings;
    settings.Serialize(archive);
    return settings;
}

}  // namespace Zuverida
