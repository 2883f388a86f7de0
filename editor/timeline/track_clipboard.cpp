#include "editor/timeline/track_clipboard.h"

#include "engine/base/archive.h"
#include "engine/curves/keys/key_array.h"
#include "engine/curves/keys/key_clipboard.h"
#include "engine/curves/keys/property_tree.h"
#include "engine/tracks/composition.h"
#include "engine/tracks/resource_store.h"
#include "engine/tracks/track_kinds.h"

#include <optional>

namespace Zuverida {
namespace {

constexpr std::int32_t kTracksKind = 1;
constexpr std::int32_t kKeysKind = 2;
constexpr std::int32_t kResourcesKind = 3;
/// Far later than any key.
constexpr double kNoEarliest = 10000000.0;

ByteView ViewOf(const QByteArray& payload)
{
    return {reinterpret_cast<const std::uint8_t*>(payload.constData()), static_cast<std::size_t>(payload.size())};
}

QByteArray ToPayload(CDoruvStreamMemory& stream)
{
    const Bytes bytes = stream.TakeBytes();
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

std::optional<std::vector<KEY_CLIPBOARD>> ReadRecords(const QByteArray& payload)
{
    CDoruvStreamMemory stream(ViewOf(payload));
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
    return ToPayload(stream);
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

bool SelectsWholeTracks(const CTimeline& timeline)
{
    const SelectionCounts counts = timeline.CountSelection();
    return counts.tracks > 0 && counts.keyedArrays == 0 && counts.keylessArrays == 0;
}

int GetPastePosition(const CTimeline& timeline)
{
    const auto& tracks = timeline.GetTracks();
    const auto first = std::ranges::find_if(tracks, [](const CTrack* track) { return track->selected; });
    return static_cast<int>(first - tracks.begin());
}

QByteArray CopyTracks(CTimeline& timeline, bool cut)
{
    std::vector<int> chosen;
    for (int i = 0; i < timeline.GetTrackCount(); ++i)
        if (timeline.GetTrack(i).selected)
            chosen.push_back(i);
    if (chosen.empty())
        return {};
    CDoruvStreamMemory stream;
    Archive archive(stream);
    archive.Write(kTracksKind);
    archive.Write(static_cast<std::int32_t>(chosen.size()));
    for (const int index : chosen) {
        CTrack& track = timeline.GetTrack(index);
        archive.Write(static_cast<std::int32_t>(track.GetType()));
        archive.Write(static_cast<std::int32_t>(track.resourceId));
        track.Serialize(archive);
    }
    QByteArray payload = ToPayload(stream);
    // From the back, so that the indices stay good.
    if (cut)
        for (auto index = chosen.rbegin(); index != chosen.rend(); ++index)
            timeline.DeleteTrack(*index);
    return payload;
}

namespace {

/// A resource's record with its sources.
Bytes RecordOf(CResource& resource)
{
    CDoruvStreamMemory stream;
    Archive archive(stream);
    resource.Serialize(archive);
    resource.SerializeData(archive);
    return stream.TakeBytes();
}

/// Every track is listed at `position` on, selected, and the tracks that were there lose their selection.
void InsertSelected(CComposition& composition, std::vector<std::unique_ptr<CTrack>> tracks, int position)
{
    if (tracks.empty())
        return;
    if (position < 0 || position > composition.GetTrackCount())
        position = composition.GetTrackCount();
    composition.ClearSelection();
    for (std::unique_ptr<CTrack>& track : tracks) {
        track->selected = true;
        composition.AddTrack(std::move(track), position++);
    }
}

}  // namespace

bool PasteTracks(CComposition& composition, const QByteArray& payload, int position)
{
    CDoruvStreamMemory stream(ViewOf(payload));
    Archive archive(stream);
    std::vector<std::unique_ptr<CTrack>> tracks;
    // Everything is read aside first: a damaged payload leaves the composition as it was.
    try {
        if (archive.Read<std::int32_t>() != kTracksKind)
            return false;
        const auto count = archive.Read<std::int32_t>();
        archive.Require(count >= 0, "negative track count");
        for (std::int32_t i = 0; i < count; ++i) {
            TrackType type{};
            archive.TransferEnum(type, TrackType::Last);
            const auto resourceId = archive.Read<std::int32_t>();
            std::unique_ptr<CTrack> track = composition.CreateTrack(type, resourceId);
            archive.Require(track != nullptr, "a track that does not belong here");
            track->Serialize(archive);
            tracks.push_back(std::move(track));
        }
    } catch (const ArchiveError&) {
        return false;
    }
    InsertSelected(composition, std::move(tracks), position);
    return true;
}

QByteArray CopyResources(std::vector<CResource*> resources)
{
    // An emitter without its definition has an empty record, which no reader could tell from what follows.
    std::erase_if(resources, [](const CResource* resource) {
        const auto* emitter = dynamic_cast<const CResourceEmitter*>(resource);
        return emitter && !emitter->definition;
    });
    CDoruvStreamMemory stream;
    Archive archive(stream);
    archive.Write(kResourcesKind);
    archive.Write(false);
    archive.Write(static_cast<std::int32_t>(resources.size()));
    for (CResource* resource : resources) {
        archive.Write(static_cast<std::int32_t>(resource->GetKind()));
        resource->Serialize(archive);
        // The sources travel with the record: the document that takes them need not hold them.
        resource->SerializeData(archive);
    }
    return ToPayload(stream);
}

bool PasteResources(CComposition& composition, const QByteArray& payload, int position)
{
    CStore* store = composition.store;
    if (!store)
        return false;
    CDoruvStreamMemory stream(ViewOf(payload));
    Archive archive(stream);
    std::vector<std::unique_ptr<CResource>> resources;
    try {
        if (archive.Read<std::int32_t>() != kResourcesKind || archive.Read<bool>())
            return false;
        const auto count = archive.Read<std::int32_t>();
        archive.Require(count >= 0, "negative resource count");
        for (std::int32_t i = 0; i < count; ++i) {
            ResourceKind kind{};
            archive.TransferEnum(kind, ResourceKind::Video);
            std::unique_ptr<CResource> resource = CResource::Create(kind);
            if (kind == ResourceKind::Emitter) {
                // Without a definition to read into, the record would be misread.
                archive.Require(static_cast<bool>(store->createEmitterDefinition), "an emitter that cannot be read");
                static_cast<CResourceEmitter&>(*resource).definition = store->createEmitterDefinition();
            }
            resource->Serialize(archive);
            resource->SerializeData(archive);
            resources.push_back(std::move(resource));
        }
    } catch (const ArchiveError&) {
        return false;
    }

    std::vector<std::unique_ptr<CTrack>> tracks;
    for (std::unique_ptr<CResource>& resource : resources) {
        // One that the store holds already, as one copied from this document, is played from there.
        const int held = store->FindResource(resource->id);
        const bool same = held >= 0 && store->GetResource(held).GetKind() == resource->GetKind() &&
                          RecordOf(store->GetResource(held)) == RecordOf(*resource);
        CResource& played = same ? store->GetResource(held) : store->AddResource(std::move(resource));
        if (std::unique_ptr<CTrack> track = CreateTrackFromResource(played, composition))
            tracks.push_back(std::move(track));
    }
    InsertSelected(composition, std::move(tracks), position);
    return true;
}

}  // namespace Zuverida
