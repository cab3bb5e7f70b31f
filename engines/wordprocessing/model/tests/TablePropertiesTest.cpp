/*
 * Checks the wrappers around Word table properties mostly by writing through a setter and then
 * reading both the getter and the underlying set returned by getVeltrixObject(), so a value lost
 * or altered on the way shows up. Row tests cover defaults, encodings, equality and copying, and
 * cell tests reach cells through descriptors handed out by a row. The last two tests check that a
 * row picks up values from its base style, and that picture properties own the key they are given.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engines/wordprocessing/model/PropertyTable.h"
#include "engines/wordprocessing/model/SC_PictureAccessorKey.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_StyleNames.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "engines/wordprocessing/model/SC_TableRowUpdateProps.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdStyle.h"
#include "formats/word/WrdStyleSheet.h"
#include "formats/word/WrdTableAutoformatLookSpecifier.h"
#include "formats/word/WrdTableCellDescriptor.h"
#include "formats/word/WrdTableProperties.h"
#include "foundation/xml/XmlNode.h"

namespace table_properties_test {

using namespace ORX::SCEngine;
using ORX::Smart_ptr;

TEST(SC_TableProperties, DefaultsRowHeightUnitsAndLook)
{
    SC_TableProperties row;
    for (const Smart_ptr<SC_Border>& b : {row.getBorder_Top(), row.getBorder_Left(), row.getBorder_Bottom(),
                                         row.getBorder_Right(), row.getBorder_InsideH(), row.getBorder_InsideV()})
    {
        // A default row already carries all six borders, each with style 1 and width 10, rather
        // than leaving them unset.
        EXPECT_EQ(1u, b->GetStyle());
        EXPECT_EQ(10u, b->GetWidth());
    }
    EXPECT_TRUE(row.isBorder_TopOverridden() && row.isBorder_InsideVOverridden());
    EXPECT_EQ(115, row.GetDefaultTableLeftCellPadding());
    EXPECT_EQ(115, row.GetDefaultTableRightCellPadding());
    EXPECT_EQ(2u, row.GetDefaultTableLeftCellPaddingUnit());
    EXPECT_EQ(115, row.getWidthIndent());
    EXPECT_EQ(2u, row.GetWidthIndentUnit());

    // The rule and the height share one signed number. Rule 0 stores the height negated (300
    // becomes -300), rule 2 stores it as it is, and rule 1 stores 0, so its height is lost and
    // reads back as 0. An unknown rule such as 7 is treated like rule 1.
    struct Height
    {
        RowHtDescEnum rule;
        uint32_t height;
        int32_t stored;
        RowHtDescEnum readRule;
        uint32_t readHeight;
    } heights[] = {{0, 300, -300, 0, 300}, {1, 300, 0, 1, 0}, {2, 280, 280, 2, 280}, {7, 5, 0, 1, 0}};
    for (const Height& h : heights)
    {
        row.setRowHeight(h.rule, h.height);
        EXPECT_EQ(h.stored, row.getVeltrixObject()->getRowHeight());
        // Starting from 99 shows that the getter writes the height in every case, including the 0
        // for rule 1.
        uint32_t height = 99;
        EXPECT_EQ(h.readRule, row.getRowHeight(height));
        EXPECT_EQ(h.readHeight, height);
    }

    // Unit 3 is the uneven case: the table keeps eUnitNone while a cell turns it into eUnitAuto,
    // and the table then reads back as 0, not 3. Units 0 to 2 survive the round trip.
    struct Unit
    {
        RowWidthUnitEnum unit;
        UnitEnums tableWord, cellWord;
        RowWidthUnitEnum reads;
    } units[] = {{0, eUnitAuto, eUnitAuto, 0}, {1, eUnitPercent, eUnitPercent, 1}, {2, eUnitTwips, eUnitTwips, 2},
                 {3, eUnitNone, eUnitAuto, 0}};
    for (const Unit& u : units)
    {
        row.SetWidthUnit(u.unit);
        EXPECT_EQ(u.tableWord, row.getVeltrixObject()->getPreferredTableWidthUnit()) << u.unit;
        EXPECT_EQ(u.reads, row.GetWidthUnit());
        Smart_ptr<SC_TableCellDescriptor> cell = row.getTableCellDescriptorPtr(0);
        cell->SetWidthUnit(u.unit);
        EXPECT_EQ(u.cellWord, cell->getVeltrixObject()->getWidthUnit()) << u.unit;
    }

    // The look: unchanged values leave the Word set alone; others keep the
    // specifier's other bits.
    SC_TableProperties plain;
    // A clone is needed for the comparison, because setTblLook works on the live set and a plain
    // pointer would compare the set with itself.
    std::unique_ptr<WrdTableProperties> before(plain.getVeltrixObject()->clone());
    plain.setTblLook(plain.getTblLook());
    EXPECT_TRUE(*before == *plain.getVeltrixObject());
    // The borders bit is not part of the look value, so it is set directly here to show that
    // setTblLook leaves it standing.
    plain.getVeltrixObject()->getTableAutoformatLookSpecifierReference().borders = 1;
    // 0x1A0 is 0x20 + 0x80 + 0x100: header row, header column and last column. The missing 0x40 is
    // the last row, which therefore reads 0.
    plain.setTblLook(0x1A0);
    // This refers to the specifier inside the set, so the checks after the later setTblLook calls
    // see the new bits without fetching it again.
    const WrdTableAutoformatLookSpecifier& look = plain.getVeltrixObject()->getTableAutoformatLookSpecifier();
    EXPECT_EQ(1, look.headerRows);
    EXPECT_EQ(0, look.lastRow);
    EXPECT_EQ(1, look.headerColumns);
    EXPECT_EQ(1, look.lastColumn);
    EXPECT_EQ(1, look.borders);
    EXPECT_EQ(0x1A0u, SC_TableProperties::getSchemaTableLook(*plain.getVeltrixObject()));
    Smart_ptr<SC_TableProperties> copy(plain.Clone());
    EXPECT_EQ(0x1A0u, copy->getTblLook());
    EXPECT_TRUE(*copy == plain);
    // The style's bands turned off reach the Word set too (a .doc keeps
    // them beside the other four).
    plain.setTblLook(0x6A0);
    EXPECT_EQ(1, look.noRowBands);
    EXPECT_EQ(1, look.noColumnBands);
    EXPECT_EQ(0x6A0u, SC_TableProperties::getSchemaTableLook(*plain.getVeltrixObject()));
    // 0x4A0 drops 0x200 from 0x6A0, which turns the row bands back on. 0x400 stays, so the column
    // bands remain off.
    plain.setTblLook(0x4A0);
    EXPECT_EQ(0, look.noRowBands);
    EXPECT_EQ(0x4A0u, SC_TableProperties::getSchemaTableLook(*plain.getVeltrixObject()));
}

TEST(SC_TableProperties, AttributesCellsGridAndEquality)
{
    SC_TableProperties row;
    row.setDefaultTableCellSpacing(20);
    EXPECT_TRUE(row.isDefaultTableCellSpacingOverridden());
    EXPECT_EQ(20, row.getDefaultTableCellSpacing());
    // Changing the top side alone to 30 leaves no single spacing for the cell sides, so the value
    // 20 set above no longer counts as an override.
    row.getVeltrixObject()->setDefaultTableTopCellSpacing(30);
    EXPECT_FALSE(row.isDefaultTableCellSpacingOverridden());
    row.setTableAlignment(1);
    EXPECT_EQ(1u, row.getTableAlignment());
    // An alignment outside the known values reads back as 0 instead of being kept or leaving the
    // earlier 1 in place.
    row.setTableAlignment(5);
    EXPECT_EQ(0u, row.getTableAlignment());
    row.setShadingColor(SC_Color(10, 20, 30, 255));
    EXPECT_EQ(SC_Color(10, 20, 30, 255), row.getShadingColor());
    EXPECT_TRUE(row.isShadingOverridden());
    WrdBorder thick;
    thick.borderType = 1;
    // The wrapper reports widths in another unit than the Word border: 12 * 20 / 8 = 30, the step
    // from eighths of a point to twips.
    thick.lineWidth = 12;
    row.setBorder_Left(Smart_ptr<SC_Border>(new SC_Border(thick)));
    EXPECT_EQ(30u, row.getBorder_Left()->GetWidth());
    row.SetBaseStyleIndex(11);
    EXPECT_TRUE(row.BaseStyleIndexOverridden());
    row.setTableHeader(true);
    EXPECT_TRUE(row.getTableHeader());

    // Asking a three-cell row for cell 5 makes it six cells long.
    row.getVeltrixObject()->setNumberOfCellsForRow(3);
    EXPECT_EQ(3, row.getNumCellsInRow());
    Smart_ptr<SC_TableCellDescriptor> cell = row.getTableCellDescriptorPtr(5);
    EXPECT_EQ(6, row.getNumCellsInRow());
    EXPECT_EQ(5, cell->GetCellIndexInRow());
    // The same address shows that the descriptor works on the row's own cell, so a change made
    // through it lands in the row.
    EXPECT_EQ(&row.getTableCellPropsReference(5), cell->getVeltrixObject());

    // Grids take part in equality.
    SC_TableProperties a, b;
    EXPECT_TRUE(a == b);
    Smart_ptr<SC_TableProperties::Grid> grid(new SC_TableProperties::Grid());
    grid->widths = {1000, 2000};
    a.setGrid(grid);
    EXPECT_FALSE(a == b);
    // A second Grid object with the same widths shows that equality compares the contents of
    // grids, not their pointers.
    Smart_ptr<SC_TableProperties::Grid> same(new SC_TableProperties::Grid());
    same->widths = {1000, 2000};
    b.setGrid(same);
    EXPECT_TRUE(a == b);
    b.setGridBefore(1);
    EXPECT_FALSE(a == b);
    // A copied row shares the grid object but gets a Word set of its own, so changing a grid in
    // place would show in both rows.
    SC_TableProperties copy(a);
    EXPECT_EQ(a.getGrid().get(), copy.getGrid().get());
    EXPECT_NE(a.getVeltrixObject(), copy.getVeltrixObject());

    // The table of rows interns a default row at entry 0.
    ORX::PropertyTable<SC_TableProperties> rows;
    EXPECT_EQ(0u, rows.Attach(SC_TableProperties()));
}

TEST(SC_TableCellDescriptor, AttributesAndTextFlow)
{
    SC_TableProperties row;
    Smart_ptr<SC_TableCellDescriptor> cell = row.getTableCellDescriptorPtr(0);
    // Zero comes last so that it has to overwrite the 1 before it, which a check on a fresh cell
    // would not prove.
    for (VerticalTextFlow flow : {2u, 1u, 0u})
    {
        cell->SetVerticalTextFlow(flow);
        EXPECT_EQ(flow, cell->GetVerticalTextFlow());
    }
    cell->SetVerticalAlignment(2);
    EXPECT_EQ(2u, cell->GetVerticalAlignment());
    EXPECT_TRUE(cell->isVerticalAlignmentOverridden());
    cell->SetPreferredCellWidth(1440);
    EXPECT_EQ(1440, cell->GetPreferredCellWidth());
    EXPECT_TRUE(cell->isPreferredCellWidthOverridden());
    cell->SetLeftPadding(50);
    cell->SetLeftPaddingUnit(2);
    EXPECT_EQ(50, cell->GetLeftPadding());
    EXPECT_EQ(2u, cell->GetLeftPaddingUnit());
    cell->SetNoWrap(true);
    cell->SetFitText(true);
    cell->SetFontRotated(true);
    EXPECT_TRUE(cell->GetNoWrap() && cell->GetFitText() && cell->IsFontRotated());
    cell->SetShadingBGColor(SC_Color(1, 2, 3, 255));
    EXPECT_EQ(SC_Color(1, 2, 3, 255), cell->GetShadingBGColor());
    EXPECT_TRUE(cell->IsShadingOverridden());
    Smart_ptr<SC_TableCellDescriptor> copy(cell->Clone());
    EXPECT_TRUE(*copy->getVeltrixObject() == *cell->getVeltrixObject());
    // Resetting the copy must leave the original alone; if the two shared one set they would still
    // be equal afterwards.
    copy->Reset();
    EXPECT_FALSE(*copy->getVeltrixObject() == *cell->getVeltrixObject());

    // A row change sets the merge flags of its cells on a clone.
    SC_TableCellUpdateProps merge;
    merge.SetIsFirstInSetOfVerticallyMergedCells(true);
    merge.SetIsVerticallyMergedCell(true);
    ChVector<SC_TableRowUpdateProps::CellChange> changes;
    changes.push_back(SC_TableRowUpdateProps::CellChange(1, merge));
    SC_TableRowUpdateProps update;
    update.SetCellProps(changes);
    EXPECT_EQ(1u, update.GetFlags());
    SC_TableRowUpdateProps copied(update);
    // The update is applied through its copy, so the copy constructor has to carry the cell
    // changes along. The source row is read again below to show that it stayed unmerged.
    Smart_ptr<SC_TableProperties> changed = copied.ApplyTo(row);
    EXPECT_TRUE(changed->getTableCellDescriptorPtr(1)->GetIsVerticallyMergedCell());
    EXPECT_TRUE(changed->getTableCellDescriptorPtr(1)->GetIsFirstInSetOfVerticallyMergedCells());
    EXPECT_FALSE(row.getTableCellDescriptorPtr(1)->GetIsVerticallyMergedCell());
}

TEST(SC_StyleTable, ResolvesTableRowsFromTheirStyle)
{
    // The style table is given the address of names, so names is declared first and is destroyed
    // last.
    SC_StyleNames names;
    SC_StyleTable styles(&names);
    // The row starts from a bare Word set because the default constructor would put 115 into the
    // right padding, leaving nothing for the style to supply.
    SC_TableProperties row(new WrdTableProperties(), true);
    row.SetBaseStyleIndex(11);
    row.SetDefaultTableLeftCellPadding(200);
    Smart_ptr<SC_TableProperties> resolved = styles.Resolve(row);
    EXPECT_EQ(200, resolved->GetDefaultTableLeftCellPadding()); // kept
    EXPECT_EQ(108, resolved->GetDefaultTableRightCellPadding()); // from Normal Table
}

TEST(SC_PictureProperties, OwnsItsKeyAndXmlAndIsNeverCopied)
{
    // Counts its living instances in an outside integer, which makes the moment of deletion
    // visible to the test.
    struct CountedKey : SC_PictureAccessorKey
    {
        explicit CountedKey(int& n) : alive(n) { ++alive; }
        ~CountedKey() override { --alive; }
        bool isValid() const override { return true; }
        bool visit(const SC_PictureAccessorKeyVisitor&) const override { return false; }
        int& alive;
    };
    // Declared outside the block because the keys hold a reference to it and still write to it
    // while the picture is being destroyed.
    int alive = 0;
    {
        SC_PictureProperties picture(3, 1, new CountedKey(alive));
        EXPECT_EQ(1, alive);
        picture.setKey(new CountedKey(alive)); // the first key goes
        EXPECT_EQ(1, alive);
        picture.setXmlNode(new ORX::OfficeOpenXML::XmlNode());
        picture.setXmlNode(new ORX::OfficeOpenXML::XmlNode());
        EXPECT_NE(nullptr, picture.getXmlNode());
        picture.setXmlId(7);
        EXPECT_EQ(7, picture.getXmlId());
        // Clone gives back null, so a caller has to be ready for getting no copy.
        EXPECT_EQ(nullptr, picture.Clone());
        EXPECT_FALSE(picture.IsExpandable());
    }
    // Leaving the block destroyed the picture and, with it, the second key.
    EXPECT_EQ(0, alive);
}

}  // namespace table_properties_test
