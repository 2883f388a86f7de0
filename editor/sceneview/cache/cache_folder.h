#pragma once

#include <QLockFile>
#include <QString>

#include <cstdint>
#include <memory>

namespace Zuverida {

/// A folder that belongs to one editor process alone, for files that live no longer than it: the states of running
/// emitters. It is made under the user's cache folder, held by a lock file while the process lives, and removed with
/// the object. Making one also removes those that a process that has ended left behind.
class CacheFolder {
public:
    /// At least this much must be free on the folder's file system before a state is written.
    static constexpr std::int64_t kLeastFreeBytes = 30 * 1024 * 1024;

    /// `parent` is the folder that holds the folders of all processes; empty for the user's cache folder.
    explicit CacheFolder(const QString& parent = {});
    CacheFolder(const CacheFolder&) = delete;
    CacheFolder& operator=(const CacheFolder&) = delete;
    ~CacheFolder();

    /// Ends with a separator. Empty when it could not be made.
    const QString& GetPath() const { return path; }
    bool IsValid() const { return !path.isEmpty(); }
    /// A new file name in the folder, never handed out before by this object.
    QString MakeFileName(const QString& extension);
    /// Whether there is room for another state.
    bool HasRoom() const;
    /// What the file system has free, or as a test says.
    std::int64_t GetFreeBytes() const;
    void SetFreeBytesForTesting(std::int64_t bytes) { freeBytesForTesting = bytes; }

    /// Removes what ended processes left under `parent`.
    static void RemoveAbandoned(const QString& parent);
    static QString GetDefaultParent();

private:
    QString path;
    std::unique_ptr<QLockFile> lock;
    int nextName = 0;
    std::int64_t freeBytesForTesting = -1;
};

/// The editor's own folder, made on first use and removed at exit.
CacheFolder& GetCacheFolder();
/// Removes it before the process ends; a later `GetCacheFolder` makes a new one.
void ReleaseCacheFolder();

}  // namespace Zuverida
