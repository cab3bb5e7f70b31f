#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/powerpoint/PptRecordTree.h"

class EshRecord;

// Writes a parsed record's body back through the record body writer and
// compares it with the body it was read from: the check behind
// `zelvane ppt-records --rewrite`.
class PptRecordRewrite
{
public:
    // The body of the record as written: PowerPoint records and the client
    // anchor through the record body writer, other OfficeArt atoms through the
    // OfficeArt record writer. A record with a payload still in the stream
    // is written as a save writes it: its fields with a declared length of 0,
    // then the payload bytes given. The record's header takes offset 0 (and
    // that declared length) on the way.
    static std::vector<unsigned char> writeBody(EshRecord& record, const unsigned char* payload = nullptr,
                                                uint32_t payloadSize = 0);

    // " same", " changed N HEX" (N the first differing body offset, HEX the
    // body written), " grown",
    // " shrunk", or " error CODE" when the body does not parse or write.
    // The parser's stream holds the walked bytes, which are given too; the
    // text style records count their runs against textLength, the characters
    // of the text record before them.
    static std::string column(const PptObjectFactory& factory, PptParserVisitor& parser,
                              const PptRecordTree::Entry& entry, const unsigned char* stream, uint32_t size,
                              uint32_t textLength);
    // The characters of a text record (0 for any other header).
    static uint32_t textLengthOf(const EshHeader& header);
    // The comparison alone.
    static std::string compare(const unsigned char* source, uint32_t sourceSize, const std::vector<unsigned char>& written);
};
