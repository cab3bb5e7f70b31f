// Fuzz target: clipboard board files, read as a paste reads them, then the
// control characters removed from what was read.
// Seeds: boards saved by the clipboard (formats of both kinds).
#include "apps/kit/text/ClipRichTextBase.h"
#include "apps/kit/text/Clipboard.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <new>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        pf::Ref<ClipRichTextBase> text = ClipboardReadFile(std::vector<uint8_t>(data, data + size));
        if (text)
        {
            text->Validate();
            for (size_t i = 0; i < text->ParagraphCount(); ++i)
                (void)text->ParaFormat(i)->keys();
            for (size_t i = 0; i < text->CharRunsCount(); ++i)
                (void)text->CharFormatByInd(i)->keys();
        }
    }
    catch (const CsException&)
    {
    }
    return 0;
}
