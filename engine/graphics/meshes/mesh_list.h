#pragma once

#include "engine/graphics/meshes/filer_mesh.h"
#include "engine/pictures/manager.h"

namespace Zuverida {

struct COLOR_SET_ITEM;
struct MESH_ATTRIBUTE_SELECTION;
struct MESH_MATERIAL;

/// How a particles type steps through the frames of its model list.
struct MeshFrameAnimation {
    /// All frames once over the particle's life; the fields below then do not count.
    bool overLife = false;
    bool randomStart = false;
    /// Each particle has a rate of its own between the two.
    bool randomRate = false;
    /// Frames per second.
    float frameRate = 0;
    float maxFrameRate = 0;
};

/// A list of models: the frames of mesh particles, of a model item or of a background.
///
/// The distinct materials of all its models are numbered as slots, and a layout's number means the same in all of them.
/// Both are kept up as files come and go. Everything here but editing follows a link.
class CMeshListLib : public CListLib {
public:
    static constexpr int kNoLayout = -1;

    explicit CMeshListLib(ListKind listKind = ListKind::Model) : CListLib(listKind) {}
    CMeshListLib(const CMeshListLib& other);
    CMeshListLib& operator=(const CMeshListLib& other);

    void Clear() override;
    void Serialize(Archive& archive) override;
    /// The copy has models of its own.
    void CopyFrom(const CListLib& other) override;
    std::unique_ptr<Filer> CreateFiler() override;

    /// Inserts a model that no file stands behind, such as one from `BuildMeshModel`.
    void AddModel(std::string name, MESH_MODEL model, int index = kDefaultIndex);

    /// The model that a frame shows; null outside the list and for a file without one.
    const MESH_MODEL* GetFrameModel(int frame = kDefaultIndex) const;
    /// These count each model once, however many frames show it, and each file without a model, whose model is null.
    /// They are not meant for every particle.
    int GetModelCount() const;
    const MESH_MODEL* GetModel(int number) const;
    /// -1 when no file has it.
    int FindFileOfModel(const MESH_MODEL* model) const;
    /// The most UV sets that any model has.
    int GetUvSetCount() const;

    /// The number of material slots. `MESH_PART::FindSubMesh` says which triangles a slot has.
    int GetMaterialCount() const;
    /// Null outside the slots.
    const MESH_MATERIAL* GetMaterial(int slot) const;
    void BuildMaterialTable();

    /// The number, for `MESH_PART::FindLayout`, of the layout with that selection and item. A new one is compiled for
    /// every sub-mesh of every model, which ends the life of pointers to layouts. `item` has been through
    /// `CopyEnabledFrom`. `kNoLayout` when the list has nothing to draw.
    int FindOrBuildLayout(const MESH_ATTRIBUTE_SELECTION& selection, const COLOR_SET_ITEM& item);

    /// The frame, always within the count, that a particle shows. Times are milliseconds. The generator is left alone.
    static int GetFrameIndex(int age, int life, std::uint32_t seed, int frameCount,
                             const MeshFrameAnimation& animation);

protected:
    void OnFramesChanged() override;

private:
    struct MaterialSlot {
        int file = 0;
        /// In that file's model.
        int material = 0;

        void Serialize(Archive& archive);
    };

    const CMeshListLib& Resolved() const { return static_cast<const CMeshListLib&>(Resolve()); }
    /// Of the list's own files that share no earlier file's model: null for one without a model.
    std::vector<MESH_MODEL*> GetOwnerModels() const;
    /// Of the list's own files: each once, in the order of their owners.
    std::vector<MESH_MODEL*> GetModels() const;
    const MESH_MATERIAL* FindMaterial(const MaterialSlot& slot) const;
    int FindSlot(const MESH_MATERIAL& material) const;
    void SerializeFiles(Archive& archive);
    void CopyFiles(const CMeshListLib& other);

    std::vector<MaterialSlot> materialTable;
};

/// The models of a model item or a background.
class CMeshBackgroundList : public CMeshListLib {
public:
    CMeshBackgroundList() : CMeshListLib(ListKind::ModelBackground) {}
};

/// A manager of model lists.
class CMeshManager : public CManager {
public:
    explicit CMeshManager(ListKind kind = ListKind::Model) : CManager(kind) {}

    std::unique_ptr<CListLib> CreateList() const override;
};

class CMeshBackgroundManager : public CMeshManager {
public:
    CMeshBackgroundManager() : CMeshManager(ListKind::ModelBackground) {}
};

}  // namespace Zuverida
