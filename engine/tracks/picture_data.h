#pragma once

namespace Zuverida {

class Archive;

// The numbers of all four are stored.

enum class BlendMode { Normal, Add, Opacity, Mask };
enum class TextureAddress { Wrap, Mirror, Clamp, Border };
enum class StageOperation { Argument1, Argument2, Add, Subtract, Modulate, Modulate2x, Modulate4x };
enum class StageArgument { Current, Diffuse, Texture };

/// How a texture stage makes its colour, or its alpha, out of two arguments.
struct StageCombiner {
    StageOperation operation = StageOperation::Modulate;
    StageArgument argument1 = StageArgument::Diffuse;
    StageArgument argument2 = StageArgument::Texture;

    bool operator==(const StageCombiner&) const = default;
    void Serialize(Archive& archive);
};

/// How a material layer plays and draws its pictures.
struct PICTURE_DATA {
    /// The largest texture index and UV set that a record may hold.
    static constexpr int kMaxIndex = 0xFFF;

    bool flipX = false;
    bool flipY = false;
    /// Each particle is flipped or not by chance, along the axes above.
    bool randomFlip = false;
    /// Each particle starts the sequence at a frame of its own.
    bool randomStart = false;
    /// Frames per second. Without `randomRate` only the minimum counts.
    float rateMin = 3;
    float rateMax = 3;
    bool randomRate = false;
    /// The frames are spread over the particle's life.
    bool overLife = false;

    BlendMode blending = BlendMode::Normal;
    /// Identifiers of shader items; 0 for none.
    int technique = 0;
    int vertexShader = 0;
    int pixelShader = 0;
    TextureAddress addressU = TextureAddress::Wrap;
    TextureAddress addressV = TextureAddress::Wrap;
    /// The material slot of a model that the layer covers, and the model's coordinate set that it reads.
    int textureIndex = 0;
    int uvSet = 0;
    StageCombiner colour;
    StageCombiner alpha;
    /// Carried through the record; nothing reads them.
    bool reservedOn = true;
    bool reservedOff = false;

    /// The pictures in the list, and those together with their flipped copies. Set by the material; not stored.
    int storedFrameCount = 0;
    int totalFrameCount = 0;

    bool operator==(const PICTURE_DATA&) const = default;
    void Serialize(Archive& archive);
};

}  // namespace Zuverida
