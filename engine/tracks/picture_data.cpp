#include "engine/tracks/picture_data.h"

#include "engine/base/archive.h"

namespace Zuverida {
namespace {

void TransferIndex(Archive& archive, int& index)
{
    archive.Transfer(index);
    archive.Require(index >= 0 && index <= PICTURE_DATA::kMaxIndex, "layer index out of range");
}

}  // namespace

void StageCombiner::Serialize(Archive& archive)
{
    archive.TransferEnum(operation, StageOperation::Modulate4x);
    archive.TransferEnum(argument1, StageArgument::Texture);
    archive.TransferEnum(argument2, StageArgument::Texture);
}

void PICTURE_DATA::Serialize(Archive& archive)
{
    archive.Exchange(0);  // reserved
    TransferIndex(archive, textureIndex);
    archive.Transfer(flipX, flipY, randomFlip, randomStart);
    TransferIndex(archive, uvSet);
    archive.Transfer(rateMin, rateMax, randomRate, overLife);
    // Without the random rate only the minimum plays; the games keep the two in agreement.
    if (archive.IsLoading() && !archive.context.keepEditorData && !randomRate)
        rateMax = rateMin;
    archive.TransferEnum(blending, BlendMode::Mask);
    archive.Transfer(pixelShader, technique, vertexShader, reservedOn);
    archive.TransferEnum(addressU, TextureAddress::Border);
    archive.TransferEnum(addressV, TextureAddress::Border);
    archive.Transfer(colour, alpha, reservedOff);
}

}  // namespace Zuverida
