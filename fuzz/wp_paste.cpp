// Fuzz target: a clipboard board file read as a paste reads it, then its
// records pasted into a small document through the paste's one entry (at a
// caret, and over a range that crosses paragraphs and a list), undone and
// redone; the invariants every edit keeps are checked after each step (runs
// and paragraphs tiling the text, every paragraph ending with its mark,
// property indexes in their tables). A broken invariant is a finding.
// Seeds: boards the word processor's copy saved (formats of both kinds,
// several paragraphs, a list, fonts, colours, highlights).
#include "apps/kit/text/ClipRichTextBase.h"
#include "apps/kit/text/Clipboard.h"
#include "apps/wordprocessor/core/Clipboard/ScribentClipboard.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_ListOperations.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

void check(ORX::SCEngine::Scribent_DOM& document, const char* step)
{
    const std::string faults = zvwp::CheckInvariants(document);
    if (!faults.empty())
    {
        std::fprintf(stderr, "after %s: %s\n", step, faults.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    pf::Ref<ClipRichTextBase> rich;
    try
    {
        rich = ClipboardReadFile(std::vector<uint8_t>(data, data + size));
    }
    catch (const CsException&)
    {
        return 0;
    }
    if (!rich)
        return 0;
    const ORX::SCEngine::SC_CursorRange places[] = {ORX::SCEngine::SC_CursorRange(3, 3),
                                                    ORX::SCEngine::SC_CursorRange(14, 4)};
    for (const ORX::SCEngine::SC_CursorRange& place : places)
    {
        zvwp::Run bold{"bold", zvwp::kBold, 280};
        std::unique_ptr<ORX::SCEngine::Scribent_DOM> document =
            zvwp::DocumentBuilder().Paragraph("first words").Paragraph({bold}).Paragraph("listed").Paragraph("").Build();
        ORX::SC_Operations::SC_ToggleList()(*document, 0, ORX::SCEngine::SC_CursorRange(18, 18));
        try
        {
            if (!ORX::SC_App::ClipboardHandler::PasteRichText(*document, 0, place, *rich))
                continue;
        }
        catch (const std::bad_alloc&)
        {
            return 0;
        }
        check(*document, "paste");
        document->Undo();
        check(*document, "undo");
        document->Redo();
        check(*document, "redo");
    }
    return 0;
}
