// Fuzz target: a .pptx package read into the open-XML presentation model, as
// `zelvane pptx-model` does; then every registered table style resolved over
// a 3 x 3 table with all flags set against the first master, as `zelvane
// pptx-table-style` does; and every table the slides' frames hold listed and
// its cells resolved against its own style, whatever the shape of its grid.
#include "openxml/pptx/filter/PptxOpen.h"
#include "openxml/pptx/filter/PptxPropertyText.h"
#include "openxml/pptx/filter/PptxTableStyleBuilders.h"
#include "openxml/pptx/filter/PptxTableStyleText.h"
#include "openxml/pptx/model/PZX_Presentation.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZX_Table.h"
#include "openxml/pptx/model/PZX_TableCellPropsRetriever.h"
#include "openxml/pptx/model/PZX_Theme.h"

#include "foundation/base/CsException.h"

#include <cstdint>
#include <cstdio>
#include <new>

namespace {

// The tables of the frames of a tree, listed and resolved cell by cell (at
// most 4096 cells a table, as a converter would walk them).
struct Tables : ORX::PZX_Engine::PZX_ShapeConstVisitor, ORX::PZX_Engine::PZX_GraphicObjectConstVisitor
{
    const ORX::PZX_Engine::PZX_FormatScheme& formats;
    const ORX::PZX_Engine::PZX_FontScheme& fonts;
    Tables(const ORX::PZX_Engine::PZX_FormatScheme& f, const ORX::PZX_Engine::PZX_FontScheme& t) : formats(f), fonts(t)
    {
    }
    void visit(const ORX::PZX_Engine::PZX_GroupShape& g) override
    {
        for (unsigned i = 0; i < g.children.GetCount(); ++i)
            g.children.Get(i).accept(*this);
    }
    void visit(const ORX::PZX_Engine::PZX_Shape&) override {}
    void visit(const ORX::PZX_Engine::PZX_Connector&) override {}
    void visit(const ORX::PZX_Engine::PZX_Picture&) override {}
    void visit(const ORX::PZX_Engine::PZX_GraphicalObjectFrame& f) override
    {
        for (unsigned i = 0; i < f.graphicData.objects.GetCount(); ++i)
            f.graphicData.objects.Get(i).accept(static_cast<ORX::PZX_Engine::PZX_GraphicObjectConstVisitor&>(*this));
    }
    void visit(const ORX::PZX_Engine::PZX_Table& table) override
    {
        ORX::PZX_Filter::PptxTableModelLines(table, "");
        const ORX::PZX_Engine::PZX_TableCellPropsRetriever retriever(formats, fonts, table);
        unsigned cells = 0;
        for (unsigned r = 0; r < table.tr.GetCount(); ++r)
            for (unsigned c = 0; c < table.gridCol.GetCount() && cells < 4096; ++c, ++cells)
            {
                ORX::PZX_Engine::PZX_TableCellPropsRetriever::CellProp cell;
                retriever.GetCellProps(r, c, cell);
            }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    try
    {
        ORX::PZX_Engine::PZX_Presentation presentation;
        std::vector<std::string> warnings;
        ORX::PZX_Filter::PptxPackageParts parts;
        ORX::PZX_Filter::ReadPptxPackage(f, presentation, warnings, &parts);
        if (presentation.slideMasters.GetCount() > 0)
        {
            ORX::PZX_Filter::PptxTableFlags flags;
            flags.firstRow = flags.lastRow = flags.firstCol = flags.lastCol = flags.bandRow = flags.bandCol = true;
            for (const auto& style : parts.tableStyleRegistry->Styles())
                ORX::PZX_Filter::PptxTableStyleResolution(presentation, *parts.tableStyleRegistry, style.first, 3, 3,
                                                          flags, 0);
            static const ORX::PZX_Engine::PZX_FormatScheme kNoFormats;
            static const ORX::PZX_Engine::PZX_FontScheme kNoFonts;
            const ORX::PZX_Engine::PZX_Theme* theme = presentation.slideMasters.Get(0).theme.get();
            Tables tables(theme && theme->fmtScheme ? *theme->fmtScheme : kNoFormats,
                          theme && theme->fontScheme ? *theme->fontScheme : kNoFonts);
            for (unsigned s = 0; s < presentation.slides.GetCount(); ++s)
                if (presentation.slides.Get(s).spTree)
                    presentation.slides.Get(s).spTree->accept(tables);
        }
    }
    catch (const CsException&)
    {
    }
    std::fclose(f);
    return 0;
}
