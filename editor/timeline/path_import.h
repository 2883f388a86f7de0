#pragma once

#include "engine/base/bytes.h"

#include <string>
#include <vector>

namespace Zuverida {

class CTrack;

/// The words of one line of a path file.
class CLineParser {
public:
    void AddWord(std::string word) { words.push_back(std::move(word)); }
    int GetWordCount() const { return static_cast<int>(words.size()); }
    const std::string& GetWord(int index) const { return words[index]; }

private:
    std::vector<std::string> words;
};

/// Splits a path file into lines and words. A line ends at LF, with or without a CR before it, and at the end of the
/// text; a CR elsewhere is part of a word. Words are separated by spaces, commas and semicolons; a TAB belongs to its
/// word; "//" at the start of a word is a word of its own. Lines without words are left out.
class CParser {
public:
    void Parse(ByteView text);
    int GetLineCount() const { return static_cast<int>(lines.size()); }
    int GetWordCount(int line) const { return lines[line].GetWordCount(); }
    const std::string& GetWord(int line, int word) const { return lines[line].GetWord(word); }
    void Clear() { lines.clear(); }

private:
    std::vector<CLineParser> lines;
};

/// The composition that a path file describes in its header.
struct PathHeader {
    bool productSeen = false;
    int width = 0, height = 0;
    float pixelAspect = 1;
    int frameRate = 0;
    bool error = false;

    bool IsComplete() const;
};

PathHeader ReadPathHeader(const CParser& parser);

/// Replaces the position keys of a transform track by the path in the text, on straight lines, and answers true; or
/// answers false and changes nothing when the header is incomplete.
bool ImportPath(ByteView text, CTrack& track);

}  // namespace Zuverida
