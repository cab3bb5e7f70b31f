// Converted tables written as engine objects and completed after loading:
// the table's group shape first, the shapes waiting in the post-
// construction data; rows growing to their cells' measured text, cells and
// lines moving with them, equal neighbouring segments joined into lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/model/Postconstructable.h"
#include "engines/presentation/objects/Cell.h"
#include "engines/presentation/objects/ContainingObject.h"
#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/ppt/PptFilter.h"
#include "engines/presentation/ppt/PptNoProgress.h"
#include "engines/presentation/ppt/PptOpen.h"
#include "foundation/engine/ProgressDivisor.h"
#include "formats/officeart/EshContentData.h"
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshStroke.h"
#include "formats/powerpoint/PptEshShape.h"
#include "openxml/pptx/convert/PZX_EngineConverter.h"
#include "openxml/pptx/convert/PostconstructableTable.h"
#include "openxml/pptx/convert/TableConverter.h"
#include "openxml/pptx/convert/TableInitializer.h"
#include "openxml/pptx/model/PZX_Presentation.h"
#include "openxml/pptx/model/PZX_Shape.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZX_Table.h"

namespace table_postconstruction_test {

using namespace ORX;
using namespace ORX::PZEngine;
using namespace ORX::PZX_Engine;
using namespace ORX::PZX_Engine_Conv;

// 200 master units.
const int64_t Row = 317500;

PZX_Table MakeTable(unsigned rows, unsigned columns)
{
    PZX_Table table;
    for (unsigned c = 0; c < columns; ++c)
    {
        boost::shared_ptr<PZX_TableCol> col(new PZX_TableCol);
        col->w = 914400;
        table.gridCol.Append(col);
    }
    for (unsigned r = 0; r < rows; ++r)
    {
        boost::shared_ptr<PZX_TableRow> row(new PZX_TableRow);
        row->h = Row;
        for (unsigned c = 0; c < columns; ++c)
            row->tc.Append(boost::shared_ptr<PZX_TableCell>(new PZX_TableCell));
        table.tr.Append(row);
    }
    return table;
}

std::unique_ptr<PZ_PostconstructableTable> Write(const PZX_Table& table)
{
    const uint32_t rows = table.tr.GetCount(), columns = table.gridCol.GetCount();
    boost::shared_ptr<PptTableInfoProviderImpl> provider =
        PptTableConverter::Convert(table, CsRect<int32_t>(0, 0, int32_t(576 * columns), int32_t(200 * rows)), nullptr);
    return PptTableInitializer::Initialize(*provider);
}

std::string Anchor(PZ_Object& object)
{
    EshRectAtom* anchor = PZ_PostconstructableTable::GetClientAnchor(object);
    if (!anchor)
        return "none";
    const CsRect<int32_t>& r = anchor->getBounds();
    return std::to_string(r[0]) + " " + std::to_string(r[1]) + " " + std::to_string(r[2]) + " " +
           std::to_string(r[3]);
}

// The anchors of the table's children after the group shape.
std::string Children(PZ_PostconstructableTable& table)
{
    std::string out;
    for (uint32_t i = 1; i < table.NumChildren(); ++i)
        out += (i > 1 ? ", " : "") + Anchor(*table.GetChild(i));
    return out;
}

// Measures by the cell's place in the data: the need given, else 0.
PZ_PostconstructableTable::Measure Needs(const PZ_PostconstructableTable& table, std::map<size_t, int32_t> needs)
{
    std::map<const PZ_Object*, int32_t> byObject;
    for (const auto& need : needs)
        byObject[table.Data().cells[need.first].object.get()] = need.second;
    return [byObject](PZ_Object& object) {
        auto found = byObject.find(&object);
        return found == byObject.end() ? 0 : found->second;
    };
}

TEST(PptTableInitializer, GroupShapeFirstAndShapesWaiting)
{
    PZX_Table model = MakeTable(2, 2);
    model.tr.Get(1).tc.Get(1).vMerge = 2;
    model.tr.Get(0).tc.Get(1).rowSpan.Set(2);
    std::unique_ptr<PZ_PostconstructableTable> table = Write(model);
    ASSERT_EQ(1u, table->NumChildren());
    const PptEshGroup* group = dynamic_cast<const PptEshGroup*>(table->GetChild(0)->getEshObject());
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->getGroupProperties().isTablePropertiesSet());
    EXPECT_TRUE(group->getGroupProperties().getTableProperties().m_flag0);
    EXPECT_EQ("0 0 1152 400", Anchor(*table->GetChild(0)));
    const PZ_PostconstructionTableData& data = table->Data();
    ASSERT_EQ(4u, data.cells.size());
    EXPECT_EQ(6u, data.rowLines.size());
    EXPECT_EQ(6u, data.colLines.size());
    // The covered position: no object, row span 1, its continuation mark.
    EXPECT_FALSE(data.cells[3].object);
    EXPECT_EQ(1, data.cells[3].rowSpan);
    EXPECT_TRUE(data.cells[3].vMerge);
    EXPECT_EQ(2, data.cells[1].rowSpan);
    // Row line 1 in column 1 lies inside the merged cell.
    EXPECT_FALSE(data.rowLines[3]);
    EXPECT_EQ((std::vector<int32_t>{200, 200}), table->RowHeights());

