// Fuzz target: the table modifier parser and writer. The input is a
// modifier group: the first byte picks the document version; the group is
// applied to a fresh table property set, written back and applied again,
// and the sets are merged, copied and upgraded. Seeds: row-end groups of the
// Word fixtures.
#include "formats/word/WrdTableProperties.h"
#include "formats/word/WrdTapParser.h"
#include "formats/word/WrdTapSprmWriter.h"
#include "foundation/base/CsException.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    WrdTapParser parser;
    parser.wordVersion = data[0] & 1 ? eWord2003 : eWord97;
    try {
        WrdTableProperties read;
        parser.applyGrpprl(read, data + 1, static_cast<uint32_t>(size - 1));
        std::vector<char> bytes(WrdTapSprmWriter::writeSPRMs(read, nullptr, false) + 1u);
        WrdTapSprmWriter::writeSPRMs(read, bytes.data(), true);
        WrdTableProperties again;
        parser.applyGrpprl(again, reinterpret_cast<const unsigned char*>(bytes.data()),
                           static_cast<uint32_t>(bytes.size() - 1));
        again.accumulateBaseProperties(read);
        read.applyBaseProperties(again);
        read.upgradeToVersion10(data[0] & 2);
        again = read;
    } catch (const CsException&) {
    }
    return 0;
}
