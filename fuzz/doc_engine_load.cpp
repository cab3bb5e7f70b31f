// Fuzz target: a .doc loaded into the word-processing engine through the
// one load entry (with a fixed password, so protected seeds are decrypted
// and loaded too), then the document's own check of its run lists and the
// invariants every edit relies on: runs tiling both stories, property
// indexes in their tables, sections tiling the main text, header and footer
// positions in order within their story. A broken invariant is a finding.
// Seeds: plain, protected and table fixtures of formats/word/tests/data and
// formats/storage/tests/data/office.
#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "formats/word/WrdCPTable.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 22))
        return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    static const char16_t kPassword[] = u"Zelvane-RC4";
    static const ORX::zvstring password(kPassword, kPassword + 11);
    try {
        int status = 0;
        std::unique_ptr<ORX::SCEngine::Scribent_DOM> document = ORX::WrdFilter::DocLoad(f, password, status);
        if (document) {
            document->Validate();
            std::string faults = zvwp::CheckInvariants(*document, false);
            ORX::SCEngine::SC_HeadersAndFootersStory& headers = document->HeadersAndFootersStory();
            const ChVector<int32_t>& cps = headers.PositionTable().cps;
            int32_t previous = 0;
            for (uint32_t i = 0; i < cps.m_count; ++i) {
                if (cps[i] < previous || cps[i] > static_cast<int32_t>(headers.GetDocText().GetNumChars()))
                    faults += "header positions out of order; ";
                previous = cps[i];
            }
            if (!faults.empty()) {
                std::fprintf(stderr, "%s\n", faults.c_str());
                std::abort();
            }
        }
    } catch (const CsException&) {
    }
    std::fclose(f);
    return 0;
}
