#include "engine/curves/keys/key_array.h"

#include "engine/base/archive.h"
#include "engine/curves/keys/key_clipboard.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr int kKeyArrayVersion = 1;

/// Keeps a key at the very end of the period inside the first loop, and the period away from 0.
constexpr double kLoopMargin = 0.00001;

struct KindInfo {
    KeyKind kind;
    std::string_view caption;
    KeyVector neutral;
};

constexpr KindInfo kKinds[] = {
    {KeyKind::Anchor, "KAnchor", {}},
    {KeyKind::Position, "KPosition", {}},
    {KeyKind::Scale, "KScale", {100, 100, 100}},
    {KeyKind::Rotation, "KRotation", {}},
    {KeyKind::Opacity, "KOpacity", {100, CKeyOpacity::kColourMask, 0}},
    {KeyKind::WindStrength, "KWindStrength", {}},
    {KeyKind::WindDirection, "KWindDirection", {}},
    {KeyKind::MaskShape, "KMaskShape", {}},
    {KeyKind::MaskFeather, "KMaskFeather", {}},
    {KeyKind::MaskOpacity, "KMaskOpacity", {}},
    {KeyKind::MaskExpansion, "KMaskExpansion", {}},
};

const KindInfo& InfoOf(KeyKind kind)
{
    return *std::ranges::find(kKinds, kind, &KindInfo::kind);
}

int FrameOf(const std::unique_ptr<CKey>& key)
{
    return key->frame;
}

bool IsSelected(const std::unique_ptr<CKey>& key)
{
    return key->selected;
}

}  // namespace

KeyList::KeyList(const KeyList& other) : vector()
{
    reserve(other.size());
    for (const auto& key : other)
        push_back(key->Clone());
}

CKeyArray::CKeyArray(KeyKind kind) : value(InfoOf(kind).neutral) {}

std::string_view CKeyArray::GetCaption() const
{
    return InfoOf(GetKind()).caption;
}

KeyVector CKeyArray::GetNeutral() const
{
    return InfoOf(GetKind()).neutral;
}

double CKeyArray::FoldTime(double seconds) const
{
    const double period = loopPeriod + kLoopMargin;
    return seconds - period * std::trunc(seconds / period);
}

int CKeyArray::IndexOf(const CKey* key) const
{
    const auto found = std::ranges::find(keys, key, &std::unique_ptr<CKey>::get);
    return found == keys.end() ? -1 : static_cast<int>(found - keys.begin());
}

KeyIndices CKeyArray::FindKeyIndices(int frame) const
{
    const auto same = std::ranges::equal_range(keys, frame, {}, FrameOf);
    const int first = static_cast<int>(same.begin() - keys.begin());
    const int end = static_cast<int>(same.end() - keys.begin());
    return {first - 1, end > first ? end - 1 : -1, end < GetKeyCount() ? end : -1};
}

KeysAround<CKey> CKeyArray::FindKeysAround(int frame) const
{
    if (keys.empty())
        return {};
    const auto from = std::ranges::lower_bound(keys, frame, {}, FrameOf);
    if (from == keys.begin() || (from != keys.end() && (*from)->frame == frame))
        return {from->get()};
    const CKey* before = std::prev(from)->get();
    return from == keys.end() ? KeysAround<CKey>{before} : KeysAround<CKey>{before, from->get()};
}

KeysAround<CKey> CKeyArray::FindKeysAtFrame(int frame) const
{
    const KeyIndices indices = FindKeyIndices(frame);
    const auto keyAt = [&](int index) { return index >= 0 ? keys[index].get() : nullptr; };
    if (indices.at >= 0)
        return {keyAt(indices.at)};
    if (indices.before >= 0)
        return {keyAt(indices.before), keyAt(indices.after)};
    return {keyAt(indices.after)};
}

KeyVector CKeyArray::GetValueAt(int frame) const
{
    const auto [first, second] = FindKeysAtFrame(frame);
    if (!first)
        return value;
    const KeyVector start = first->GetValue();
    if (!second)
        return start;
    const double firstFrame = first->frame;
    return start + (second->GetValue() - start) / (second->frame - firstFrame) * (frame - firstFrame);
}

std::unique_ptr<CKey> CKeyArray::CreateKeyAt(int frame, const KeySpace&) const
{
    std::unique_ptr<CKey> key = CreateKey();
    key->SetValue({.value = GetValueAt(frame)});
    return key;
}

CKey& CKeyArray::AddKey(std::unique_ptr<CKey> key)
{
    SortByTime();
    const auto place = std::ranges::upper_bound(keys, key->frame, {}, FrameOf);
    return **keys.insert(place, std::move(key));
}

CKey& CKeyArray::AddKeyAt(int frame, const KeySpace& space)
{
    std::unique_ptr<CKey> key = CreateKeyAt(frame, space);
    key->SetFrame(frame);
    return AddKey(std::move(key));
}

void CKeyArray::DeleteKey(int index)
{
    if (index >= 0 && index < GetKeyCount())
        keys.erase(keys.begin() + index);
}

void CKeyArray::Clear()
{
    keys.clear();
    value = {};
    selected = false;
    mode = KeyMode::Keys;
    modeEnabled = false;
    loopPeriod = 0;
    loop = KeyLoop::None;
}

void CKeyArray::Reset(int count)
{
    Clear();
    for (int i = 0; i < count; ++i)
        keys.push_back(CreateKey());
}

bool CKeyArray::CopyFrom(const CKeyArray& other)
{
    if (other.GetKind() != GetKind())
        return false;
    if (&other == this)
        return true;
    // Writing changes nothing.
    const Bytes record = SaveToBytes(const_cast<CKeyArray&>(other));
    LoadFromBytes(*this, record);
    return true;
}

