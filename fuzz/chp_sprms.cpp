// Fuzz target: the character modifier parser and writer. The input is a
// modifier group: the first byte picks the document version; the group is
// applied to a fresh character property set, with and without a style
// companion, then written back and applied again. Seeds: character groups of
// the Word fixtures.
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdChpParser.h"
#include "formats/word/WrdChpSprmWriter.h"
#include "foundation/base/CsException.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    WrdChpParser parser;
    parser.wordVersion = data[0] & 1 ? eWord2003 : eWord97;
    try {
        WrdCharacterProperties read, companion;
        parser.applyGrpprl(read, data[0] & 2 ? &companion : nullptr, data + 1, static_cast<uint32_t>(size - 1));
        std::vector<char> bytes(WrdChpSprmWriter::writeSPRMs(read, nullptr, false) + 1);
        WrdChpSprmWriter::writeSPRMs(read, bytes.data(), true);
        WrdCharacterProperties again;
        parser.applyGrpprl(again, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()),
                           static_cast<uint32_t>(bytes.size() - 1));
    } catch (const CsException&) {
    }
    return 0;
}
