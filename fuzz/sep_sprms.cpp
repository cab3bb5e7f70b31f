// Fuzz target: the section modifier parser and writer. The input is a
// modifier group applied to a fresh section property set, written back,
// applied again and copied. Seeds: section groups of the Word fixtures.
#include "formats/word/WrdSectionProperties.h"
#include "formats/word/WrdSepParser.h"
#include "formats/word/WrdSepSprmWriter.h"
#include "foundation/base/CsException.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    WrdSepParser parser;
    try {
        WrdSectionProperties read;
        parser.applyGrpprl(read, data, static_cast<uint32_t>(size));
        std::vector<char> bytes(WrdSepSprmWriter::writeSPRMs(read, nullptr, false) + 1u);
        WrdSepSprmWriter::writeSPRMs(read, bytes.data(), true);
        WrdSectionProperties again;
        parser.applyGrpprl(again, reinterpret_cast<const unsigned char*>(bytes.data()),
                           static_cast<uint32_t>(bytes.size() - 1));
        again.applyVersion10Defaults();
        read = again;
    } catch (const CsException&) {
    }
    return 0;
}
