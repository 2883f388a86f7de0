#include "engine/base/file_io.h"

#include "engine/base/stream.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Zuverida {
namespace {

namespace fs = std::filesystem;

std::error_code LastError()
{
    return {errno, std::generic_category()};
}

/// Creates a file that did not exist, in the folder of `target` because a rename cannot cross file systems.
int CreateBeside(const fs::path& target, fs::path& created)
{
    // Counted for the whole process, so that an export of thousands of frames into one folder does not try the
    // names of all the earlier ones for each.
    static std::atomic<unsigned> next{0};
    for (;;) {
        created = target.parent_path() / (".saving-" + std::to_string(getpid()) + "-" + std::to_string(next++));
        const int file = open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file >= 0 || errno != EEXIST)
            return file;
    }
}

/// Creates the temporary for `path`, with the permissions of the file that it is to replace, and answers its
/// descriptor, or -1 with `error` set.
int OpenBeside(const std::string& path, fs::path& target, fs::path& created, std::error_code& error)
{
    target = fs::weakly_canonical(path, error);
    if (error)
        return -1;

    // A rename would also replace a device or a write-protected file.
    struct stat old {};
    const bool replacing = stat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) {
        error = std::make_error_code(S_ISDIR(old.st_mode) ? std::errc::is_a_directory : std::errc::not_supported);
        return -1;
    }
    if (replacing && access(target.c_str(), W_OK) != 0) {
        error = LastError();
        return -1;
    }
    const int file = CreateBeside(target, created);
    if (file < 0) {
        error = LastError();
        return -1;
    }
    if (replacing)
        fchmod(file, old.st_mode & 0777);
    return file;
}

std::error_code WriteAll(int file, ByteView content)
{
    while (!content.empty()) {
        const ssize_t written = write(file, content.data(), content.size());
        if (written >= 0)
            content = content.subspan(static_cast<std::size_t>(written));
        else if (errno != EINTR)
            return LastError();
    }
    return {};
}

std::error_code WriteAndFlush(int file, ByteView content, Sync sync)
{
    if (const std::error_code error = WriteAll(file, content))
        return error;
    return sync == Sync::Cached || fsync(file) == 0 ? std::error_code() : LastError();
}

}  // namespace

bool FileExists(const std::string& path)
{
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

std::optional<Bytes> ReadFile(const std::string& path)
{
    CDoruvStreamFile file;
    if (!file.Open(path, StreamMode::Read))
        return std::nullopt;
    Bytes content(file.GetLength());
    if (file.Read(content.data(), content.size()) != content.size())
        return std::nullopt;
    return content;
}

std::error_code WriteBeside(const std::string& path, ByteView content, std::string& temporary, Sync sync)
{
    std::error_code error;
    fs::path target, created;
    const int file = OpenBeside(path, target, created, error);
    if (file < 0)
        return error;
    error = WriteAndFlush(file, content, sync);
    if (close(file) != 0 && !error)
        error = LastError();
    if (error)
        unlink(created.c_str());
    else
        temporary = created.string();
    return error;
}

std::error_code WriteFileSafely(const std::string& path, ByteView content)
{
    std::error_code error;
    const fs::path target = fs::weakly_canonical(path, error);
    if (error)
        return error;
    std::string temporary;
    if ((error = WriteBeside(target.string(), content, temporary)))
        return error;
    fs::rename(temporary, target, error);
    if (error)
        unlink(temporary.c_str());
    return error;
}

int RemoveLeftTemporaries(const std::string& folder)
{
    int removed = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.empty() ? "." : folder, error)) {
        const std::string name = entry.path().filename().string();
        constexpr std::string_view kPrefix = ".saving-";
        if (!name.starts_with(kPrefix))
            continue;
        // ".saving-PID-N": only a process that no longer runs cannot be writing it any more.
        const std::string_view rest = std::string_view(name).substr(kPrefix.size());
        pid_t pid = 0;
        const auto [end, failure] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        if (failure != std::errc() || end == rest.data() + rest.size() || *end != '-' || pid <= 0)
            continue;
        if (pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        std::error_code ignored;
        if (entry.is_regular_file(ignored) && fs::remove(entry.path(), ignored))
            ++removed;
    }
    return removed;
}

