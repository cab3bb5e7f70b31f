// The workbook writer's sheets: settings, protection, columns, the used
// range, views, merged cells and the sheet features, each table turned into
// its records in its state.
#include "formats/excel/XlBinaryWriter.h"

#include "formats/excel/XlAutoFilterTable.h"
#include "formats/excel/XlCalculationProperties.h"
#include "formats/excel/XlColumnTable.h"
#include "formats/excel/XlConditionalFormatTable.h"
#include "formats/excel/XlCustomViewTable.h"
#include "formats/excel/XlDataConsolidationInfo.h"
#include "formats/excel/XlDataValidityTable.h"
#include "formats/excel/XlDocumentProperties.h"
#include "formats/excel/XlDrawingRecords.h"
#include "formats/excel/XlHyperlinkTable.h"
#include "formats/excel/XlMergeTable.h"
#include "formats/excel/XlObjectRecords.h"
#include "formats/excel/XlPivotTable.h"
#include "formats/excel/XlPageProperties.h"
#include "formats/excel/XlProtection.h"
#include "formats/excel/XlRecordWriting.h"
#include "formats/excel/XlRow.h"
#include "formats/excel/XlRubi.h"
#include "formats/excel/XlScenarioTable.h"
#include "formats/excel/XlSheetPresentation.h"
#include "formats/excel/XlSortInfo.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlWorkbookRecords.h"
#include "formats/excel/XlWorksheetProperties.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/storage/OcText.h"
#include "foundation/base/CsException.h"

#include <algorithm>

namespace {

// A page-break record borrowing the breaks of a list.
template <class Record>
void writeBreaks(const ChVector<XlBrk*>& breaks, XlWriterVisitor& visitor)
{
    // An empty list yields no record at all, so a sheet without breaks carries neither page-break
    // record.
    if (breaks.m_count == 0)
        return;
    // The break pointers are shared, not copied: with ownsBreaks cleared, the local record marks
    // them as belonging to the sheet's list, which still needs them after this record goes out of
    // scope.
    Record record;
    record.ownsBreaks = 0;
    for (uint32_t i = 0; i < breaks.m_count; ++i)
    {
        if (breaks[i])
            record.breaks.push_back(breaks[i]);
    }
    // The length depends on how many breaks were added, so it is taken after the loop and before
    // accept hands the record to the visitor.
    record.getHeader()->length = static_cast<uint32_t>(record.getPersistLength());
    record.accept(visitor);
}

// Missing and empty text both give null, so callers need only one test. Otherwise the result is a
// newly allocated string that passes to the caller, here always straight into a record.
XlString* stringOf(const OcText* text)
{
    return text && text->m_length > 0 ? new XlString(*text) : nullptr;
}

} // namespace

void XlBinaryWriter::write(XlCalculationProperties& calculation)
{
    // The order check comes before the sheet type test, so it also runs for sheets that then write
    // none of these records.
    ensureSemanticObjectOrderMaintained(kCalculation);
    const uint32_t type = currentSheetType();
    if (type != 0 && type != 1)
        return;
    XlWriterVisitor& v = *m_visitor;
    // Each setting becomes a short-lived record of its own, filled with one value and visited at
    // once. The order of these blocks is therefore the order of the records in the output.
    XlCalcMode mode;
    mode.value = calculation.calculationMode;
    mode.accept(v);
    XlCalcCount count;
    count.value = calculation.iterationCount;
    count.accept(v);
    XlRefMode reference;
    reference.value = calculation.referenceMode;
    reference.accept(v);
    XlIteration iteration;
    iteration.flag = calculation.iterate;
    iteration.accept(v);
    XlDelta delta;
    delta.value = calculation.iterationDelta;
    delta.accept(v);
    XlSaveRecalc save;
    save.flag = calculation.recalculateBeforeSave;
    save.accept(v);
}

