// Fuzz target: the .doc round trip of the host (zelvane doc-roundtrip). The
// input is read with the Word reader (a fixed password opens protected
// documents) and written with the Word writer into a temporary file; the
// copy is then opened with the reader again and its text read: a copy that
// does not read back is a finding. Seeds: the
// plain fixtures of formats/word/tests/data.
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdSaveOver.h"
#include "formats/word/WrdText.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 22))
        return 0;
    FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!in)
        return 0;
    FILE* out = std::tmpfile();
    if (!out) {
        std::fclose(in);
        return 0;
    }
    static const unsigned short password[] = {'Z', 'e', 'l', 'v', 'a', 'n', 'e', '-', 'R', 'C', '4', 0};
    bool copied = false;
    try {
        WrdSaveOverParts copyAll;
        copied = WrdSaveOver(in, password, out, copyAll) == 0;
    } catch (const CsException&) {
    }
    if (copied && std::fflush(out) == 0) {
        std::rewind(out);
        try {
            WrdBinaryReader reader;
            // The writer's own output must open and read back whole.
            if (reader.start(out, static_cast<const unsigned char*>(nullptr)) != 0)
                __builtin_trap();
            {
                for (int story = 0; story < 8; ++story) {
                    WrdText text(static_cast<TextTypeEnums>(story), 0, 0);
                    text.text.allocBuffer(4096, true);
                    for (int guard = 0; guard < 100000; ++guard) {
                        text.text.m_length = 0;
                        reader.read(text);
                        if (text.text.m_length == 0)
                            break;
                        text.text.m_tag += static_cast<int32_t>(text.text.m_length);
                    }
                }
            }
            reader.finish();
        } catch (const CsException&) {
            __builtin_trap();
        }
    }
    std::fclose(out);
    std::fclose(in);
    return 0;
}
