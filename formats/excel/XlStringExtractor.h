#pragma once
// Random access to the strings of a shared string table without reading the
// table: the EXTSST buckets locate every n-th string, and the positions of
// the strings of a bucket are filled as far as they are asked for. Without
// usable buckets the table is walked once, noting where each part's first
// string begins, and a lookup then walks one part.
#include <cstdint>
#include <vector>

#include "formats/excel/XlStringParser.h"

class SsrwOOStream;
class XlExtSst;
class XlSst;
class XlString;

class XlStringExtractor
{
public:
    XlStringExtractor();
    ~XlStringExtractor();

    // Binds to the stream and the read SST and EXTSST. No parts or buckets
    // of size 0 throw 3002 and leave a unique count of 0. The SST's unique
    // count is a hint (which buckets cover), never a bound. Buckets whose
    // positions lie outside the parts or do not increase are not used.
    void setStringExtractor(SsrwOOStream* stream, XlSst& sst, XlExtSst& ext);
    // The string of an index (1005 for one the table does not hold); the
    // stream position is restored.
    void getString(long index, XlString& out);
    // The end of the part holding the position, or -1 on the CONTINUE header
    // between two parts; 1005 outside the table.
    long tableChunkBoundary(long position) const;
    // Fills the position table of a bucket up to an index within it.
    void setStringLocation(long bucket, long index);
    void reset();

    // The number of strings the table's parts hold, counted on first use
    // (the stream position is restored).
    long getUniqueCount();
    bool usesBuckets() const { return m_useBuckets; }

private:
    struct Bucket
    {
        long position;
        std::vector<long> table; // string positions, -1 where not known yet
    };

    // Reads (out given) or measures the string at pos; returns where the
    // next string begins (a position between parts means after the header).
    long parseAt(long pos, XlString* out);
    void walkParts();
    void mark(long pos, long partEnd);

    SsrwOOStream* m_stream;
    XlStringParser m_parser;
    long m_unique;
    long m_total;
    long m_header;
    long m_end;
    std::vector<long> m_parts; // start, end alternating
    long m_bucketSize;
    bool m_useBuckets;
    std::vector<Bucket> m_buckets;
    bool m_walked;
    long m_walkedCount;
    std::vector<long> m_partIndex; // index of the first string beginning in each part, -1 for none
    std::vector<long> m_partFirst; // its position
    // Where the string after the last one read begins, so that reading the
    // table in order parses each string once.
    long m_nextIndex;
    long m_nextPos;
};
