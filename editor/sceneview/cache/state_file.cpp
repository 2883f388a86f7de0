#include "editor/sceneview/cache/state_file.h"

#include "editor/sceneview/cache/cache_folder.h"

#include <array>
#include <limits>

namespace Zuverida {

StateFile::StateFile(CacheFolder& folder, QString extension, QString indexExtension)
    : folder(folder), extension(std::move(extension)), indexExtension(std::move(indexExtension))
{
}

StateFile::~StateFile()
{
    Clear();
}

void StateFile::Clear()
{
    for (QFile* each : {&file, &index}) {
        if (each->fileName().isEmpty())
            continue;
        each->close();
        each->remove();
        each->setFileName({});
    }
    offsets.clear();
    count = 0;
    size = 0;
}

bool StateFile::OpenFiles()
{
    const auto open = [this](QFile& opened, const QString& ending) {
        opened.setFileName(folder.MakeFileName(ending));
        if (opened.open(QIODevice::ReadWrite | QIODevice::Truncate |
                        (&opened == &index ? QIODevice::Unbuffered : QIODevice::NotOpen)))
            return true;
        opened.setFileName({});
        return false;
    };
    if (!open(file, extension))
        return false;
    if (indexExtension.isEmpty() || open(index, indexExtension))
        return true;
    file.close();
    file.remove();
    file.setFileName({});
    return false;
}

std::optional<int> StateFile::Append(ByteView state)
{
    if (!folder.HasRoom())
        return std::nullopt;
    if (!file.isOpen() && !OpenFiles())
        return std::nullopt;
    const auto length = static_cast<qint64>(state.size());
    const bool indexed = index.isOpen();
    if (indexed && size > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    if (!file.seek(size) || file.write(reinterpret_cast<const char*>(state.data()), length) != length)
        return std::nullopt;
    if (indexed) {
        const auto offset = static_cast<std::uint32_t>(size);
        const std::array<char, 4> entry{static_cast<char>(offset & 0xFF), static_cast<char>((offset >> 8) & 0xFF),
                                        static_cast<char>((offset >> 16) & 0xFF),
                                        static_cast<char>((offset >> 24) & 0xFF)};
        if (!index.seek(4 * static_cast<qint64>(count)) || index.write(entry.data(), 4) != 4 || !index.flush())
            return std::nullopt;
    } else {
        offsets.push_back(size);
    }
    size += length;
    return count++;
}

std::optional<std::int64_t> StateFile::ReadOffset(int number)
{
    if (!index.isOpen())
        return offsets[static_cast<std::size_t>(number)];
    std::array<unsigned char, 4> entry{};
    if (!index.seek(4 * static_cast<qint64>(number)) || index.read(reinterpret_cast<char*>(entry.data()), 4) != 4)
        return std::nullopt;
    const std::int32_t offset = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(entry[0]) | (static_cast<std::uint32_t>(entry[1]) << 8) |
        (static_cast<std::uint32_t>(entry[2]) << 16) | (static_cast<std::uint32_t>(entry[3]) << 24));
    if (offset < 0 || offset > size)
        return std::nullopt;
    return offset;
}

std::optional<Bytes> StateFile::Read(int number)
{
    if (number < 0 || number >= GetCount() || !file.isOpen())
        return std::nullopt;
    const std::optional<std::int64_t> begin = ReadOffset(number);
    const std::optional<std::int64_t> end = number + 1 < GetCount() ? ReadOffset(number + 1) : size;
    if (!begin || !end || *end < *begin)
        return std::nullopt;
    Bytes state(static_cast<std::size_t>(*end - *begin));
    if (!file.seek(*begin) || file.read(reinterpret_cast<char*>(state.data()), *end - *begin) != *end - *begin)
        return std::nullopt;
    return state;
}

}  // namespace Zuverida
