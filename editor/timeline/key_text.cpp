#include "editor/timeline/key_text.h"

#include "editor/widgets/number_text.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/curves/keys/key_clipboard.h"
#include "engine/curves/keys/property_tree.h"
#include "engine/tracks/timeline.h"

namespace Zuverida {
namespace {

constexpr const char* kBanner = " ************** Doruv Ziridiriv ****************";

void AddVector(KeyTextWriter& writer, const char* suffix, const KeyVector& vector, bool is3d)
{
    writer.AddFloatAttribute(std::string("x") + suffix, vector.x);
    writer.AddFloatAttribute(std::string("y") + suffix, vector.y);
    if (is3d)
        writer.AddFloatAttribute(std::string("z") + suffix, vector.z);
}

void AddQuaternion(KeyTextWriter& writer, double x, double y, double z, double w)
{
    writer.AddFloatAttribute("quaternion_x", x);
    writer.AddFloatAttribute("quaternion_y", y);
    writer.AddFloatAttribute("quaternion_z", z);
    writer.AddFloatAttribute("quaternion_w", w);
}

void WriteRow(const KEY_CLIPBOARD& clip, const KeyRow& row, KeyTextWriter& writer, bool is3d, bool withHandles)
{
    writer.AddIntAttribute("frame", TruncateToInt(row.frame));
    switch (clip.kind) {
    case KeyKind::Position:
        AddVector(writer, "", row.GetVector(0), is3d);
        if (withHandles) {
            AddVector(writer, "1", row.GetVector(3), is3d);
            AddVector(writer, "2", row.GetVector(6), is3d);
        }
        break;
    case KeyKind::Scale:
        writer.AddFloatAttribute("scale", row.columns[0]);
        break;
    default:
        writer.AddIntAttribute("number", TruncateToInt(row.columns[0]));
        if (is3d)
            AddQuaternion(writer, row.columns[3], row.columns[4], row.columns[5], row.columns[6]);
        else
            writer.AddFloatAttribute("angle", row.columns[1]);
        break;
    }
    writer.WriteAttributes();
}

void WriteValue(const KEY_CLIPBOARD& clip, KeyTextWriter& writer, bool is3d)
{
    switch (clip.kind) {
    case KeyKind::Position:
        AddVector(writer, "", clip.value, is3d);
        break;
    case KeyKind::Scale:
        writer.AddFloatAttribute("scale", clip.value.x);
        break;
    default: {
        const int turns = TruncateToInt(clip.value.x / 360);
        writer.AddIntAttribute("number", turns);
        if (is3d)
            AddQuaternion(writer, clip.orientation.x, clip.orientation.y, clip.orientation.z, clip.orientation.w);
        else
            writer.AddFloatAttribute("angle", clip.value.x - turns * 360.0);
        break;
    }
    }
    writer.WriteAttributes();
}

}  // namespace

void KeyTextWriter::NewLine()
{
    text += "\r\n";
    text.append(depth, '\t');
    if (!comment.empty())
        text += "// " + std::exchange(comment, {});
}

void KeyTextWriter::WriteComment(const std::string& newComment)
{
    comment = newComment;
    NewLine();
}

void KeyTextWriter::BeginBlock(const std::string& name)
{
    NewLine();
    text += name;
    NewLine();
    text += "{";
    ++depth;
}

void KeyTextWriter::EndBlock()
{
    --depth;
    NewLine();
    text += "}";
}

void KeyTextWriter::AddAttribute(std::string name, std::string value)
{
    attributes.emplace_back(std::move(name), std::move(value));
}

void KeyTextWriter::AddIntAttribute(std::string name, int value)
{
    AddAttribute(std::move(name), std::to_string(value));
}

void KeyTextWriter::AddFloatAttribute(std::string name, double value)
{
    AddAttribute(std::move(name), FloatToText(static_cast<float>(value), 2));
}

void KeyTextWriter::WriteAttributes()
{
    NewLine();
    for (std::size_t i = 0; i < attributes.size(); ++i)
        text += (i > 0 ? "  " : "") + attributes[i].first + "=\"" + attributes[i].second + "\"";
    attributes.clear();
}

void WriteKeyExport(const KEY_CLIPBOARD& clip, KeyTextWriter& writer, bool is3d, bool withHandles)
{
    const char* name = clip.kind == KeyKind::Position   ? "Position"
                       : clip.kind == KeyKind::Scale    ? "Scale"
                       : clip.kind == KeyKind::Rotation ? "Rotation"
                                                        : nullptr;
    if (!name)
        return;
    writer.BeginBlock(name);
    if (clip.rows.empty()) {
        WriteValue(clip, writer, is3d);
    } else {
        for (const KeyRow& row : clip.rows)
            WriteRow(clip, row, writer, is3d, withHandles);
    }
    writer.EndBlock();
    writer.WriteCrLf();
}

void WriteSelectedKeys(const CTimeline& timeline, KeyTextWriter& writer)
{
    for (const CTrack* track : timeline.GetTracks()) {
        if (!track->selected)
            continue;
        const bool curved = track->GetTransform().position.curved;
        for (const CKeyArray* array : track->GetPropertyTree().GetKeyArrays()) {
            if (const std::optional<KEY_CLIPBOARD> clip = array->CopySelection())
                WriteKeyExport(*clip, writer, track->Is3d(), curved);
        }
    }
}

std::string MakeKeyExport(const CTimeline& timeline, const CTrack& transform, bool emitter3d)
{
    KeyTextWriter writer;
    writer.WriteComment(kBanner);
    writer.WriteCrLf();
    writer.BeginBlock("Properties");
    const std::pair<const char*, std::string> properties[] = {
        {"version", "1.0"},
        {"mode", emitter3d ? "3d" : "2d"},
        {"framerate", std::to_string(transform.GetTimeline().GetProperties().framesPerSecond)},
        {"path", transform.GetTransform().position.curved ? "curved" : "line"},
    };
    for (const auto& [name, value] : properties) {
        writer.AddAttribute(name, value);
        writer.WriteAttributes();
    }
    writer.EndBlock();
    writer.WriteCrLf();
    writer.BeginBlock("Keys");
    WriteSelectedKeys(timeline, writer);
    writer.EndBlock();
    return writer.GetText();
}

}  // namespace Zuverida
