#pragma once
// Reads the section runs (main text only), the paragraph runs and then the
// character runs of every non-empty story of an open document, in story order, handing each run to the
// callbacks. The host's doc-props verb, the tests and the reader's fuzz
// target call it.
#include <functional>

class WrdBinaryReader;
class WrdCharacterTextRun;
class WrdParagraphTextRun;
class WrdSectionTextRun;

struct WrdRunCallbacks
{
    std::function<void(const WrdParagraphTextRun&)> paragraph;
    std::function<void(const WrdCharacterTextRun&)> character;
    std::function<void(const WrdSectionTextRun&)> section;
};

// Every run has at least one character, so a story of n characters gives at
// most n runs of each kind; CsException from the reader passes through.
void walkWordRuns(WrdBinaryReader& reader, const WrdRunCallbacks& callbacks);