    // At the file's heights: 3 cells, row lines 0 and 2 joined, row line 1
    // in column 0 alone, every column line joined over both rows.
    table->CompleteAtFileHeights();
    EXPECT_EQ("0 0 576 200, 576 0 1152 400, 0 200 576 400, "
              "0 0 1152 0, 0 200 576 200, 0 400 1152 400, "
              "0 0 0 400, 576 0 576 400, 1152 0 1152 400",
              Children(*table));
    // Everything taken out of the data; a second completion does nothing.
    for (const auto& line : table->Data().rowLines)
        EXPECT_FALSE(line);
    const uint32_t children = table->NumChildren();
    table->CompleteAtFileHeights();
    EXPECT_EQ(children, table->NumChildren());
}

TEST(PptTablePostconstruction, RowsGrowAndEverythingBelowMoves)
{
    const struct
    {
        const char* name;
        unsigned rows, columns;
        std::map<size_t, int32_t> needs;
        std::vector<int32_t> heights;
        const char* children;
    } cases[] = {
        // Less than the row's height: the row stays.
        {"short text", 2, 1, {{0, 150}}, {200, 200}, "0 0 576 200, 0 200 576 400, 0 0 576 0, 0 200 576 200, "
                                                     "0 400 576 400, 0 0 0 400, 576 0 576 400"},
        // Row 1 of three grows by 100: row 2's cell and row lines 2 and 3
        // move down by 100; the column lines, joined, are 700 long.
        {"middle row", 3, 1, {{1, 300}}, {200, 300, 200},
         "0 0 576 200, 0 200 576 500, 0 500 576 700, 0 0 576 0, 0 200 576 200, 0 500 576 500, 0 700 576 700, "
         "0 0 0 700, 576 0 576 700"},
        // Two rows growing: the lower cell moves by both.
        {"two rows", 3, 1, {{0, 250}, {2, 260}}, {250, 200, 260},
         "0 0 576 250, 0 250 576 450, 0 450 576 710, 0 0 576 0, 0 250 576 250, 0 450 576 450, 0 710 576 710, "
         "0 0 0 710, 576 0 576 710"},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<PZ_PostconstructableTable> table = Write(MakeTable(c.rows, c.columns));
        table->Complete(Needs(*table, c.needs));
        EXPECT_EQ(c.heights, table->RowHeights()) << c.name;
        EXPECT_EQ(c.children, Children(*table)) << c.name;
        // The group's properties hold the rows' heights, as a .ppt table's
        // do (LibreOffice read a group without them as shapes).
        const EshOpt::Value* held = table->getContentPropertiesPrv().getOwner()->getTertiary().getProperty(
            0x03A0, EshOpt::Complex);
        const auto* heights = held ? dynamic_cast<const EshTablePropVal<int32_t>*>(held->getComplex()) : nullptr;
        ASSERT_NE(nullptr, heights) << c.name;
        std::vector<int32_t> written;
        for (uint32_t i = 0; i < heights->size(); ++i)
            written.push_back((*heights)[i]);
        EXPECT_EQ(c.heights, written) << c.name;
    }
}

