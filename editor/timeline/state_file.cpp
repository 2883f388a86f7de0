#include "editor/timeline/state_file.h"

#include "editor/timeline/cache_folder.h"

namespace Zuverida {

StateFile::StateFile(CacheFolder& folder, QString extension) : folder(folder), extension(std::move(extension)) {}

StateFile::~StateFile()
{
    Clear();
}

void StateFile::Clear()
{
    if (!file.fileName().isEmpty()) {
        file.close();
        file.remove();
        file.setFileName({});
    }
    offsets.clear();
    size = 0;
}

std::optional<int> StateFile::Append(ByteView state)
{
    if (!folder.HasRoom())
        return std::nullopt;
    if (!file.isOpen()) {
        file.setFileName(folder.MakeFileName(extension));
        if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
            file.setFileName({});
            return std::nullopt;
        }
    }
    const auto length = static_cast<qint64>(state.size());
    if (!file.seek(size) || file.write(reinterpret_cast<const char*>(state.data()), length) != length)
        return std::nullopt;
    offsets.push_back(size);
    size += length;
    return GetCount() - 1;
}

std::optional<Bytes> StateFile::Read(int number)
{
    if (number < 0 || number >= GetCount() || !file.isOpen())
        return std::nullopt;
    const std::int64_t begin = offsets[number];
    const std::int64_t end = number + 1 < GetCount() ? offsets[number + 1] : size;
    Bytes state(static_cast<std::size_t>(end - begin));
    if (!file.seek(begin) || file.read(reinterpret_cast<char*>(state.data()), end - begin) != end - begin)
        return std::nullopt;
    return state;
}

}  // namespace Zuverida
