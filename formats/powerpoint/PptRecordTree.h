#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "formats/officeart/EshHeader.h"

// The record tree of a "PowerPoint Document" stream, walked from its 8-byte
// record headers alone: a record of version 15 is a container whose body is
// its children, any other record (and any kind the .ppt reader skips whole,
// whatever its version) is an atom; a binary tag's data may be walked as the
// reader reads it, as records. Nothing is allocated by a length from the
// stream: the walk keeps offsets into the bytes it is given.
class EshObject;
class PptObjectFactory;
class PptParserVisitor;

class PptRecordTree
{
public:
    enum : uint32_t { MaxDepth = 64 };

    // The kinds the .ppt reader skips whole whatever their header says (the
    // persist directory, user edits, round-trip copies of newer formats, ...):
    // their bodies are never read as records. Some writers store a round-trip
    // copy (0x0428, a zip package) with the container version.
    static const uint16_t kSkippedWhole[8];
    static bool isSkippedWhole(uint16_t type);
    // The binary tag data blob (written with version 0, read as records).
    enum : uint16_t { kBinaryTagData = 0x138B };

    struct Entry
    {
        uint32_t depth;   // 0 for a record at the top of the stream
        EshHeader header; // as read, with the record's stream offset
    };

    enum class Status
    {
        Complete,
        RunsPast,     // a header or body crosses the end of its container or of the stream
        NestedTooDeep // more than MaxDepth containers inside one another
    };

    struct Result
    {
        Status status;
        uint32_t offset; // the record at fault
        // "record at offset N runs past its container", "nested too deep at
        // offset N"; empty when complete.
        std::string message() const;
    };

    // Calls onRecord for every record in stream order (a container before its
    // children) and stops at the first record that does not fit. With
    // tagData, a binary tag's data whose body is a row of whole records (a
    // slide's time-node tree) is walked as a container whatever its version.
    static Result walk(const unsigned char* data, uint32_t size, const std::function<void(const Entry&)>& onRecord,
                       bool tagData = false);

    // One line of the listing: two spaces per depth, offset, type as 0xTTTT,
    // instance, version and body length, without a line end.
    static std::string line(const Entry& entry);

    // The class the factory makes for the entry's header (" PptSlideAtom");
    // with clone, also what cloning that object gives: " clone-ok",
    // " clone-1009" or " clone-atom" (a childless PptAtom in its place).
    // An OfficeArt type for which no object is made gives " -" (with clone
    // " - clone-none").
    static std::string classColumn(const PptObjectFactory& factory, const Entry& entry, bool clone);
    // The factory object of the entry's header with its body read by the
    // parser, whose stream holds the walked bytes. OfficeArt records go to
    // the parser's OfficeArt parser. A failed read throws its CsException.
    static std::unique_ptr<EshObject> parseEntry(const PptObjectFactory& factory, PptParserVisitor& parser,
                                                 const Entry& entry);
};
