// Fuzz target: a text file loaded into the word-processing engine through the
// plain-text filter's one entry, the document checked (runs tiling the main
// story, one paragraph per mark, the text ending with a mark), then saved as
// text into memory and reloaded by the save. A broken invariant is a finding.
#include "engines/wordprocessing/filters/TxtLoad.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    try {
        std::unique_ptr<ORX::SCEngine::Scribent_DOM> document = ORX::WrdFilter::TxtLoad(f);
        document->Validate();
        std::string faults = zvwp::CheckInvariants(*document, false);
        const ORX::SCEngine::SC_DocumentText& text = document->MainTextStory().GetDocText();
        if (text.GetNumChars() == 0 || text.GetChar(text.GetNumChars() - 1) != 0x2029)
            faults += "text does not end with a paragraph mark; ";
        FILE* out = std::tmpfile();
        if (out) {
            const uint32_t before = text.GetNumChars();
            ORX::WrdFilter::TxtSave(*document, out);
            std::fclose(out);
            document->Validate();
            faults += zvwp::CheckInvariants(*document, false);
            if (document->MainTextStory().GetDocText().GetNumChars() > before)
                faults += "the save made the text longer; ";
        }
        if (!faults.empty()) {
            std::fprintf(stderr, "%s\n", faults.c_str());
            std::abort();
        }
    } catch (const CsException&) {
    }
    std::fclose(f);
    return 0;
}
