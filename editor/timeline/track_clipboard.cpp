#include "editor/timeline/track_clipboard.h"

#include "engine/base/archive.h"
#include "engine/curves/keys/key_array.h"
#include "engine/curves/keys/key_clipboard.h"
#include "engine/curves/keys/property_tree.h"
#include "engine/tracks/timeline.h"

#include <optional>

namespace Zuverida {
namespace {

constexpr std::int32_t kKeysKind = 2;
/// Far later than any key.
constexpr double kNoEarliest = 10000000.0;

std::optional<std::vector<KEY_CLIPBOARD>> ReadRecords(const QByteArray& payload)
{
    CDoruvStreamMemory stream(
        ByteView(reinterpret_cast<const std::uint8_t*>(payload.constData()), static_cast<std::size_t>(payload.size())));
    Archive archive(stream);
    try {
        if (archive.Read<std::int32_t>() != kKeysKind)
            return std::nullopt;
        std::vector<KEY_CLIPBOARD> records;
        archive.TransferElements(records, archive.Read<std::int32_t>());
        return records;
    } catch (const ArchiveError&) {
        return std::nullopt;
    }
}

/// The kind of the track's one keyed array; none when it has none or several.
std::optional<KeyKind> GetOnlyKeyedKind(const CTrack& track)
{
    std::optional<KeyKind> kind;
    int keyed = 0;
    for (const CKeyArray* array : track.GetPropertyTree().GetKeyArrays()) {
        if (array->HasKeys()) {
            kind = array->GetKind();
            ++keyed;
        }
    }
    return keyed == 1 ? kind : std::nullopt;
}

}  // namespace

QByteArray CopyKeys(CTimeline& timeline, bool cut)
{
    std::vector<KEY_CLIPBOARD> records;
    for (CTrack* track : timeline.GetTracks()) {
        if (!track->selected)
            continue;
        for (CKeyArray* array : track->GetPropertyTree().GetKeyArrays()) {
            if (std::optional<KEY_CLIPBOARD> clip = array->CopySelection()) {
                records.push_back(std::move(*clip));
                if (cut && array->HasKeys())
                    array->DeleteSelected();
            }
        }
    }
    if (records.empty())
        return {};
    CDoruvStreamMemory stream;
    Archive archive(stream);
    archive.Write<std::int32_t>(kKeysKind);
    archive.Write(static_cast<std::int32_t>(records.size()));
    for (KEY_CLIPBOARD& record : records)
        record.Serialize(archive);
    const Bytes bytes = stream.TakeBytes();
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

bool PasteKeys(CTimeline& timeline, const QByteArray& payload)
{
    const std::optional<std::vector<KEY_CLIPBOARD>> records = ReadRecords(payload);
    if (!records)
        return false;

    std::optional<KeyKind> common;
    double earliest = kNoEarliest;
    for (const KEY_CLIPBOARD& record : *records) {
        common = &record == &records->front() || common == record.kind ? std::optional(record.kind) : std::nullopt;
        earliest = std::min(earliest, record.rows.empty() ? 0.0 : record.rows.front().frame);
    }
    if (records->empty())
        common.reset();

    const int currentFrame = timeline.GetFrame();
    for (CTrack* track : timeline.GetTracks()) {
        // A locked track takes nothing, and its selection stays as it is.
        if (track->locked)
            continue;
        const std::optional<KeyKind> target = common ? GetOnlyKeyedKind(*track) : std::nullopt;
        track->ClearSelection();
        const KeyPasteTarget place{.currentFrame = currentFrame,
                                   .firstFrame = static_cast<int>(earliest),
                                   .start = track->inPoint,
                                   .end = track->outPoint,
                                   .framesPerSecond = timeline.GetProperties().framesPerSecond,
                                   .space = track->GetKeySpace()};
        for (const KEY_CLIPBOARD& record : *records) {
            const KeyKind kind = target.value_or(record.kind);
            const std::vector<CKeyArray*> arrays = track->GetPropertyTree().GetKeyArrays(kind);
            if (!arrays.empty())
                arrays.front()->PasteKeys(record, place);
        }
        track->selected = true;
    }
    return true;
}

}  // namespace Zuverida