// Only the code name applies to every sheet type; the print, gutter, row height, break, column
// width and tab records are limited to types 0 and 1. As with the calculation settings, the
// statement order is the record order.
void XlBinaryWriter::write(XlWorksheetProperties& properties)
{
    ensureSemanticObjectOrderMaintained(kSheetProperties);
    XlWriterVisitor& v = *m_visitor;
    const uint32_t type = currentSheetType();
    if (type == 0 || type == 1)
    {
        XlPrintHeaders headers;
        headers.flag = properties.printHeadings;
        headers.accept(v);
        XlPrintGridlines gridlines;
        gridlines.flag = properties.printGridlines;
        gridlines.accept(v);
        XlGridSet gridSet;
        gridSet.flag = properties.gridSet;
        gridSet.accept(v);
        XlGuts guts;
        guts.rowGutter = properties.rowGutter;
        guts.columnGutter = properties.columnGutter;
        guts.rowLevels = properties.rowLevels;
        guts.columnLevels = properties.columnLevels;
        guts.accept(v);
        XlDefaultRowHeight height(9);
        height.customHeight = properties.defaultRowCustomHeight;
        height.zeroHeight = properties.defaultRowZeroHeight;
        height.thickTop = properties.defaultRowThickTop;
        height.thickBottom = properties.defaultRowThickBottom;
        height.height = properties.defaultRowHeight;
        height.accept(v);
        XlWsBool options;
        // The sheet options travel as a single word that the properties object packs itself, so a
        // new option has to be added in getWsBoolWord and not here.
        options.setWord(properties.getWsBoolWord());
        options.accept(v);
        writeBreaks<XlHorizPageBreaks>(properties.horizontalBreaks, v);
        writeBreaks<XlVerticalPageBreaks>(properties.verticalBreaks, v);
        XlDefColWidth width(9);
        width.width = static_cast<uint16_t>(properties.defaultColumnWidth);
        width.accept(v);
        // Zero means that no standard width was set, and the record is then left out instead of
        // being written with a zero.
        if (properties.standardWidth > 0)
        {
            XlStandardWidth standard;
            standard.width = static_cast<uint16_t>(properties.standardWidth);
            standard.accept(v);
        }
        // A negative tab colour stands for none. Zero is a real value and still produces the
        // record.
        if (properties.tabColour >= 0)
        {
            XlSheetTab tab;
            tab.tabColour = properties.tabColour;
            // The longer layout is chosen only when the extended colour form exists: size, flags
            // and colour are set together. Without it the record keeps the size it was constructed
            // with and only tabColour is filled.
            if (properties.hasTabColourForm)
            {
                tab.size = 40;
                tab.longFlags = properties.tabFlags;
                tab.colour = properties.tabColourForm;
            }
            tab.accept(v);
        }
    }
    // This stands outside the type test above, so any sheet with a non-empty code name gets the
    // record. The length is computed after setUserName because it depends on the string.
    if (properties.codeName.m_length > 0)
    {
        XlCodeName codeName;
        codeName.setUserName(new XlString(properties.codeName));
        codeName.getHeader()->length = codeName.getPersistLength();
        codeName.accept(v);
    }
}

// No sheet type test is made here. Header, footer, the two centring flags and the setup record are
// written on each call, while the margins and the print size depend on their values.
void XlBinaryWriter::write(XlPageProperties& page)
{
    ensureSemanticObjectOrderMaintained(kPageSetup);
    XlWriterVisitor& v = *m_visitor;
    XlHdr header;
    // A sheet without header text still gets its header record, with a null string in it. The
    // footer below works the same way, and both lengths are computed only once the text is in
    // place.
    header.setText(stringOf(page.headerText));
    header.getHeader()->length = header.getPersistLength();
    header.accept(v);
    XlFooter footer;
    footer.setText(stringOf(page.footerText));
    footer.getHeader()->length = footer.getPersistLength();
    footer.accept(v);
    XlHCenter horizontal;
    horizontal.flag = page.centreHorizontally;
    horizontal.accept(v);
    XlVCenter vertical;
    vertical.flag = page.centreVertically;
    vertical.accept(v);
    // Margins at their defaults are not written.
    if (page.bottomMargin != 1.0)
    {
        XlBottomMargin margin;
        margin.value = page.bottomMargin;
        margin.accept(v);
    }
    if (page.topMargin != 1.0)
    {
        XlTopMargin margin;
        margin.value = page.topMargin;
        margin.accept(v);
    }
    // The left and right defaults differ from the top and bottom ones: a left margin of 1.0 is
    // written, whereas a top margin of 1.0 is skipped. The comparison is exact, so 0.7501 is
    // written too.
    if (page.leftMargin != 0.75)
    {
        XlLeftMargin margin;
        margin.value = page.leftMargin;
        margin.accept(v);
    }
    if (page.rightMargin != 0.75)
    {
        XlRightMargin margin;
        margin.value = page.rightMargin;
        margin.accept(v);
    }
    XlSetup setup;
    setup.fields = page.setup;
    setup.accept(v);
    // The print size record is optional; a value of 0 leaves it out.
    if (page.printSize > 0)
    {
        XlPrintSize size;
        size.value = page.printSize;
        size.accept(v);
    }
}