TEST(PptTablePostconstruction, MergedCellMeasuredInItsLastRow)
{
    // A cell over rows 0 and 1 needing 500, rows 200 high: row 0 stays,
    // row 1 becomes 300, the merged cell 500 high.
    PZX_Table model = MakeTable(2, 1);
    model.tr.Get(0).tc.Get(0).rowSpan.Set(2);
    model.tr.Get(1).tc.Get(0).vMerge = 2;
    std::unique_ptr<PZ_PostconstructableTable> table = Write(model);
    table->Complete(Needs(*table, {{0, 500}}));
    EXPECT_EQ((std::vector<int32_t>{200, 300}), table->RowHeights());
    EXPECT_EQ("0 0 576 500, 0 0 576 0, 0 500 576 500, 0 0 0 500, 576 0 576 500", Children(*table));

    // A continuation mark in the first row reads as an ordinary cell,
    // measured in its row; the row below continuing it needs no more.
    PZX_Table odd = MakeTable(2, 1);
    odd.tr.Get(0).tc.Get(0).vMerge = 2;
    odd.tr.Get(1).tc.Get(0).vMerge = 2;
    table = Write(odd);
    table->Complete(Needs(*table, {{0, 350}}));
    EXPECT_EQ((std::vector<int32_t>{350, 200}), table->RowHeights());
}

TEST(PptTablePostconstruction, JoiningStopsAtNilAndDifferentSegments)
{
    // Three rows, the middle one a single cell over both columns: column
    // line 1 has a nil segment in row 1 and gives two lines.
    PZX_Table model = MakeTable(3, 2);
    model.tr.Get(1).tc.Get(0).gridSpan.Set(2);
    model.tr.Get(1).tc.Get(1).hMerge = 2;
    std::unique_ptr<PZ_PostconstructableTable> table = Write(model);
    table->CompleteAtFileHeights();
    const std::string children = Children(*table);
    EXPECT_NE(std::string::npos, children.find("576 0 576 200, 576 400 576 600")) << children;
    EXPECT_NE(std::string::npos, children.find("0 0 0 600")) << children;

    // Strokes: absent equals absent; a difference in any one property,
    // or a property set on one side only, is not equal.
    PptEshShape a, b;
    EXPECT_TRUE(PZ_PostconstructableTable::IsEqual(a.getStroke(), b.getStroke()));
    a.getStroke().setWeight(12700);
    EXPECT_FALSE(PZ_PostconstructableTable::IsEqual(a.getStroke(), b.getStroke()));
    b.getStroke().setWeight(12700);
    EXPECT_TRUE(PZ_PostconstructableTable::IsEqual(a.getStroke(), b.getStroke()));
    b.getStroke().setWeight(25400);
    EXPECT_FALSE(PZ_PostconstructableTable::IsEqual(a.getStroke(), b.getStroke()));
    b.getStroke().setWeight(12700);
    a.getStroke().setEndArrow(1);
    EXPECT_FALSE(PZ_PostconstructableTable::IsEqual(a.getStroke(), b.getStroke()));
}

std::unique_ptr<PZ_Presentation> Blank()
{
    std::unique_ptr<PZ_Presentation> presentation(new PZ_Presentation);
    const std::string path = std::string(ZV_SOURCE_DIR) + "/openxml/pptx/filter/data/blank.ppt";
    FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(nullptr, file);
    if (!file)
        return presentation;
    std::unique_ptr<PptFilter::PptFilter> filter(PptFilter::PptFilter::NewPptL());
    std::vector<std::string> warnings;
    PptFilter::WarningList progress(warnings);
    bool password = false;
    filter->LoadFile(file, *presentation, progress, password);
    std::fclose(file);
    return presentation;
}

boost::shared_ptr<PZX_GraphicalObjectFrame> Frame(const PZX_Table& table)
{
    boost::shared_ptr<PZX_GraphicalObjectFrame> frame(new PZX_GraphicalObjectFrame);
    frame->xfrm.reset(new PZX_Transform2D);
    frame->xfrm->off.x = 914400;
    frame->xfrm->off.y = 914400;
    frame->xfrm->ext.cx = 914400 * table.gridCol.GetCount();
    frame->xfrm->ext.cy = Row * table.tr.GetCount();
    frame->graphicData.objects.Append(boost::shared_ptr<PZX_Table>(new PZX_Table(table)));
    return frame;
}

// Runs what the slide queued for the pass after loading, each table
// completed at the file's heights; the number of tables.
uint32_t FinishQueued(PZEngine::PZ_Slide& slide)
{
    uint32_t tables = 0;
    while (PZEngine::Postconstructable* step = slide.PopFromPostconstructionQueue())
        if (PZ_PostconstructableTable* table = dynamic_cast<PZ_PostconstructableTable*>(step))
        {
            table->CompleteAtFileHeights();
            ++tables;
        }
    return tables;
}

void Add(PZX_CommonSlide& page, const boost::shared_ptr<PZX_ShapeBase>& shape)
{
    if (!page.spTree)
        page.spTree.reset(new PZX_ShapeTree);
    page.spTree->children.Append(shape);
}