bool FilesHaveSameContent(const std::string& path1, const std::string& path2)
{
    const std::optional<Bytes> first = ReadFile(path1);
    return first && first == ReadFile(path2);
}

FileBeside::~FileBeside()
{
    if (file >= 0)
        close(file);
    if (!temporary.empty())
        unlink(temporary.c_str());
}

std::error_code FileBeside::Open(const std::string& path)
{
    fs::path canonical, created;
    file = OpenBeside(path, canonical, created, error);
    if (file >= 0) {
        target = canonical.string();
        temporary = created.string();
    }
    return error;
}

std::error_code FileBeside::Write(ByteView bytes)
{
    if (!error)
        error = file < 0 ? std::make_error_code(std::errc::bad_file_descriptor) : WriteAll(file, bytes);
    return error;
}

std::error_code FileBeside::Seek(std::uint64_t position)
{
    if (!error && (file < 0 || lseek(file, static_cast<off_t>(position), SEEK_SET) < 0))
        error = file < 0 ? std::make_error_code(std::errc::bad_file_descriptor) : LastError();
    return error;
}

std::error_code FileBeside::Commit()
{
    if (!error && file < 0)
        error = std::make_error_code(std::errc::bad_file_descriptor);
    if (!error && fsync(file) != 0)
        error = LastError();
    if (file >= 0 && close(std::exchange(file, -1)) != 0 && !error)
        error = LastError();
    if (!error)
        fs::rename(temporary, target, error);
    if (!error)
        temporary.clear();
    return error;
}

StagedFiles::~StagedFiles()
{
    Discard();
}

std::error_code StagedFiles::Stage(const std::string& target, ByteView content, Sync sync)
{
    std::string temporary;
    const std::error_code error = WriteBeside(target, content, temporary, sync);
    if (!error)
        Adopt(target, std::move(temporary));
    return error;
}

void StagedFiles::Adopt(const std::string& target, std::string temporary)
{
    // Beside the file that a link names, where `WriteBeside` put the temporary.
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(target, error);
    staged.push_back({error ? target : canonical.string(), std::move(temporary), {}});
}

std::error_code StagedFiles::Commit(std::size_t* failed)
{
    for (std::size_t index = 0; index < staged.size(); ++index) {
        Staged& file = staged[index];
        std::error_code error;
        // The last one replaces its target in one rename, so it needs no copy of what was there.
        if (index + 1 < staged.size() && FileExists(file.target)) {
            std::string backup;
            error = WriteBeside(file.target, {}, backup, Sync::Cached);
            if (!error)
                fs::rename(file.target, backup, error);
            if (error)
                unlink(backup.c_str());
            else
                file.backup = std::move(backup);
        }
        if (!error)
            fs::rename(file.temporary, file.target, error);
        if (error) {
            std::error_code ignored;
            if (!file.backup.empty())
                fs::rename(std::exchange(file.backup, {}), file.target, ignored);
            PutBack(index);
            Discard();
            if (failed)
                *failed = index;
            return error;
        }
        file.temporary.clear();
    }
    for (const Staged& file : std::exchange(staged, {}))
        if (!file.backup.empty())
            unlink(file.backup.c_str());
    return {};
}

void StagedFiles::Discard()
{
    for (const Staged& file : std::exchange(staged, {}))
        if (!file.temporary.empty())
            unlink(file.temporary.c_str());
}

void StagedFiles::PutBack(std::size_t placed)
{
    for (std::size_t index = placed; index-- > 0;) {
        Staged& file = staged[index];
        std::error_code ignored;
        if (file.backup.empty())
            fs::remove(file.target, ignored);
        else
            fs::rename(std::exchange(file.backup, {}), file.target, ignored);
    }
}

}  // namespace Zuverida