void XlBinaryWriter::write(XlWorksheetProtection& protection)
{
    ensureSemanticObjectOrderMaintained(kSheetProtection);
    // Protection is all or nothing: default settings write no record, but one differing setting
    // brings out all five, including those whose flag is clear.
    if (protection.isDefault())
        return;
    XlWriterVisitor& v = *m_visitor;
    XlProtect sheet;
    sheet.flag = protection.sheetLocked;
    sheet.accept(v);
    XlObjProtect objects;
    objects.flag = protection.objectsLocked;
    objects.accept(v);
    XlScenProtect scenarios;
    scenarios.flag = protection.scenariosLocked;
    scenarios.accept(v);
    XlPassword password;
    password.value = protection.passwordVerifier;
    password.accept(v);
    XlSheetProtection allowed;
    allowed.actions = protection.actions;
    allowed.accept(v);
}

void XlBinaryWriter::write(XlRangeProtectionTable& ranges)
{
    ensureSemanticObjectOrderMaintained(kRangeProtection);
    // The table's records go out through writeAll with no header adjusted here, unlike the columns
    // and notes, which loop themselves so that they can set lengths first.
    writeAll(ranges, *m_visitor);
}

void XlBinaryWriter::write(XlColumnTable& columns)
{
    ensureSemanticObjectOrderMaintained(kColumns);
    for (uint32_t i = 0; i < columns.records.count(); ++i)
    {
        XlRecord* r = columns.records.at(i);
        // Column records get a fixed body length of 12, whatever their header held before. Other
        // record kinds in the table keep their own length.
        if (dynamic_cast<XlColInfo*>(r))
            r->getHeader()->length = 12;
        r->accept(*m_visitor);
    }
}

void XlBinaryWriter::write(XlSortInfo& sort)
{
    ensureSemanticObjectOrderMaintained(kSort);
    if (sort.isDefault())
        return;
    XlSort record;
    record.byColumns = sort.byColumns;
    record.key1Descending = sort.key1Descending;
    record.key2Descending = sort.key2Descending;
    record.key3Descending = sort.key3Descending;
    record.caseSensitive = sort.caseSensitive;
    record.customOrder = sort.customOrder;
    record.alternateMethod = sort.alternateMethod;
    // Keys and lengths are filled in parallel. Key texts of 5, 0 and 0 characters give one string
    // and two nulls, with lengths 5, 0 and 0, so a null key never carries a length.
    const OcText* keys[3] = {&sort.key1, &sort.key2, &sort.key3};
    for (int i = 0; i < 3; ++i)
    {
        record.keys[i] = stringOf(keys[i]);
        record.keyLength[i] = static_cast<uint8_t>(record.keys[i] ? keys[i]->m_length : 0);
    }
    record.accept(*m_visitor);
}

void XlBinaryWriter::write(XlScenarioTable& scenarios)
{
    ensureSemanticObjectOrderMaintained(kScenarios);
    writeAll(scenarios, *m_visitor);
}

