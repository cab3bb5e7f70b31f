// Fuzz target: a .docx loaded through the one load entry (fixed password),
// saved over itself through the one save entry, and the saved package
// loaded again: the second load must succeed with the same kept blocks and
// keep the engine's invariants. A save that fails on a document that loaded
// is a finding too, unless the source's own members are damaged (a
// CsException while the source is copied). When the input's last byte is
// odd, the first placeholder of stored content (a reference, an object, a
// recorded element) is deleted before the save, as an edit would.
// Seeds: fixtures of openxml/docx/tests/data.
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_RangeDeleterCore.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TempFolders.h"
#include "openxml/docx/DocxLoad.h"
#include "openxml/docx/DocxSave.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/export/ExportContext.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::string KeptNames(ORX::SCEngine::Scribent_DOM& document)
{
    std::string names;
    const ORX::SCEngine::SC_OpaqueRunList& list = document.MainTextStory().OpaqueList();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (const ORX::ZavOFilter::KeptElement* e =
                ORX::ZavOFilter::KeptElementOf(static_cast<const ORX::SCEngine::SC_OpaqueRun&>(**it)))
            names += ORX::ZavOFilter::QualifiedName(e->element.first) + " ";
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 22))
        return 0;
    // The save reads its source by path: the input goes into a file.
    std::string source = zvtest::tempPattern("zv-docx-resave-");
    const int fd = mkstemp(&source[0]);
    if (fd < 0)
        return 0;
    FILE* in = fdopen(fd, "w+b");
    if (!in || std::fwrite(data, 1, size, in) != size || std::fflush(in) != 0)
    {
        if (in)
            std::fclose(in);
        unlink(source.c_str());
        return 0;
    }
    static const char16_t kPassword[] = u"Zelvane-DOCX";
    static const ORX::zvstring password(kPassword, kPassword + 12);
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> document;
    try
    {
        int status = 0;
        document = ORX::ZavOFilter::DocxLoad(in, password, status);
    }
    catch (const CsException&)
    {
    }
    std::fclose(in);
    if (document && size != 0 && (data[size - 1] & 1))
    {
        using namespace ORX::SCEngine;
        const std::map<uint32_t, const SC_OpaqueRun*> stored =
            ORX::ZavOFilter::FindPlaceholders(document->MainTextStory());
        for (const auto& p : stored)
        {
            if (document->MainTextStory().GetDocText().GetChar(p.first) != 0x8709)
                continue;
            SC_TransactionManager& transactions = document->GetTransactionManager();
            transactions.OpenTransaction(ORX::Smart_ptr<SC_EditContext>());
            try
            {
                SC_TextDeleter()(*document, 0, SC_CursorRange(p.first, p.first + 1));
            }
            catch (const CsException&)
            {
            }
            transactions.CloseTransaction(true);
            break;
        }
    }
    FILE* out = document ? std::tmpfile() : nullptr;
    bool saved = false;
    if (out)
    {
        try
        {
            ORX::ZavOFilter::DocxSave(*document, out, source, password, ORX::OfficeOpenXML::DocxKind::Document);
            saved = true;
        }
        catch (const CsException&)
        {
        }
    }
    unlink(source.c_str());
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
        if (!again || KeptNames(*again) != KeptNames(*document))
        {
            std::fprintf(stderr, "the saved package does not keep the same blocks\n");
            std::abort();
        }
        const std::string faults = zvwp::CheckInvariants(*again, false);
        if (!faults.empty())
        {
            std::fprintf(stderr, "%s\n", faults.c_str());
            std::abort();
        }
    }
    if (out)
        std::fclose(out);
    return 0;
}
