#include "engine/curves/keys/key_value.h"

#include "engine/base/archive.h"

namespace Zuverida {

void KeyVector::Serialize(Archive& archive)
{
    archive.Transfer(x, y, z);
}

double FrameToTime(int frame, int framesPerSecond)
{
    return frame * (1.0 / framesPerSecond);
}

int TimeToFrame(double seconds, int framesPerSecond)
{
    const double frames = seconds / (1.0 / framesPerSecond);
    const double whole = std::trunc(frames);
    return TruncateToInt(whole + 1 - frames < kFrameTolerance ? whole + 1 : whole);
}

int ConvertFrame(int frame, int oldRate, int newRate)
{
    return TimeToFrame(FrameToTime(frame, oldRate), newRate);
}

int OffsetFrame(int frame, double frames)
{
    return TruncateToInt(frame + frames);
}

}  // namespace Zuverida
