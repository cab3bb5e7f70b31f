/*
 * Walks a stream's record headers into a flat series of entries, and describes or parses the
 * record behind one entry. The walk keeps a fixed stack of container ends instead of recursing,
 * and reports a bad structure through its Result. The other methods each take an entry from such a
 * walk and need no state from it, so a callback may use them in any combination.
 */
#include "formats/powerpoint/PptRecordTree.h"

#include "formats/officeart/EshRecord.h"
#include "formats/powerpoint/PptAtom.h"
#include "formats/officeart/EshParserVisitor.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptParserVisitor.h"
#include "foundation/base/CsException.h"

#include <cstdio>
#include <memory>
#include <typeinfo>

std::string PptRecordTree::Result::message() const
{
    switch (status)
    {
    case Status::RunsPast:
        return "record at offset " + std::to_string(offset) + " runs past its container";
    case Status::NestedTooDeep:
        return "nested too deep at offset " + std::to_string(offset);
    case Status::Complete:
        break;
    }
    return std::string();
}

const uint16_t PptRecordTree::kSkippedWhole[8] = {0x1772, 0x0FF5, 0x0FAB, 0x1773, 0x0428, 0x177A, 0x1788, 0x1789};

bool PptRecordTree::isSkippedWhole(uint16_t type)
{
    for (uint16_t skipped : kSkippedWhole)
        if (skipped == type)
            return true;
    return false;
}

namespace {

// Whether the bytes from..end are a row of whole records, end to end.
bool isRowOfRecords(const unsigned char* data, uint32_t from, uint32_t end)
{
    // An empty range passes, so an empty blob counts as a container without children.
    uint32_t p = from;
    while (p < end)
    {
        if (end - p < EshHeader::Size)
            return false;
        EshHeader header;
        header.readBytes(data + p);
        // The length is held against the room left after the header, so no sum can overflow. In 20
        // bytes, a first record of length 4 moves p to 12; the next header fills the last 8 bytes,
        // so its length must be 0.
        if (header.m_dataLength < 0 || static_cast<uint32_t>(header.m_dataLength) > end - p - EshHeader::Size)
            return false;
        p += EshHeader::Size + static_cast<uint32_t>(header.m_dataLength);
    }
    return true;
}

} // namespace

PptRecordTree::Result PptRecordTree::walk(const unsigned char* data, uint32_t size,
                                          const std::function<void(const Entry&)>& onRecord, bool tagData)
{
    // The ends of the open containers, innermost last; the stream is the
    // outermost range.
    uint32_t ends[MaxDepth + 1];
    // The array has one place for the stream and one for each of the MaxDepth containers. An inner
    // end never lies past the one outside it, and p never passes ends[depth], so the subtractions
    // below cannot wrap.
    uint32_t depth = 0;
    ends[0] = size;
    uint32_t p = 0;
    // Each pass handles one record. For a container at 0 with length 16 that holds two empty
    // atoms, p reaches 24, the container is closed, and 24 is also the stream's end, so the walk
    // is complete.
    for (;;)
    {
        // Close every container whose children are complete.
        while (p == ends[depth] && depth > 0)
            --depth;
        if (p == ends[depth])
            return Result{Status::Complete, 0};
        if (ends[depth] - p < EshHeader::Size)
            return Result{Status::RunsPast, p};
        Entry entry;
        entry.depth = depth;
        entry.header.readBytes(data + p);
        entry.header.m_offset = p;
        const int32_t length = entry.header.m_dataLength;
        const uint32_t body = p + EshHeader::Size;
        // Comparing with the room left, not adding first, keeps the end computed below from
        // wrapping.
        if (length < 0 || static_cast<uint32_t>(length) > ends[depth] - body)
            return Result{Status::RunsPast, p};
        const uint32_t end = body + static_cast<uint32_t>(length);
        // The bounds check above has to come first, because isRowOfRecords reads the body's bytes
        // up to its end.
        const bool container =
            (entry.header.m_version == EshHeader::ContainerVersion && !isSkippedWhole(entry.header.m_recordType)) ||
            (tagData && entry.header.m_recordType == kBinaryTagData && isRowOfRecords(data, body, end));
        // Tested before the callback, so the container that is too deep is not reported, and
        // before the push, which would otherwise write beyond the array.
        if (container && depth == MaxDepth)
            return Result{Status::NestedTooDeep, p};
        onRecord(entry);
        if (container)
        {
            // An empty container is pushed too; its end equals p, so the next pass closes it.
            ends[++depth] = end;
            p = body;
        }
        else
            p = end;
    }
}

std::string PptRecordTree::line(const Entry& entry)
{
    const EshHeader& h = entry.header;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%u 0x%04X %u %u %d", h.m_offset, h.m_recordType,
                  static_cast<unsigned>(static_cast<uint16_t>(h.m_instance)), static_cast<unsigned>(h.m_version),
                  h.m_dataLength);
    // The indent is added outside the buffer, so depth takes none of its 96 bytes. At depth 1,
    // offset 8, type 0x03EF, instance 0, version 2 and length 24 give "  8 0x03EF 0 2 24".
    return std::string(2 * entry.depth, ' ') + buf;
}

std::string PptRecordTree::classColumn(const PptObjectFactory& factory, const Entry& entry, bool clone)
{
    std::unique_ptr<EshObject> made(factory.createObject(entry.header.m_recordType, entry.header.m_version));
    if (!made)
        return clone ? " - clone-none" : " -";
    // The header goes in before the cloning, so the factory clones an object that carries the
    // entry's real header.
    if (EshRecord* record = dynamic_cast<EshRecord*>(made.get()))
        record->setHeader(entry.header);
    std::string out = " " + PptObjectFactory::className(*made);
    if (!clone)
        return out;
    try
    {
        std::unique_ptr<EshObject> copy(factory.cloneObject(*made));
        const EshObject& clone = *copy;
        // The type must match PptAtom exactly: a class derived from it counts as clone-ok, while a
        // clone of a plain PptAtom also reads clone-atom.
        out += typeid(clone) == typeid(PptAtom) ? " clone-atom" : " clone-ok";
    }
    catch (const CsException& e)
    {
        out += " clone-" + std::to_string(e.m_code);
    }
    return out;
}

std::unique_ptr<EshObject> PptRecordTree::parseEntry(const PptObjectFactory& factory, PptParserVisitor& parser,
                                                     const Entry& entry)
{
    // The parser's own reading of the header decides the container flag.
    EshHeader header = entry.header;
    // The version has to change before the factory call, which takes it as an argument. Only the
    // local copy changes; the entry keeps the version as read.
    if (header.m_recordType == 0x138B)
        header.m_version = EshHeader::ContainerVersion;
    std::unique_ptr<EshObject> made(factory.createObject(header.m_recordType, header.m_version));
    EshRecord* record = dynamic_cast<EshRecord*>(made.get());
    // The result may be null or an object that is not a record; it is returned with nothing
    // parsed, so callers must test it.
    if (!record)
        return made;
    record->setHeader(header);
    const uint16_t type = header.m_recordType;
    const bool officeArt = type >= 0xF000 && type <= 0xF122;
    if (officeArt && parser.getEshParser())
        record->accept(*parser.getEshParser());
    else
        record->accept(parser);
    return made;
}
