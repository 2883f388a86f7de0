#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Zuverida {

class CTimeline;
class CTrack;
struct KEY_CLIPBOARD;

/// Writes the text of a key export: named blocks in braces, lines of name="value" pairs and comments, with CR LF line
/// ends and TAB indents. Every line begins with its line break, so the text starts with one and ends without.
class KeyTextWriter {
public:
    /// Writes it at once.
    void WriteComment(const std::string& comment);
    void WriteCrLf() { text += "\r\n"; }
    void BeginBlock(const std::string& name);
    void EndBlock();
    void AddAttribute(std::string name, std::string value);
    void AddIntAttribute(std::string name, int value);
    /// As a 32-bit float with two decimals, cut off: 2.999 is written 2.99.
    void AddFloatAttribute(std::string name, double value);
    /// Writes the pending pairs as one line.
    void WriteAttributes();

    const std::string& GetText() const { return text; }

private:
    void NewLine();

    std::string text;
    int depth = 0;
    std::string comment;
    std::vector<std::pair<std::string, std::string>> attributes;
};

/// The block of one key array's copy: "Position", "Scale" or "Rotation"; nothing for other kinds. Handles are written
/// for a curved path.
void WriteKeyExport(const KEY_CLIPBOARD& clip, KeyTextWriter& writer, bool is3d, bool withHandles);

/// The blocks of the selected tracks of a timeline, in order: of each key array the selected keys, or its value when
/// it has no keys and is selected itself.
void WriteSelectedKeys(const CTimeline& timeline, KeyTextWriter& writer);

/// The whole file: a banner, the "Properties" of the shown emitter's transform track and the "Keys" of `timeline`.
std::string MakeKeyExport(const CTimeline& timeline, const CTrack& transform, bool emitter3d);

}  // namespace Zuverida
