// Fuzz target: one XML part read on one thread (Expat's namespace mode) and
// read in chunks by workers (Expat without namespace processing, prefixes
// resolved by the chunk reader), through the same entry. Any difference in
// the events, the error code or the line is a finding. The part is cut at
// every element start, then into chunks of a size taken from its length.
// Seeds: the XML parts of the .docx seeds and names the namespace rules refuse.
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

using namespace ORX::OfficeOpenXML;

namespace {

struct ChunkedRead
{
    std::string dump;
    int32_t code = 0;
    int32_t line = 0;
};

ChunkedRead ReadOnce(const uint8_t* data, size_t size, bool parallel)
{
    ChunkedRead run;
    XmlBaseParser parser(new XmlEventDump(run.dump));
    parser.SetParallel(parallel);
    parser.openSource(new XmlMemorySource(data, size));
    try
    {
        parser.Parse();
    }
    catch (const CsException& e)
    {
        run.code = e.m_code;
    }
    catch (const std::bad_alloc&)
    {
        run.code = -1;
    }
    run.line = parser.ErrorLine();
    return run;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const ChunkedRead serial = ReadOnce(data, size, false);
    if (serial.code == -1)
        return 0;
    const XmlBaseParser::ParallelLimits saved = XmlBaseParser::GetParallelLimits();
    for (std::size_t chunkBytes : {std::size_t(1), std::size_t(16 + size % 240)})
    {
        XmlBaseParser::SetParallelLimits({0, chunkBytes, 2});
        const ChunkedRead chunked = ReadOnce(data, size, true);
        XmlBaseParser::SetParallelLimits(saved);
        if (chunked.code == -1)
            continue;
        if (chunked.code != serial.code || chunked.line != serial.line || chunked.dump != serial.dump)
        {
            std::fprintf(stderr, "chunks of %zu: code %d line %d, one thread: code %d line %d\n", chunkBytes,
                         chunked.code, chunked.line, serial.code, serial.line);
            std::abort();
        }
    }
    return 0;
}
