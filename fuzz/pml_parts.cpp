// Fuzz target: the input read as each PresentationML part kind
// (presentation, view and presentation properties, slide, layout, master,
// notes master, notes, table styles) through the recording builders
// (ReadPresentationMLPart). A refusal must leave no
// builder alive and be described; a part read twice gives the same journal.
// The input is also read as pml-dump reads it, by its document element.
#include "openxml/presentationml/echo/PmlParts.h"

#include "foundation/base/CsException.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/xml/XmlBaseParser.h"

#include <cstdint>
#include <string>

using namespace ORX::OfficeOpenXML;
using PptX::PML::PmlPartKind;

namespace {

// Reads the bytes; false when they are refused.
bool ReadPart(const uint8_t* data, size_t size, PmlPartKind kind, EchoContext& context)
{
    EchoTree root;
    int32_t line = 0;
    try
    {
        PptX::PML::ReadPresentationMLPart(new XmlMemorySource(data, size), kind, context, root, &line);
    }
    catch (const CsException& e)
    {
        if (context.liveBuilders != 0 || PptX::PML::DescribePresentationMLFailure(e, line).empty())
            __builtin_trap();
        return false;
    }
    if (context.liveBuilders != 0)
        __builtin_trap();
    return true;
}

void Check(const uint8_t* data, size_t size, PmlPartKind kind)
{
    EchoContext first;
    if (!ReadPart(data, size, kind, first))
        return;
    EchoContext second;
    if (!ReadPart(data, size, kind, second) || second.journal != first.journal)
        __builtin_trap();
}

// The input read as pml-dump reads a part: the kind its document element names.
void CheckDocument(const uint8_t* data, size_t size)
{
    EchoContext context;
    EchoTree root;
    std::string skipped;
    int32_t line = 0;
    try
    {
        PptX::PML::ReadPresentationMLDocument(new XmlMemorySource(data, size), context, root, skipped, &line);
    }
    catch (const CsException& e)
    {
        if (PptX::PML::DescribePresentationMLFailure(e, line).empty())
            __builtin_trap();
    }
    if (context.liveBuilders != 0)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckDocument(data, size);
    for (PmlPartKind kind : {PmlPartKind::Presentation, PmlPartKind::ViewProperties,
                             PmlPartKind::PresentationProperties, PmlPartKind::Slide, PmlPartKind::SlideLayout,
                             PmlPartKind::SlideMaster, PmlPartKind::NotesMaster, PmlPartKind::NotesSlide,
                             PmlPartKind::TableStyles})
        Check(data, size, kind);
    return 0;
}
