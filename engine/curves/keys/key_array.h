#pragma once

#include "engine/curves/keys/key.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Zuverida {

/// Where an array's value comes from. Stored.
enum class KeyMode {
    Keys,
    /// The array's own value is the change per second.
    Speed,
    Neutral,
};

/// Whether keys repeat after the loop period, and what that period is shown as.
enum class KeyLoop { None, Seconds, Life };

/// The last key before a frame, the (last) key at it and the first after it; -1 where there is none.
struct KeyIndices {
    int before = -1, at = -1, after = -1;
};

/// The keys that give the value at a frame: interpolate between both, hold `first` alone, or there are no keys.
template <typename Key>
struct KeysAround {
    const Key* first = nullptr;
    const Key* second = nullptr;

    /// How far `frame` lies from `first` to `second`, which must exist.
    double GetFraction(int frame) const
    {
        return (static_cast<double>(frame) - first->frame) / (static_cast<double>(second->frame) - first->frame);
    }
};

/// Where pasted keys go.
struct KeyPasteTarget {
    int currentFrame = 0;
    /// The earliest frame of all records pasted together. It lands on the current frame.
    int firstFrame = 0;
    /// Rows without frames are spread over this span, in seconds.
    double start = 0, end = 0;
    int framesPerSecond = 25;
    KeySpace space;
};

/// Owned keys that keep their addresses while the list changes. A copy is deep.
class KeyList : public std::vector<std::unique_ptr<CKey>> {
public:
    KeyList() = default;
    KeyList(const KeyList& other);
    KeyList(KeyList&&) = default;
    KeyList& operator=(const KeyList& other) { return *this = KeyList(other); }
    KeyList& operator=(KeyList&&) = default;
};

/// The keys of one quantity in frame order, with the value that holds while there are none.
///
/// The kinds are plain values: they copy by assignment and know neither their property nor their track, so an edit
/// is told its frame. Looking values up never allocates. Indices must be in range unless stated.
class CKeyArray {
public:
    virtual ~CKeyArray() = default;

    KeyVector value;
    /// The array's row is selected as a whole.
    bool selected = false;
    KeyMode mode = KeyMode::Keys;
    /// `mode` counts only while this is set.
    bool modeEnabled = false;
    /// Seconds.
    double loopPeriod = 0;
    /// Set by whoever shows the array. These two are not stored, and reading leaves them alone.
    KeyLoop loop = KeyLoop::None;
    bool keyable = true;

    virtual KeyKind GetKind() const = 0;
    /// The language key of the row's caption.
    virtual std::string_view GetCaption() const;
    KeyVector GetNeutral() const;
    KeyMode GetMode() const { return modeEnabled ? mode : KeyMode::Keys; }
    bool IsLoopScaled() const { return loop == KeyLoop::Life; }
    /// Folds a time into the loop period, whether or not the array loops.
    double FoldTime(double seconds) const;

    // Keys.

    int GetKeyCount() const { return static_cast<int>(keys.size()); }
    bool HasKeys() const { return !keys.empty(); }
    CKey& GetKey(int index) { return *keys[index]; }
    const CKey& GetKey(int index) const { return *keys[index]; }
    /// -1 for a key of another array.
    int IndexOf(const CKey* key) const;
    KeyIndices FindKeyIndices(int frame) const;
    /// Of several keys at `frame`, the first; after them, the last of them and the next key.
    KeysAround<CKey> FindKeysAround(int frame) const;
    /// As `FindKeysAround`, but of several keys at `frame` the last, which is the one that the value editors change.
    KeysAround<CKey> FindKeysAtFrame(int frame) const;
    /// Linear between the keys of `FindKeysAtFrame`; see `CKey::GetValue` for the components. Neither the mode nor the
    /// loop applies.
    virtual KeyVector GetValueAt(int frame) const;

    // Editing. All of these leave the keys in order.