void XlBinaryWriter::write(XlCellTableInfo& usedRange)
{
    ensureSemanticObjectOrderMaintained(kDimensions);
    const uint32_t type = currentSheetType();
    // Type 2 is accepted here as well, unlike the calculation and worksheet settings, which stop
    // at types 0 and 1.
    if (type != 0 && type != 1 && type != 2)
        return;
    XlDimensions dimensions;
    dimensions.firstRow = static_cast<int32_t>(usedRange.firstRow);
    dimensions.rowLimit = static_cast<int32_t>(usedRange.rowLimit);
    dimensions.firstColumn = static_cast<uint16_t>(usedRange.firstColumn);
    dimensions.columnLimit = static_cast<uint16_t>(usedRange.columnLimit);
    dimensions.accept(*m_visitor);
}

void XlBinaryWriter::write(XlNoteTable& notes)
{
    ensureSemanticObjectOrderMaintained(kNotes);
    for (uint32_t i = 0; i < notes.records.count(); ++i)
    {
        XlRecord* r = notes.records.at(i);
        // A note's length is recomputed from its present content just before writing, since the
        // stored header may not match it. Other records in the table go out with the length they
        // have.
        if (XlNote* note = dynamic_cast<XlNote*>(r))
            note->getHeader()->length = note->getPersistLength();
        r->accept(*m_visitor);
    }
}

void XlBinaryWriter::write(XlPivotTable& pivot)
{
    ensureSemanticObjectOrderMaintained(kPivotTables);
    writeAll(pivot, *m_visitor);
}

void XlBinaryWriter::write(XlDataConsolidationInfo& consolidation)
{
    ensureSemanticObjectOrderMaintained(kConsolidation);
    writeAll(consolidation, *m_visitor);
}

void XlBinaryWriter::write(XlSheetPresentationTable& views)
{
    ensureSemanticObjectOrderMaintained(kViews);
    XlWriterVisitor& v = *m_visitor;
    const uint32_t type = currentSheetType();
    // The drawing selection belongs to the table, not to a view, so it is written once, ahead of
    // the first view and for any sheet type.
    if (views.drawingSelection)
        views.drawingSelection->accept(v);
    for (uint32_t i = 0; i < views.presentations.m_count; ++i)
    {
        XlSheetPresentation* view = views.presentations[i];
        if (!view)
            continue;
        // Each view starts with a window record. When none is stored, a default-constructed one
        // takes its place, so the layout, zoom and pane records that follow always have a window
        // before them.
        if (view->window)
        {
            view->window->getHeader()->length = 18;
            view->window->accept(v);
        }
        else
        {
            XlWindow2 window;
            window.accept(v);
        }
        if (view->layoutView)
            view->layoutView->accept(v);
        if (view->zoom)
            view->zoom->accept(v);
        // For other sheet types the view ends after its zoom record; the loop moves on to the next
        // view without panes or selections.
        if (type != 0 && type != 1)
            continue;
        if (view->pane)
            view->pane->accept(v);
        // The list fixes the order of the selection records, left panes before right ones and
        // upper before lower. Panes without a selection are passed over.
        for (XlSplitPaneEnum pane : {kXlPaneUpperLeft, kXlPaneLowerLeft, kXlPaneUpperRight, kXlPaneLowerRight})
        {
            if (XlSelection* selection = view->selections[pane])
                selection->accept(v);
        }
    }
}

void XlBinaryWriter::write(XlCustomViewTable& views)
{
    ensureSemanticObjectOrderMaintained(kCustomViews);
    for (uint32_t i = 0; i < views.views.m_count; ++i)
    {
        if (XlCustomView* view = views.views[i])
            writeAll(*view, *m_visitor);
    }
}

void XlBinaryWriter::write(XlMergeTable& merged)
{
    ensureSemanticObjectOrderMaintained(kMergedCells);
    // This index runs through the source list and is shared by both loops, so each record resumes
    // where the previous one stopped. With kMaxRegions + 1 regions, the first record is full and
    // the second holds a single region.
    uint32_t done = 0;
    while (done < merged.regions.m_count)
    {
        XlMerge record;
        record.ownsRegions = 0;
        // The limit is tested against the regions collected, not the entries visited, so null
        // entries take up no room in a record.
        for (; done < merged.regions.m_count && record.regions.m_count < XlMerge::kMaxRegions; ++done)
        {
            if (merged.regions[done])
                record.regions.push_back(merged.regions[done]);
        }
        // This happens when the remaining entries were all null. The inner loop has then reached
        // the end of the list, and stopping here avoids writing a record without regions.
        if (record.regions.m_count == 0)
            break;
        record.getHeader()->length = static_cast<uint32_t>(record.getPersistLength());
        record.accept(*m_visitor);
    }
}

