#pragma once

#include "engine/pictures/filer.h"

#include <memory>

namespace Zuverida {

struct MESH_MODEL;

/// A stored model file, with the optimised model that was built from it.
///
/// Files of one list may share a model. The first of them is its owner and the others are linked to it: they hold the
/// same shared bytes, so whichever is first after a change takes over, and a record stores them only once.
class FilerMesh : public Filer {
public:
    static constexpr int kNoState = -1;

    /// Null when the file has none.
    std::shared_ptr<MESH_MODEL> model;
    /// `kNoState` until a model is built, 0 after; a file that shares a model is given one. The record keeps it as
    /// it is.
    int state = kNoState;

    /// Optimises what was imported from this file's bytes and takes it. Without bytes, the model itself gives the
    /// signature by which equal lists are found.
    void BuildModel(MESH_MODEL imported);
    /// Shares the description, the bytes and the model of another file of the same list.
    void LinkTo(const FilerMesh& file, int linkedState);

    void Clear() override;
    void Serialize(Archive& archive) override { Serialize(archive, {}); }
    /// The record within a list, in which it may refer to one of the files before it.
    void Serialize(Archive& archive, std::span<const std::unique_ptr<Filer>> earlierFiles);

private:
    void SerializeModel(Archive& archive);
    void SignByModel();
};

/// Every file of a model list is a `FilerMesh`.
inline const FilerMesh& AsMesh(const Filer& file)
{
    return static_cast<const FilerMesh&>(file);
}

}  // namespace Zuverida
