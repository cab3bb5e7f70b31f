// Fuzz target: the paragraph modifier parser and writer. The input is a
// modifier group applied to a fresh paragraph property set, then written
// back and applied again. Seeds: paragraph groups of the Word fixtures.
#include "formats/word/WrdPapParser.h"
#include "formats/word/WrdPapSprmWriter.h"
#include "formats/word/WrdParagraphProperties.h"
#include "foundation/base/CsException.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    WrdPapParser parser;
    try {
        WrdParagraphProperties read;
        int32_t huge = -1;
        parser.applyGrpprl(read, data, static_cast<uint32_t>(size), &huge);
        std::vector<char> bytes(WrdPapSprmWriter::writeSPRMs(read, nullptr, false) + 1u);
        WrdPapSprmWriter::writeSPRMs(read, bytes.data(), true);
        WrdParagraphProperties again;
        parser.applyGrpprl(again, reinterpret_cast<const unsigned char*>(bytes.data()),
                           static_cast<uint32_t>(bytes.size() - 1));
        // Merging and copying go through every field.
        again.accumulateBaseProperties(read);
        read.applyBaseProperties(again);
        read = again;
    } catch (const CsException&) {
    }
    return 0;
}
