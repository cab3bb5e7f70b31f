// Fuzz target: a .doc loaded into the word-processing engine and saved as a
// .docx through the one save entry (over the blank package, as the host's
// doc-save does for a .docx), then the package loaded again: a save that
// throws anything but CsException, a saved package that does not load again,
// or one whose document breaks the engine's invariants is a finding. The
// save writes what the .doc read: text boxes and floating pictures at their
// shapes' places, headers, notes.
// Seeds: formats/word/tests/data/stories.doc (a text box), the LibreOffice
// .doc files of the word processor's fixtures with header and body text
// boxes, a floating picture in the main text and one in a header.
#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "foundation/base/CsException.h"
#include "openxml/docx/DocxLoad.h"
#include "openxml/docx/DocxSave.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 22))
        return 0;
    FILE* in = std::tmpfile();
    if (!in)
        return 0;
    if (std::fwrite(data, 1, size, in) != size || std::fflush(in) != 0)
    {
        std::fclose(in);
        return 0;
    }
    std::rewind(in);
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> document;
    try
    {
        int status = 0;
        document = ORX::WrdFilter::DocLoad(in, ORX::zvstring(), status);
    }
    catch (const CsException&)
    {
    }
    std::fclose(in);
    if (!document)
        return 0;
    FILE* out = std::tmpfile();
    if (!out)
        return 0;
    bool saved = false;
    try
    {
        ORX::ZavOFilter::DocxSave(*document, out, std::string(), ORX::zvstring(),
                                  ORX::OfficeOpenXML::DocxKind::Document);
        saved = true;
    }
    catch (const CsException&)
    {
    }
    if (saved)
    {
        std::unique_ptr<ORX::SCEngine::Scribent_DOM> again;
        try
        {
            int status = 0;
            std::rewind(out);
            again = ORX::ZavOFilter::DocxLoad(out, ORX::zvstring(), status);
        }
        catch (const CsException& e)
        {
            std::fprintf(stderr, "the saved package does not load again (%d)\n", static_cast<int>(e.m_code));
            std::abort();
        }
        if (!again)
        {
            std::fprintf(stderr, "the saved package does not load again\n");
            std::abort();
        }
        const std::string faults = zvwp::CheckInvariants(*again, false);
        if (!faults.empty())
        {
            std::fprintf(stderr, "%s\n", faults.c_str());
            std::abort();
        }
    }
    std::fclose(out);
    return 0;
}
