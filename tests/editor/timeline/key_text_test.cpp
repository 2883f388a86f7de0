#include "editor/timeline/key_text.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/tracks/timeline.h"
#include "engine/tracks/track_kinds.h"
#include "tests/support/keys.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

const std::string kHead =
    "\r\n//  ************** Doruv Ziridiriv ****************\r\n\r\nProperties\r\n{"
    "\r\n\tversion=\"1.0\"\r\n\tmode=\"2d\"\r\n\tframerate=\"25\"\r\n\tpath=\"line\"\r\n}\r\n\r\nKeys\r\n{";

void AddOpacityKey(CKeyArrayOpacity& keys, int frame)
{
    CKeyOpacity key;
    key.frame = frame;
    key.selected = true;
    keys.AddKey(key);
}

class KeyExport : public testing::Test {
protected:
    KeyExport()
    {
        timeline.GetProperties().framesPerSecond = 25;
        timeline.AddTrack(flat);
        timeline.AddTrack(other);
        flat.selected = true;
        flat.GetTransform().position.curved = false;
    }

    std::string Export(bool emitter3d = false) const { return MakeKeyExport(timeline, flat, emitter3d); }

    CTimeline timeline;
    CTrackEmpty flat{timeline};
    CTrackEmpty other{timeline, true};
};

TEST_F(KeyExport, WritesTheSelectedKeysOfEachKindInItsBytes)
{
    CPropertyTransform& transform = flat.GetTransform();
    PutKey(transform.position, 12, {10, -0.5, 4}).selected = true;
    PutKey(transform.position, 20, {1, 1, 1});
    PutKey(transform.position, 30, {2.999, 7, 0}).selected = true;
    transform.rotation.value.x = 725;
    transform.rotation.selected = true;
    AddOpacityKey(transform.opacity, 3);
    // Keys of a track that is not selected stay out.
    PutKey(other.GetTransform().position, 5, {1, 2, 3}).selected = true;

    EXPECT_EQ(Export(), kHead + "\r\n\tPosition\r\n\t{"
                                "\r\n\t\tframe=\"12\"  x=\"10.00\"  y=\"-0.50\""
                                "\r\n\t\tframe=\"30\"  x=\"2.99\"  y=\"7.00\""
                                "\r\n\t}\r\n"
                                "\r\n\tRotation\r\n\t{"
                                "\r\n\t\tnumber=\"2\"  angle=\"5.00\""
                                "\r\n\t}\r\n"
                                "\r\n}");
}

TEST_F(KeyExport, ValuesAndTheThreeDimensionalCurvedForms)
{
    const struct {
        double angle;
        const char* line;
    } rotations[] = {
        {725, "number=\"2\"  angle=\"5.00\""},     {-30, "number=\"0\"  angle=\"-30.00\""},
        {-370, "number=\"-1\"  angle=\"-10.00\""}, {0.5, "number=\"0\"  angle=\"0.50\""},
        {-0.25, "number=\"0\"  angle=\"-0.25\""},
    };
    for (const auto& rotation : rotations) {
        flat.GetTransform().rotation.value.x = rotation.angle;
        flat.GetTransform().rotation.selected = true;
        EXPECT_NE(Export().find(std::string("\r\n\t\t") + rotation.line + "\r\n"), std::string::npos) << rotation.angle;
    }

    other.selected = true;
    flat.selected = false;
    CPropertyTransform& space = other.GetTransform();
    space.position.curved = true;
    CKeyPosition& key = PutKey(space.position, 7, {1, 2, 3});
    key.inHandle = {-4, -5, -6};
    key.outHandle = {7, 8, 9.5};
    key.selected = true;
    CKeyRotation& turn = PutKey(space.rotation, 9, {400, 0, 0});
    turn.orientation = {0.5f, 0.25f, 0, 0.75f};
    turn.selected = true;
    const std::string text = MakeKeyExport(timeline, other, true);
    EXPECT_NE(text.find("\tmode=\"3d\"\r\n\tframerate=\"25\"\r\n\tpath=\"curved\""), std::string::npos);
    EXPECT_NE(text.find("\r\n\t\tframe=\"7\"  x=\"1.00\"  y=\"2.00\"  z=\"3.00\"  x1=\"-4.00\"  y1=\"-5.00\"  "
                        "z1=\"-6.00\"  x2=\"7.00\"  y2=\"8.00\"  z2=\"9.50\"\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\n\t\tframe=\"9\"  number=\"1\"  quaternion_x=\"0.50\"  quaternion_y=\"0.25\"  "
                        "quaternion_z=\"0.00\"  quaternion_w=\"0.75\"\r\n"),
              std::string::npos)
        << text;
}

TEST_F(KeyExport, OnlyAnchorOrOpacityKeysGiveAnEmptyKeysBlock)
{
    PutKey(flat.GetTransform().anchor, 1, {1, 1, 0}).selected = true;
    AddOpacityKey(flat.GetTransform().opacity, 2);
    EXPECT_EQ(Export(), kHead + "\r\n}");
}

}  // namespace
}  // namespace Zuverida
