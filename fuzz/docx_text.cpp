// Fuzz target: a .docx listed by the text road (DocxLoadText, the entry of
// docx-open --text) and, when the road lists it, loaded whole (DocxLoad)
// as well: the whole load must take the package and give the same listing
// and warnings. A listing the road gives where the whole load refuses the
// package, or a listing that differs, is a finding.
// Seeds: plain-paragraph packages of python3-docx and LibreOffice, Strict too.
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"
#include "openxml/docx/DocxLoad.h"
#include "openxml/docx/DocxText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 22))
        return 0;
    static const char16_t kPassword[] = u"Zelvane-DOCX";
    static const ORX::zvstring password(kPassword, kPassword + 12);
    std::string listing;
    std::vector<std::string> roadWarnings;
    bool listed = false;
    int status = 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    try
    {
        listed = ORX::ZavOFilter::DocxLoadText(f, password, status, listing, nullptr, &roadWarnings);
    }
    catch (const CsException&)
    {
    }
    catch (const std::bad_alloc&)
    {
    }
    std::fclose(f);
    if (!listed || status != 0)
        return 0;
    f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    std::vector<std::string> warnings;
    std::string whole = "refused";
    try
    {
        ORX::ZavOFilter::DocxProtection protection;
        std::unique_ptr<ORX::SCEngine::Scribent_DOM> document =
            ORX::ZavOFilter::DocxLoad(f, password, status, nullptr, &protection, &warnings);
        if (document)
            whole = ORX::ZavOFilter::DocxTextListing(*document, protection);
    }
    catch (const CsException& e)
    {
        whole = "refused (" + std::to_string(e.m_code) + ")";
    }
    catch (const std::bad_alloc&)
    {
        std::fclose(f);
        return 0;
    }
    std::fclose(f);
    if (whole != listing || warnings != roadWarnings)
    {
        std::fprintf(stderr, "text road:\n%s\nwhole load:\n%s\n", listing.c_str(), whole.c_str());
        std::abort();
    }
    return 0;
}
