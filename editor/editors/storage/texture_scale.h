#pragma once

#include "engine/model/emitter/particle_settings.h"
#include "engine/pictures/filer.h"

#include <QImage>

#include <vector>

namespace Zuverida {

class CDoruvFileEditor;
class CListLib;
class CParticlesLib;

/// Shrinks the stored pictures of one managed list to a percentage of their full size, always from the full-size
/// pictures that it took at its start, and moves the pivots of the particle types that show the list along. It works
/// in memory: no file is written.
class CTextureScale {
public:
    static constexpr int kMaxUsers = 2000;

    CTextureScale(CDoruvFileEditor& file, CListLib& list);

    float GetScale() const { return scale; }
    /// False when no picture changed.
    bool Apply(float percent);

private:
    struct User {
        CParticlesLib* type;
        PicturePivot pivot;
    };

    CListLib& list;
    float scale = 100;
    std::vector<Filer> saved;
    /// Full size, even where the stored picture was trimmed.
    std::vector<QImage> pictures;
    std::vector<User> users;
};

}  // namespace Zuverida
