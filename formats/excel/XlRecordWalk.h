#pragma once
// Walks the records of a workbook (or revision-log) stream from its start:
// the one entry through which the host verb, the tests and the fuzz target
// read record streams. Listing reports each physical record; rewriting reads
// each record through the factory and the parser visitor, writes it back
// with the writer visitor into memory and compares the bytes.
#include <cstdint>
#include <functional>
#include <vector>

class SsrwOOStream;

struct XlWalkedRecord
{
    enum Outcome
    {
        kListed,  // not rewritten
        kSame,    // written back byte for byte
        kChanged, // written back otherwise
        kDropped  // nothing written
    };

    uint32_t offset = 0;       // header position
    uint16_t id = 0;           // physical record id
    const char* className = ""; // class the factory makes
    uint32_t length = 0;       // body bytes, joined continuations included
    Outcome outcome = kListed;
    // Rewriting: the source bytes of the record (headers included) and what
    // was written for it.
    std::vector<unsigned char> source;
    std::vector<unsigned char> written;
};

struct XlWalkResult
{
    enum Status
    {
        kDone,
        kEncrypted, // rewriting met FILEPASS and stopped
        kDamaged    // a CsException at offset; see code
    };

    Status status = kDone;
    int32_t code = 0;
    uint32_t offset = 0;
};

// kind 2 is the revision-log stream. The walk ends at the stream's end or
// where only zero bytes are left (padding); a record of id 0 before that is
// listed and passed over by its length like any other. A record in a layout its class does not read (8003) is
// carried as a generic record.
XlWalkResult XlWalkRecords(SsrwOOStream& stream, unsigned short kind, bool rewrite,
                           const std::function<void(const XlWalkedRecord&)>& each);
