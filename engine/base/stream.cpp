#include "engine/base/stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <utility>

namespace Zuverida {
namespace {

/// Positions in an effect file are 32-bit, so no image reaches beyond this.
constexpr std::size_t kEndlessLength = std::numeric_limits<std::int32_t>::max();

const char* OpenFlags(StreamMode mode)
{
    return mode == StreamMode::Read ? "rb" : mode == StreamMode::Write ? "wb" : "ab";
}

}  // namespace

std::size_t CDoruvStream::GetBytesLeft() const
{
    return GetLength() - std::min(GetPosition(), GetLength());
}

bool CDoruvStreamFile::Open(std::string path, StreamMode openMode)
{
    fileName = std::move(path);
    if (SetMode(openMode))
        return true;
    fileName.clear();
    mode = StreamMode::Read;
    return false;
}

void CDoruvStreamFile::Close()
{
    if (file)
        std::fclose(std::exchange(file, nullptr));
    length = position = 0;
}

void CDoruvStreamFile::SetPosition(std::size_t newPosition)
{
    if (file && IsLoading() && std::fseek(file, static_cast<long>(newPosition), SEEK_SET) == 0)
        position = newPosition;
}

std::size_t CDoruvStreamFile::Write(const void* data, std::size_t size)
{
    if (!file || IsLoading() || size == 0)
        return 0;
    const std::size_t written = std::fwrite(data, 1, size, file);
    length = position += written;
    return written;
}

std::size_t CDoruvStreamFile::Read(void* data, std::size_t size)
{
    if (!file || IsStoring() || size == 0)
        return 0;
    const std::size_t read = std::fread(data, 1, size, file);
    position += read;
    return read;
}

bool CDoruvStreamFile::Flush()
{
    return file && (IsLoading() || (std::fflush(file) == 0 && !std::ferror(file)));
}

bool CDoruvStreamFile::SetMode(StreamMode newMode)
{
    Close();
    mode = newMode;
    file = std::fopen(fileName.c_str(), OpenFlags(mode));
    struct stat status {};
    if (!file || fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode)) {
        Close();
        return false;
    }
    length = static_cast<std::size_t>(status.st_size);
    position = IsLoading() ? 0 : length;
    return true;
}

bool CDoruvStreamMemory::Open(const void* buffer, std::size_t size, StreamMode openMode)
{
    if (openMode == StreamMode::Read ? !buffer : openMode == StreamMode::Write && (buffer || size != 0))
        return false;
    Close();
    const ByteView bytes(static_cast<const std::uint8_t*>(buffer), buffer ? size : 0);
    if (openMode == StreamMode::Read) {
        mode = openMode;
        borrowed = bytes;
        endless = size == 0;
    } else {
        mode = bytes.empty() ? StreamMode::Write : StreamMode::Append;
        owned.assign(bytes.begin(), bytes.end());
        position = owned.size();
    }
    return true;
}

Bytes CDoruvStreamMemory::TakeBytes()
{
    Bytes bytes = std::move(owned);
    Close();
    return bytes;
}

void CDoruvStreamMemory::Close()
{
    borrowed = {};
    owned = Bytes();
    position = 0;
    endless = false;
}

void CDoruvStreamMemory::SetPosition(std::size_t newPosition)
{
    if (IsLoading())
        position = std::min(newPosition, GetEnd());
}

std::size_t CDoruvStreamMemory::Write(const void* data, std::size_t size)
{
    if (IsLoading())
        return 0;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    owned.insert(owned.end(), bytes, bytes + size);
    position = owned.size();
    return size;
}

std::size_t CDoruvStreamMemory::Read(void* data, std::size_t size)
{
    size = IsLoading() ? std::min(size, GetBytesLeft()) : 0;
    if (size != 0)
        std::memcpy(data, GetBytes().data() + position, size);
    position += size;
    return size;
}

bool CDoruvStreamMemory::SetMode(StreamMode newMode)
{
    if (newMode == StreamMode::Write) {
        Close();
    } else if (newMode == StreamMode::Append && borrowed.data()) {
        // The caller's memory is never written to.
        owned.assign(borrowed.begin(), borrowed.end());
        borrowed = {};
        endless = false;
    }
    mode = newMode;
    position = IsLoading() ? 0 : owned.size();
    return true;
}

std::size_t CDoruvStreamMemory::GetEnd() const
{
    return endless ? kEndlessLength : GetLength();
}

}  // namespace Zuverida
