#include "engine/base/file_io.h"

#include "engine/base/stream.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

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
    for (int attempt = 0;; ++attempt) {
        created = target.parent_path() / (".saving-" + std::to_string(getpid()) + "-" + std::to_string(attempt));
        const int file = open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file >= 0 || errno != EEXIST)
            return file;
    }
}

std::error_code WriteAndFlush(int file, ByteView content)
{
    while (!content.empty()) {
        const ssize_t written = write(file, content.data(), content.size());
        if (written >= 0)
            content = content.subspan(static_cast<std::size_t>(written));
        else if (errno != EINTR)
            return LastError();
    }
    return fsync(file) == 0 ? std::error_code() : LastError();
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

std::error_code WriteBeside(const std::string& path, ByteView content, std::string& temporary)
{
    std::error_code error;
    const fs::path target = fs::weakly_canonical(path, error);
    if (error)
        return error;

    // A rename would also replace a device or a write-protected file.
    struct stat old {};
    const bool replacing = stat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode))
        return std::make_error_code(S_ISDIR(old.st_mode) ? std::errc::is_a_directory : std::errc::not_supported);
    if (replacing && access(target.c_str(), W_OK) != 0)
        return LastError();

    fs::path created;
    const int file = CreateBeside(target, created);
    if (file < 0)
        return LastError();
    if (replacing)
        fchmod(file, old.st_mode & 0777);
    error = WriteAndFlush(file, content);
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

}  // namespace Zuverida
