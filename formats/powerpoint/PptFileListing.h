#pragma once
// The one entry to reading a whole .ppt through the binary reader: opens it,
// takes the Current User fields, the user-edit chain and the persist
// references, lists the top-level records, reads every record with all its
// children, every picture of the blip store and the macros. The host verb,
// the tests and the fuzz target all go through it.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct PptFileListing
{
    struct Edit
    {
        uint32_t offset, previous, directory, documentRef, seed;
    };
    // One (reference, offset) pair of a directory fragment; only the newest
    // fragment's pair for a reference is current.
    struct Reference
    {
        uint32_t ref, offset;
        bool current;
    };
    struct Record
    {
        uint32_t offset;
        uint16_t type;
        int32_t length;
        int32_t ref; // -1 without a persist reference
    };
    struct Picture
    {
        uint32_t number;
        uint16_t type; // 0xF018 for an empty entry (nothing read)
        uint32_t offset;
        int32_t error; // the code of a failed read, else 0
        std::vector<uint8_t> body;
    };
    // A storage or stream of the macro project, by path below its root.
    struct MacroEntry
    {
        std::u16string path;
        bool stream;
        std::vector<uint8_t> bytes;
    };

    uint32_t token = 0;
    uint32_t currentEdit = 0;
    std::string userName;
    std::u16string unicodeUserName;
    std::vector<Edit> edits;          // newest first
    bool repaired = false;            // the chain was broken and repaired
    std::vector<Reference> references; // by reference, newest fragment first
    std::vector<Record> records;
    std::vector<Picture> pictures;
    std::vector<MacroEntry> macros;
    // Records read (the listed ones and their children) and reads that
    // failed (each with its code, in order).
    uint32_t recordsRead = 0;
    std::vector<int32_t> failures;
};

// Opening failures throw their CsException (8006 encrypted, 8003 not a
// PowerPoint file, 4001 broken structure, ...); a record, picture or macro
// storage that cannot be read is noted in failures and the rest is read.
void PptListFile(FILE* file, PptFileListing& out);
