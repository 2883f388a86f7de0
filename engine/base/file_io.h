#pragma once

// Whole files. Paths are UTF-8.

#include "engine/base/bytes.h"

#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace Zuverida {

/// Whether the path names an ordinary file.
bool FileExists(const std::string& path);

/// Nothing when the file cannot be opened or read to its end.
std::optional<Bytes> ReadFile(const std::string& path);

/// The one way to write a user's file: a complete, flushed new file is renamed over it, so that after a failure or
/// a crash the old one is still whole. A link is followed and the old file's permissions are kept.
/// @return why it failed; false when it did not.
[[nodiscard]] std::error_code WriteFileSafely(const std::string& path, ByteView content);

/// How far a temporary is written before it is renamed into place.
enum class Sync {
    ToDisk,  ///< flushed to the disk, as every user's file is
    /// Left in the system's cache: for the hundreds of frames of an export, which would take several times as long
    /// with a flush each. A power cut may cost them; a failure of the program never does.
    Cached,
};

/// The first half of `WriteFileSafely`, for files that are to be put in place together: a complete copy of `content`
/// under a temporary name in the folder of `path` (so that a rename can put it there), with the permissions of the
/// file that it is to replace. Renaming or removing it is the caller's.
/// @param temporary receives the copy's path.
[[nodiscard]] std::error_code WriteBeside(const std::string& path, ByteView content, std::string& temporary,
                                          Sync sync = Sync::ToDisk);

/// A file that is written piece by piece under a temporary name beside its target, as `WriteBeside` writes one whole,
/// and takes the target's place only in `Commit`. Until then the target stays as it was; destroyed uncommitted, the
/// temporary removes itself.
class FileBeside {
public:
    FileBeside() = default;
    ~FileBeside();
    FileBeside(const FileBeside&) = delete;
    FileBeside& operator=(const FileBeside&) = delete;

    /// Creates the temporary for `path`.
    [[nodiscard]] std::error_code Open(const std::string& path);
    /// These answer the file's first failure so far, so that a caller may look at the last one alone.
    std::error_code Write(ByteView bytes);
    std::error_code Seek(std::uint64_t position);
    /// Flushes the file to the disk and renames it over the target.
    [[nodiscard]] std::error_code Commit();
    /// Why the file failed; false while it has not.
    const std::error_code& GetError() const { return error; }

private:
    int file = -1;
    std::string target;
    std::string temporary;
    std::error_code error;
};

/// Files that take their targets' places together. Each is written to a temporary first (`WriteBeside`); `Commit`
/// renames them over their targets in the order staged, and keeps aside what each target held until the last one
/// is in place, so that a commit that fails puts every target back. The last rename is the one moment at which the
/// set changes. Until then, and whenever the set is not committed, every target stays as it was; its temporaries
/// are removed when it is destroyed.
class StagedFiles {
public:
    StagedFiles() = default;
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    /// Writes `content` to a temporary for `target`.
    [[nodiscard]] std::error_code Stage(const std::string& target, ByteView content, Sync sync = Sync::ToDisk);
    /// Takes over a temporary that `WriteBeside` wrote for `target`.
    void Adopt(const std::string& target, std::string temporary);
    /// Puts every staged file in place.
    /// @param failed receives the index, in the order staged, of the file that could not be put in place.
    [[nodiscard]] std::error_code Commit(std::size_t* failed = nullptr);
    /// Removes the temporaries now; the targets stay as they were.
    void Discard();

    std::size_t Size() const { return staged.size(); }

private:
    struct Staged {
        std::string target;
        std::string temporary;  ///< empty once it is in place
        std::string backup;     ///< what the target held while the set is put in place, or empty
    };
    /// Undoes the renames of the first `placed` files.
    void PutBack(std::size_t placed);

    std::vector<Staged> staged;
};

/// Removes the temporary files in `folder` that writes of processes that no longer run have left, as a write that was
/// killed does.
/// @return how many it removed.
int RemoveLeftTemporaries(const std::string& folder);

/// False also when either cannot be read.
bool FilesHaveSameContent(const std::string& path1, const std::string& path2);

}  // namespace Zuverida