    /// A key of the array's kind with default values, not yet added.
    virtual std::unique_ptr<CKey> CreateKey() const = 0;
    /// Takes a key of the array's kind. It goes behind any others at its frame.
    CKey& AddKey(std::unique_ptr<CKey> key);
    /// Adds a key with the value that the array has at `frame`.
    virtual CKey& AddKeyAt(int frame, const KeySpace& space);
    /// Ignores a bad index.
    void DeleteKey(int index);
    void DeleteKeys() { keys.clear(); }
    /// Deletes the keys and zeroes the value, the selection, the mode and the loop.
    void Clear();
    /// Clears the array and then gives it `count` keys of its kind with default values, all at frame 0, for the
    /// caller to fill in.
    void Reset(int count);
    /// Keys that share a frame keep their order.
    void SortByTime();
    /// Multiplies the frames, truncating, and the loop period.
    void ScaleTimes(double factor);
    /// Multiplies the distance of every key from the first, keeping the fractions of frames.
    void StretchFromFirstKey(double factor);
    void ShiftKeys(int frames);
    /// Keeps the keys' times under another frame rate.
    void RetimeKeys(int oldRate, int newRate);

    // Selection and the clipboard.

    /// Of any key; of the array itself only while it has none.
    bool HasSelection() const;
    void SelectAll() { SetAllSelected(true); }
    void DeselectAll() { SetAllSelected(false); }
    void DeleteSelected();
    void ShiftSelected(int frames);
    /// Nothing without a selection.
    std::optional<KEY_CLIPBOARD> CopySelection() const;
    /// Adds the record's rows as keys, or else gives its value to the current frame. Selects what it changed.
    void PasteKeys(const KEY_CLIPBOARD& clip, const KeyPasteTarget& target);

    // The whole.

    /// False, and no change, when `other` is of another kind.
    virtual bool Assign(const CKeyArray& other) = 0;
    /// The same through the record, as if `other` were saved and read back: what the record does not hold (the loop
    /// and whether keys may be set) stays as it is, and the keys come in frame order. False, and no change, when
    /// `other` is of another kind.
    bool CopyFrom(const CKeyArray& other);
    /// Whether the two records are the same. Allocates.
    bool IsEqual(const CKeyArray& other) const;
    /// Refuses the record of another kind.
    virtual void Serialize(Archive& archive);

protected:
    explicit CKeyArray(KeyKind kind);
    CKeyArray(const CKeyArray&) = default;
    CKeyArray(CKeyArray&&) = default;
    CKeyArray& operator=(const CKeyArray&) = default;
    CKeyArray& operator=(CKeyArray&&) = default;

    /// A key with the value that the array has at `frame`; its own frame is not set.
    virtual std::unique_ptr<CKey> CreateKeyAt(int frame, const KeySpace& space) const;
    /// The array's own value, to and from the clipboard.
    virtual void StoreValue(KEY_CLIPBOARD& clip) const;
    virtual void LoadValue(const KEY_CLIPBOARD& clip);

private:
    void SetAllSelected(bool on);
    void PasteRows(const KEY_CLIPBOARD& clip, const KeyPasteTarget& target);
    void PasteValue(const KEY_CLIPBOARD& clip, const KeyPasteTarget& target);
    void SerializeKeys(Archive& archive, std::size_t count);

    KeyList keys;
};

using KEY_ARRAY = CKeyArray;

/// Completes a key array class with its kind, and gives its keys their own type.
template <typename Self, typename Key, typename Base = CKeyArray>
class KeyArrayOf : public Base {
public:
    KeyArrayOf() : Base(Key::kKind) {}

    KeyKind GetKind() const final { return Key::kKind; }
    std::unique_ptr<CKey> CreateKey() const final { return std::make_unique<Key>(); }

    Key& GetKey(int index) { return static_cast<Key&>(Base::GetKey(index)); }
    const Key& GetKey(int index) const { return static_cast<const Key&>(Base::GetKey(index)); }

    using Base::AddKey;
    Key& AddKey(const Key& key) { return static_cast<Key&>(Base::AddKey(key.Clone())); }

    KeysAround<Key> FindKeysAround(int frame) const
    {
        const auto [first, second] = Base::FindKeysAround(frame);
        return {static_cast<const Key*>(first), static_cast<const Key*>(second)};
    }

    /// Calls `visit(key)` for each key in order.
    template <typename Visit>
    void ForEachKey(Visit visit)
    {
        for (int i = 0; i < this->GetKeyCount(); ++i)
            visit(GetKey(i));
    }

    bool Assign(const CKeyArray& other) final
    {
        if (other.GetKind() != Key::kKind)
            return false;
        static_cast<Self&>(*this) = static_cast<const Self&>(other);
        return true;
    }
};

}  // namespace Zuverida