TEST(PptTableConversion, ATableFrameOnASlideBecomesATable)
{
    // A 2 x 2 table on a slide and one on its layout: both written as
    // table objects; the layout's complete at the file's heights at once,
    // the slide's queued for the pass after loading, with only its group
    // shape until then; the ids of a slide's table run on after the
    // table's own.
    PZX_Presentation model;
    boost::shared_ptr<PZX_SlideMaster> master(new PZX_SlideMaster);
    boost::shared_ptr<PZX_SlideLayout> layout(new PZX_SlideLayout(master.get()));
    Add(*layout, Frame(MakeTable(1, 1)));
    master->layouts.push_back(layout);
    model.slideMasters.Append(master);
    model.notesMasters.Append(boost::shared_ptr<PZX_NotesMaster>(new PZX_NotesMaster));
    boost::shared_ptr<PZX_Slide> slide(new PZX_Slide(layout.get()));
    Add(*slide, Frame(MakeTable(2, 2)));
    model.slides.Append(slide);

    std::unique_ptr<PZ_Presentation> presentation = Blank();
    ProgressDivisor divisor = {nullptr, 1, 0, 1};
    PZX_Engine_Conv::PZX_EngineConverter::Create(model, *presentation, divisor)->Convert();
    ASSERT_EQ(1u, presentation->SlideCount());
    PZEngine::PZ_Slide& page = *presentation->Slide(0);
    ASSERT_EQ(1u, page.NumChildren());
    const PZEngine::Table* table = PZEngine::Table::queryForType(*page.GetChild(0));
    ASSERT_TRUE(table);
    EXPECT_EQ(1u, table->NumChildren());
    EXPECT_EQ(1u, FinishQueued(page));
    // The group shape, 4 cells, 3 joined row lines, 3 joined column lines.
    EXPECT_EQ(11u, table->NumChildren());
    for (uint32_t i = 1; i < 5; ++i)
        EXPECT_TRUE(dynamic_cast<const PZEngine::Cell*>(table->GetChild(i))) << i;

    PptFilter::PptOpenListing listing;
    PptFilter::PptListPresentation(*presentation, listing);
    const auto& objects = listing.pages[presentation->MasterSlideCount()].objects;
    ASSERT_FALSE(objects.empty());
    EXPECT_TRUE(objects[0].group);
    EXPECT_EQ(11u, objects.size());
    // The layout's table lies on the master made from it.
    bool masterTable = false;
    for (uint32_t i = 0; i < presentation->MasterSlideCount(); ++i)
    {
        const auto& page = *presentation->MasterSlide(i);
        for (uint32_t k = 0; k < page.NumChildren(); ++k)
            masterTable = masterTable || PZEngine::Table::queryForType(*page.GetChild(k));
    }
    EXPECT_TRUE(masterTable);
}

TEST(PptTableConversion, ALargeTableContinuesInAFreshIdBlock)
{
    // 20 x 20 takes 1 + 400 + 420 + 420 = 1,241 ids, more than a drawing's
    // block of 1,024: no id is given twice on the page.
    PZX_Presentation model;
    boost::shared_ptr<PZX_SlideMaster> master(new PZX_SlideMaster);
    boost::shared_ptr<PZX_SlideLayout> layout(new PZX_SlideLayout(master.get()));
    master->layouts.push_back(layout);
    model.slideMasters.Append(master);
    model.notesMasters.Append(boost::shared_ptr<PZX_NotesMaster>(new PZX_NotesMaster));
    boost::shared_ptr<PZX_Slide> slide(new PZX_Slide(layout.get()));
    Add(*slide, Frame(MakeTable(20, 20)));
    model.slides.Append(slide);
    std::unique_ptr<PZ_Presentation> presentation = Blank();
    ProgressDivisor divisor = {nullptr, 1, 0, 1};
    PZX_Engine_Conv::PZX_EngineConverter::Create(model, *presentation, divisor)->Convert();
    EXPECT_EQ(1u, FinishQueued(*presentation->Slide(0)));
    PptFilter::PptOpenListing listing;
    PptFilter::PptListPresentation(*presentation, listing);
    const auto& objects = listing.pages[presentation->MasterSlideCount()].objects;
    // The group shape, 400 cells, 21 joined row lines and 21 column lines.
    EXPECT_EQ(443u, objects.size());
    std::set<uint32_t> ids;
    for (const auto& o : objects)
        EXPECT_TRUE(ids.insert(o.id).second) << "id " << o.id << " twice";
}

} // namespace table_postconstruction_test
