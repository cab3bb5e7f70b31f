#pragma once
#include <cstdint>
#include <functional>

class EshHeader;
class EshObjectFactory;
class EshRecord;
class SsrwOOStream;

// Called for every record read: its object (null when the factory makes none
// for its type), its header and its depth (0 for a top-level record).
typedef std::function<void(EshRecord* record, const EshHeader& header, uint32_t depth)> EshRecordCallback;

// Reads the records that lie one after another from start up to end in the
// stream: each header, the object the factory makes for its type and version,
// and the payload through EshParserVisitor; the children of containers are
// read the same way, up to 64 levels deep. Reading stops where fewer than 8
// bytes are left for a header. Layout problems are logged by the parser and
// skipped; a stream failure ends the walk. Returns false when the walk ended
// early.
bool EshParseRecords(SsrwOOStream& stream, uint32_t start, uint32_t end, const EshObjectFactory& factory,
                     const EshRecordCallback& onRecord);

// The same over a byte block, with a factory that keeps unlisted atoms as raw
// atoms; the entry of the fuzz target.
bool EshParseRecordBytes(const unsigned char* data, uint32_t size, const EshRecordCallback& onRecord);
