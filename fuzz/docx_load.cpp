// Fuzz target: a .docx loaded into the word-processing engine through the
// one load entry (with a fixed password, so the encrypted seed is decrypted
// and loaded too), then the document's own check of its run lists and the
// invariants every edit relies on, the kept elements written back through
// the save from the blank package, and the document saved as a .doc as the
// host saves one (its fields, bookmarks, headers and footers made the .doc's).
// A broken invariant is a finding. Seeds: fixtures of openxml/docx/tests/data.
#include "engines/wordprocessing/filters/DocSave.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "foundation/base/CsException.h"
#include "openxml/docx/DocxLoad.h"
#include "openxml/docx/DocxSave.h"
#include "openxml/docx/MarksForDoc.h"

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
    static const char16_t kPassword[] = u"Zelvane-DOCX";
    static const ORX::zvstring password(kPassword, kPassword + 12);
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> document;
    try
    {
        int status = 0;
        document = ORX::ZavOFilter::DocxLoad(f, password, status);
    }
    catch (const CsException&)
    {
    }
    std::fclose(f);
    if (!document)
        return 0;
    document->Validate();
    const std::string faults = zvwp::CheckInvariants(*document, false);
    if (!faults.empty())
    {
        std::fprintf(stderr, "%s\n", faults.c_str());
        std::abort();
    }
    // What was kept is written back without fault.
    FILE* out = std::tmpfile();
    if (!out)
        return 0;
    try
    {
        ORX::ZavOFilter::DocxSave(*document, out, std::string(), ORX::zvstring(),
                                  ORX::OfficeOpenXML::DocxKind::Document);
    }
    catch (const CsException&)
    {
    }
    std::fclose(out);
    out = std::tmpfile();
    if (!out)
        return 0;
    try
    {
        ORX::WrdFilter::DocSave(*document, out, std::string(), ORX::zvstring(), nullptr, ORX::ZavOFilter::MarksForDoc);
    }
    catch (const CsException&)
    {
    }
    std::fclose(out);
    return 0;
}
