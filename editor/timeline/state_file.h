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
class StateFile {
public:
    StateFile(CacheFolder& folder, QString extension);
    StateFile(const StateFile&) = delete;
    StateFile& operator=(const StateFile&) = delete;
    ~StateFile();

    /// @return the number of the state, or nothing when the disk is too full or the file cannot be written.
    std::optional<int> Append(ByteView state);
    /// Nothing for a number that was never handed out, or a file that cannot be read.
    std::optional<Bytes> Read(int number);
    int GetCount() const { return static_cast<int>(offsets.size()); }
    std::int64_t GetSize() const { return size; }
    /// Empty until the first state.
    QString GetFileName() const { return file.fileName(); }
    void Clear();

private:
    CacheFolder& folder;
    QString extension;
    QFile file;
    /// Where each state begins, and the end of the last.
    std::vector<std::int64_t> offsets;
    std::int64_t size = 0;
};

}  // namespace Zuverida
