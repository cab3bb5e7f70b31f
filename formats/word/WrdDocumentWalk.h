#pragma once
// The one entry point that opens a .doc and walks its structures: the file
// information block, the complex part, both bin tables with every disk page,
// the section and text-box story descriptors and the text of every story.
// The host's doc-fib verb, the tests and the fuzz target all call it.
#include <cstdint>
#include <cstdio>
#include <string>

struct WrdDocumentWalk
{
    // One line per item, as `zelvane doc-fib` prints it.
    std::string structure;
    // One line per disk-page run and per section's modifiers, as
    // `zelvane doc-sprms` prints them: "chp page P fc A-B", "pap page P fc A-B
    // istd N", "sep I cp C", each followed by " OPCODE:SIZE:HEX" per modifier
    // (those of a huge paragraph list in "Data" as " huge:OPCODE:SIZE:HEX"),
    // and " damaged" when a modifier runs past the end of its group.
    std::string sprms;
    // The text of each story as UTF-16 units (8-bit pieces widened as
    // Windows-1252).
    std::u16string stories[8];
    // The structure being read when a CsException left the walk.
    const char* stage = "document";
    // True when the document is encrypted and was not opened: `structure`
    // then holds the header line and "encrypted".
    bool encrypted = false;
};

// Both throw CsException on damaged input, with walk.stage naming the part.
void walkWordDocument(FILE* file, WrdDocumentWalk& walk);
// With a password (zero-terminated UTF-16, or null) for protected documents.
void walkWordDocument(FILE* file, const unsigned short* password, WrdDocumentWalk& walk);
void walkWordDocument(const unsigned char* data, uint32_t size, WrdDocumentWalk& walk);

// The message for an error code from a walk: "not a Word 97-2003 document",
// "no table stream", "damaged <stage>" ...
std::string describeWordError(int32_t code, const WrdDocumentWalk& walk);

// The story names used in dumps: main, footnotes, headers, macro,
// annotations, endnotes, textboxes, headertextboxes.
const char* wordStoryName(int story);

// Appends n Windows-1252 bytes as UTF-16 units.
void appendWindows1252(std::u16string& out, const unsigned char* bytes, uint32_t n);
