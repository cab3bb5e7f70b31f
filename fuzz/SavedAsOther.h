#pragma once
// What the fuzz targets of a word-processing document saved into the other
// format share: the input loaded through one filter's entry, saved through
// the other's into a temporary file, that file loaded again and its document
// checked against the engine's invariants. A save that throws anything but
// CsException, a saved file that does not load again, or a document breaking
// the invariants is a finding (the target aborts); input that does not load
// is none.
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

// load(FILE*) and loadAgain(FILE*) return the document (or throw
// CsException); save(document, FILE*) writes it; what names the saved file
// in a finding's message.
template <class Load, class Save, class LoadAgain>
int SaveAndLoadAgain(const uint8_t* data, size_t size, Load load, Save save, LoadAgain loadAgain, const char* what)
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
        document = load(in);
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
        save(*document, out);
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
            std::rewind(out);
            again = loadAgain(out);
        }
        catch (const CsException& e)
        {
            std::fprintf(stderr, "the saved %s does not load again (%d)\n", what, static_cast<int>(e.m_code));
            std::abort();
        }
        if (!again)
        {
            std::fprintf(stderr, "the saved %s does not load again\n", what);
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