void CKeyArray::SortByTime()
{
    if (!std::ranges::is_sorted(keys, {}, FrameOf))
        std::ranges::stable_sort(keys, {}, FrameOf);
}

void CKeyArray::ScaleTimes(double factor)
{
    loopPeriod *= factor;
    for (const auto& key : keys)
        key->SetFrame(TruncateToInt(factor * key->frame));
    SortByTime();
}

void CKeyArray::StretchFromFirstKey(double factor)
{
    const auto exactTime = [](const CKey& key) { return key.frame + key.frameFraction; };
    for (std::size_t i = 1; i < keys.size(); ++i) {
        CKey& key = *keys[i];
        const double start = exactTime(*keys.front());
        const double time = start + (exactTime(key) - start) * factor;
        key.frame = TruncateToInt(time);
        key.frameFraction = time - std::trunc(time);
    }
    SortByTime();
}

void CKeyArray::ShiftKeys(int frames)
{
    if (frames == 0)
        return;
    for (const auto& key : keys)
        key->SetFrame(OffsetFrame(key->frame, frames));
}

void CKeyArray::RetimeKeys(int oldRate, int newRate)
{
    for (const auto& key : keys)
        key->SetFrame(ConvertFrame(key->frame, oldRate, newRate));
}

bool CKeyArray::HasSelection() const
{
    return keys.empty() ? selected : std::ranges::any_of(keys, IsSelected);
}

void CKeyArray::SetAllSelected(bool on)
{
    selected = on;
    for (const auto& key : keys)
        key->selected = on;
}

void CKeyArray::DeleteSelected()
{
    std::erase_if(keys, IsSelected);
}

void CKeyArray::ShiftSelected(int frames)
{
    for (const auto& key : keys) {
        if (key->selected)
            key->SetFrame(OffsetFrame(key->frame, frames));
    }
    SortByTime();
}

void CKeyArray::StoreValue(KEY_CLIPBOARD& clip) const
{
    clip.SetValue(value);
}

void CKeyArray::LoadValue(const KEY_CLIPBOARD& clip)
{
    value = clip.value;
}

std::optional<KEY_CLIPBOARD> CKeyArray::CopySelection() const
{
    if (!HasSelection())
        return std::nullopt;
    KEY_CLIPBOARD clip{.kind = GetKind()};
    if (keys.empty())
        StoreValue(clip);
    for (const auto& key : keys) {
        if (key->selected)
            key->StoreToColumns(clip);
    }
    return clip;
}

void CKeyArray::PasteKeys(const KEY_CLIPBOARD& clip, const KeyPasteTarget& target)
{
    if (!clip.rows.empty() && keyable)
        PasteRows(clip, target);
    else if (clip.hasValue)
        PasteValue(clip, target);
}

void CKeyArray::PasteRows(const KEY_CLIPBOARD& clip, const KeyPasteTarget& target)
{
    const bool timed = clip.rows.front().frame != KeyRow::kNoFrame;
    const double shift = static_cast<double>(target.currentFrame) - target.firstFrame;
    const std::size_t gaps = clip.rows.size() - 1;
    const double step = gaps > 0 ? (target.end - target.start) / gaps : 0;

    for (std::size_t row = 0; row < clip.rows.size(); ++row) {
        std::unique_ptr<CKey> key = CreateKeyAt(target.currentFrame, target.space);
        key->LoadFromColumns(clip, row);
        key->SetFrame(timed ? OffsetFrame(key->frame, shift)
                            : TimeToFrame(target.start + row * step, target.framesPerSecond));
        AddKey(std::move(key)).selected = true;
    }
}

void CKeyArray::PasteValue(const KEY_CLIPBOARD& clip, const KeyPasteTarget& target)
{
    if (keys.empty()) {
        LoadValue(clip);
        selected = true;
        return;
    }
    // The key is about to leave the path, so its neighbours keep their handles: no override applies.
    const int at = FindKeyIndices(target.currentFrame).at;
    CKey& key = at >= 0 ? GetKey(at) : CKeyArray::AddKeyAt(target.currentFrame, target.space);
    key.SetValue(clip);
    key.selected = true;
}

bool CKeyArray::IsEqual(const CKeyArray& other) const
{
    // Writing changes nothing.
    return SaveToBytes(const_cast<CKeyArray&>(*this)) == SaveToBytes(const_cast<CKeyArray&>(other));
}

void CKeyArray::Serialize(Archive& archive)
{
    const int version = archive.Version(kKeyArrayVersion);
    archive.Transfer(value, selected);
    const std::size_t count = archive.TransferCount(keys.size());
    const int kind = static_cast<int>(GetKind());
    archive.Require(archive.Exchange(kind) == kind, "keys of another kind");

    if (version != 0) {
        archive.Transfer(loopPeriod);
        archive.TransferEnum(mode, KeyMode::Neutral);
        archive.Transfer(modeEnabled);
    } else {
        loopPeriod = 0;
        mode = KeyMode::Keys;
        modeEnabled = false;
    }
    SerializeKeys(archive, count);
    // Stored as the caption's text; the kind decides the caption again, whatever language wrote the file.
    archive.Exchange(archive.context.GetStoredText(GetCaption()));
}

void CKeyArray::SerializeKeys(Archive& archive, std::size_t count)
{
    archive.TransferElements(keys, static_cast<std::int64_t>(count), [&](std::unique_ptr<CKey>& key) {
        if (archive.IsLoading())
            key = CreateKey();
        key->Serialize(archive);
    });
    if (archive.IsLoading())
        SortByTime();
}

}  // namespace Zuverida
