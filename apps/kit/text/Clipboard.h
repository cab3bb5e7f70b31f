#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/PfObject.h"

class ClipRichTextBase;

// Reads a board file: the rich text stored under "clipboard" in its root
// dictionary, or null when the archive holds no such entry. Throws
// CsException 1 when the bytes are not such an archive (another root, a
// key missing or of the wrong type). The one reader of board files: Load,
// zelvane clip-dump, the tests and the fuzz target call it.
pf::Ref<ClipRichTextBase> ClipboardReadFile(const std::vector<uint8_t>& bytes);

// The rich-text clipboard shared by the editors: a copy saves the rich
// text to the board file and puts its plain text and a marker on the
// general pasteboard; a paste loads it back, or builds it from plain text
// another program copied.
class Clipboard : public pf::Object
{
public:
    static const char16_t* const kMarkerType; // "com.zelvane.scribent.clipboard"

    Clipboard();
    const pf::Ref<ClipRichTextBase>& RichText() const { return m_richText; }
    void SetRichText(pf::Ref<ClipRichTextBase> r) { m_richText = std::move(r); }

    // Library/Application Support/Zelvane/Clipboard/clip.bin, its folders
    // made (0700) when missing; empty when they cannot be made.
    static std::string clipPath();
    // Writes the board file (0600) and the pasteboard; when the file cannot
    // be written the pasteboard gets the plain text only, so that no paste
    // reads a stale board.
    void Save();
    // What a paste inserts, or null when the pasteboard holds nothing.
    static pf::Ref<Clipboard> Load();
    static bool isInternalBoardValid();
    static bool isSystemBoardHasData();
    static bool isPasteAvailable() { return isInternalBoardValid() || isSystemBoardHasData(); }

private:
    pf::Ref<ClipRichTextBase> m_richText;
};
