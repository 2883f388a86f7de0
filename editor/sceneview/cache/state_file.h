#pragma once

#include "engine/base/bytes.h"

#include <QFile>

#include <cstdint>
#include <optional>
#include <vector>

namespace Zuverida {

class CacheFolder;

/// States of an emitter, one after another in a file of a cache folder. Where each begins is kept in memory as a
/// 64-bit offset, so the file may grow beyond any size. The file is made with the first state and deleted by `Clear`
/// and with the object.
///
/// Given an index extension, where each state begins is kept in an index file beside it instead: one 4-byte
/// little-endian signed offset per state, in order, entry n at byte 4 n, and states are found through it. Such a data
/// file ends where an offset no longer fits in those 4 bytes: an append beyond is refused as on a full disk.
class StateFile {
public:
    StateFile(CacheFolder& folder, QString extension, QString indexExtension = {});
    StateFile(const StateFile&) = delete;
    StateFile& operator=(const StateFile&) = delete;
    ~StateFile();

    /// @return the number of the state, or nothing when the disk is too full or the file cannot be written.
    std::optional<int> Append(ByteView state);
    /// Nothing for a number that was never handed out, or a file that cannot be read.
    std::optional<Bytes> Read(int number);
    int GetCount() const { return count; }
    std::int64_t GetSize() const { return size; }
    /// Empty until the first state.
    QString GetFileName() const { return file.fileName(); }
    /// Empty until the first state, and without an index extension.
    QString GetIndexFileName() const { return index.fileName(); }
    void Clear();

private:
    bool OpenFiles();
    std::optional<std::int64_t> ReadOffset(int number);

    CacheFolder& folder;
    QString extension;
    QString indexExtension;
    QFile file;
    QFile index;
    /// Where each state begins, and the end of the last; without an index file.
    std::vector<std::int64_t> offsets;
    int count = 0;
    std::int64_t size = 0;
};

}  // namespace Zuverida
