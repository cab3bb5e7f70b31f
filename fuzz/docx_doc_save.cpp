// Fuzz target: a .docx loaded into the word-processing engine and saved as a
// new .doc through the one save entry (no source, with the package's marks
// given the .doc form, as the host's doc-save does for a package), then the
// .doc loaded again: a save that throws anything but CsException, a saved
// file that does not load again, or one whose document breaks the engine's
// invariants is a finding. The save writes the package's text boxes and
// floating pictures as the .doc's floating shapes with their text-box
// stories.
// Seeds: the .docx files of text boxes (DrawingML and VML, in the body and
// a header) and of floating pictures of the .docx filter's fixtures.
#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/filters/DocSave.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "foundation/base/CsException.h"
#include "openxml/docx/DocxLoad.h"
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
        document = ORX::ZavOFilter::DocxLoad(in, ORX::zvstring(), status);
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
        ORX::WrdFilter::DocSave(*document, out, std::string(), ORX::zvstring(), nullptr, ORX::ZavOFilter::MarksForDoc);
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
            again = ORX::WrdFilter::DocLoad(out, ORX::zvstring(), status);
        }
        catch (const CsException& e)
        {
            std::fprintf(stderr, "the saved .doc does not load again (%d)\n", static_cast<int>(e.m_code));
            std::abort();
        }
        if (!again)
        {
            std::fprintf(stderr, "the saved .doc does not load again\n");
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
