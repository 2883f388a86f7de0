#include "engine/model/file/item_sections.h"

#include "engine/base/archive.h"

namespace Zuverida {

void CPhysicFileData::Entry::Serialize(Archive& archive)
{
    archive.Transfer(id, position);
}

const CPhysicFileData::Entry* CPhysicFileData::GetItem(int index) const
{
    return index >= 0 && index < std::ssize(entries) ? &entries[index] : nullptr;
}

int CPhysicFileData::Find(int id) const
{
    const auto found = indexOfId.find(id);
    return found == indexOfId.end() ? -1 : found->second;
}

int CPhysicFileData::Register(int id)
{
    const auto [place, isNew] = indexOfId.emplace(id, static_cast<int>(entries.size()));
    if (isNew)
        entries.push_back({id});
    return place->second;
}

void CPhysicFileData::Locate(int id, int position)
{
    if (const int index = Find(id); index >= 0 && entries[index].position == 0)
        entries[index].position = position;
}

void CPhysicFileData::Serialize(Archive& archive)
{
    archive.TransferList(entries);
    if (archive.IsLoading()) {
        indexOfId.clear();
        for (int index = 0; index < std::ssize(entries); ++index)
            indexOfId.emplace(entries[index].id, index);
    }
}

void CCameraFileData::Serialize(Archive& archive)
{
    archive.TransferList(positions);
}

}  // namespace Zuverida
