#pragma once

#include <memory>

namespace Zuverida {

class Archive;
class CMaterial;
class CMeshListLib;
struct COLOR_SET_LIST;

/// The 3D model of a model item or of a background. Each part may be absent.
class CDoruvModel {
public:
    CDoruvModel();
    CDoruvModel(const CDoruvModel& other);
    CDoruvModel& operator=(const CDoruvModel& other);
    ~CDoruvModel();

    void Clear();
    // Each replaces its part by an empty one.
    CMeshListLib& ResetBackgroundList();
    COLOR_SET_LIST& ResetColourSets();
    CMaterial& ResetMaterial();

    void Serialize(Archive& archive);

    std::unique_ptr<CMeshListLib> meshes;  ///< normally a link into the manager of 3D backgrounds
    std::unique_ptr<COLOR_SET_LIST> colourSets;
    std::unique_ptr<CMaterial> material;
};

}  // namespace Zuverida