void XlBinaryWriter::write(XlPhoneticTable& phonetic)
{
    ensureSemanticObjectOrderMaintained(kPhonetic);
    XlRubi record;
    record.font = phonetic.font;
    record.type = phonetic.type;
    record.alignment = phonetic.alignment;
    record.bit4 = phonetic.bit4;
    record.bit5 = phonetic.bit5;
    record.bit6 = phonetic.bit6;
    // The areas stay the property of the phonetic table; the record only borrows them while it is
    // written. The record goes out even when there are no areas, because it also carries the font,
    // type and alignment.
    record.ownsAreas = 0;
    for (uint32_t i = 0; i < phonetic.areas.m_count; ++i)
    {
        if (phonetic.areas[i])
            record.areas.push_back(phonetic.areas[i]);
    }
    record.accept(*m_visitor);
}

void XlBinaryWriter::write(XlConditionalFormatTable& formats)
{
    ensureSemanticObjectOrderMaintained(kConditionalFormats);
    for (uint32_t i = 0; i < formats.groups.m_count; ++i)
    {
        // The order check was made once for the whole table, so the overload called here makes
        // none of its own and can run once per group.
        if (XlConditionalFormat* format = formats.groups[i])
            write(*format);
    }
}

void XlBinaryWriter::write(XlConditionalFormat& format)
{
    // The range record introduces the rules, so a format without one writes nothing, not even the
    // rules it holds.
    if (!format.rangeInfo)
        return;
    // The rule count states the CF records that follow.
    format.rangeInfo->ruleCount = static_cast<int16_t>(format.records.count());
    // The count was stored in the caller's own range record, replacing what was there, and must be
    // set before this call. A format holding 3 records announces 3 and is followed by those 3.
    format.rangeInfo->accept(*m_visitor);
    writeAll(format, *m_visitor);
}

void XlBinaryWriter::write(XlHyperlinkTable& links)
{
    ensureSemanticObjectOrderMaintained(kHyperlinks);
    writeAll(links, *m_visitor);
}

void XlBinaryWriter::write(XlDataValidityTable& validation)
{
    ensureSemanticObjectOrderMaintained(kDataValidation);
    // Without the list record the validation records are not written either, since nothing would
    // announce them.
    if (!validation.list)
        return;
    // The DV count states the DV records that follow.
    validation.list->ruleCount = validation.records.count();
    validation.list->accept(*m_visitor);
    writeAll(validation, *m_visitor);
}

void XlBinaryWriter::write(XlAutoFilterTable& filters)
{
    // This overload makes no order check, so it tests for the visitor itself before using it and
    // throws 3002 when there is none.
    if (!m_visitor)
        throw CsException(3002);
    XlWriterVisitor& v = *m_visitor;
    // Filter mode is recorded only together with drop-downs: a set flag with a count of 0 writes
    // nothing, and a count of 2 without the flag writes just the info record below.
    if (filters.filterMode && filters.dropDownCount > 0)
    {
        XlFilterMode mode;
        mode.accept(v);
    }
    if (filters.dropDownCount > 0)
    {
        XlAutoFilterInfo info;
        info.dropDownCount = filters.dropDownCount;
        info.accept(v);
    }
    for (uint32_t i = 0; i < filters.filters.m_count; ++i)
    {
        XlAutoFilter* filter = filters.filters[i];
        if (!filter)
            continue;
        // The length is refreshed in the filter's own header immediately before writing. This loop
        // does not depend on dropDownCount, so stored filters are written even when that count is
        // 0.
        filter->getHeader()->length = filter->getPersistLength();
        filter->accept(v);
    }
}
