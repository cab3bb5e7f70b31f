// Fuzz target: the Word document parser. The input is opened as a .doc and
// every structure is parsed and every story's text fetched, through the one
// walk the host verb doc-fib and the tests use. Seeds: the fixtures of
// formats/word/tests/data.
#include "formats/word/WrdDocumentWalk.h"
#include "foundation/base/CsException.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 22))
        return 0;
    WrdDocumentWalk walk;
    try {
        walkWordDocument(data, static_cast<uint32_t>(size), walk);
    } catch (const CsException&) {
    }
    return 0;
}
