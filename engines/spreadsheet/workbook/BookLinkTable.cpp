/*
 * Formulas reach other sheets and books through an index into the entry list kept here; each entry
 * pairs a link with a first and a last sheet number. Queries go from entry to link, then to that
 * link's sheet names, extern names or cached cell records. The AddOrFind methods reuse a matching
 * entry or append a new one, so indexes handed out earlier stay good, and the Handle methods
 * rewrite sheet numbers in place as sheets change. The one table pointer is owned here, may be
 * null until a link or entry is added, and is replaced as a whole by Populate. Broken
 * preconditions are thrown as error 22541, while the lookups mostly answer with false, null, 0 or
 * -1.
 */
#include "engines/spreadsheet/workbook/BookLinkTable.h"

#include "engines/spreadsheet/formula/FormulaTokenizer.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/NameLinkTable.h"
#include "formats/excel/XlLinkTable.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecordFactory.h"
#include "formats/excel/XlString.h"
#include "formats/excel/XlSupBook.h"
#include "formats/excel/XlWriterVisitor.h"
#include "formats/storage/SsrwOOVectorStream.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

#include <algorithm>
#include <memory>
#include <string>

namespace ORX {
namespace TB_Engine {

namespace {

// The link kind that stands for this workbook itself. Only entries on such a link follow sheet
// edits.
const int kSelf = 2;

// Throws 22541 on a false condition. Since the condition is worked out before the call, a caller
// that tests a pointer and then uses it must join both with && in one check.
void check(bool condition)
{
    if (!condition)
        throw CsException(22541);
}

// Where a sheet index goes when the sheet at from moves to to.
int moved(int index, int from, int to)
{
    // With sheet 1 moving to 3, index 1 becomes 3, indexes 2 and 3 slide down to 1 and 2, and 0
    // and 4 stay. Moving 3 to 1 does the reverse: 3 becomes 1, while 1 and 2 slide up to 2 and 3.
    if (index == from)
        return to;
    if (from < to && index > from && index <= to)
        return index - 1;
    if (to < from && index >= to && index < from)
        return index + 1;
    return index;
}

// Calls f(entry) for every internal entry that is not a deleted sheet's.
template <class F>
void forInternal(XlLinkTable* table, F f)
{
    // Without a table there is nothing to adjust, so the sheet handlers may be called on a
    // workbook that has never needed a link.
    if (!table)
        return;
    XlLinkLookupTable& lookup = table->lookup;
    for (uint32_t i = 0; i < lookup.entries.m_count; ++i)
    {
        XlXti* e = lookup.getExternRef(i);
        // Entry fields are read as unsigned 16-bit numbers throughout, so a stored -1 counts as
        // 0xFFFF. The range test must come before getLink, since an entry may name a link the
        // table does not have.
        const uint16_t book = static_cast<uint16_t>(e->book);
        if (book >= table->links.m_count || table->getLink(book)->kind != kSelf)
            continue;
        // Deleted entries have to be left out: a later removal would turn 0xFFFF into 0xFFFE, and
        // an insertion would wrap it round to 0, making a dead reference point at the first sheet.
        if (static_cast<uint16_t>(e->firstSheet) == BookLinkTable::kDeletedSheet &&
            static_cast<uint16_t>(e->lastSheet) == BookLinkTable::kDeletedSheet)
            continue;
        f(*e);
    }
}

// Widens each decimal digit to a 16-bit character, so 12 becomes the two characters "12".
CsString numberText(int number)
{
    CsString text;
    for (const char digit : std::to_string(number))
        text.append(static_cast<unsigned short>(digit));
    return text;
}

// The file name of another workbook's link: what follows the last folder
// mark (a control character or a slash) of its encoded path.
CsString fileNameOf(const XlLink& link)
{
    // For "dir/Book1.xlsx" the last mark is at 3, so start ends at 4 and "Book1.xlsx" is returned.
    // A path without a mark is returned whole; one that ends in a mark, or a link without a path,
    // gives an empty name.
    CsString path, name;
    if (!link.encodedName)
        return name;
    NameLinkTable::createCsStringFromOcText(link.encodedName->text, path);
    uint32_t start = 0;
    for (uint32_t i = 0; i < path.m_ulCount; ++i)
        if (path.m_pBuffer[i] < 0x20 || path.m_pBuffer[i] == '\\' || path.m_pBuffer[i] == '/')
            start = i + 1;
    if (start < path.m_ulCount)
        name.append(path.m_pBuffer + start, path.m_ulCount - start);
    return name;
}

} // namespace

BookLinkTable::BookLinkTable() : m_table(nullptr) {}

// The table is owned, so record pointers obtained through Table() or the cached-value methods must
// not outlive this object.
BookLinkTable::~BookLinkTable()
{
    delete m_table;
}

void BookLinkTable::ForceTableExistence()
{
    if (!m_table)
        m_table = new XlLinkTable();
}

// The guard for the other lookups: it also covers a missing table, so m_table may be used without
// a further test once this returns true.
bool BookLinkTable::IsValid(int xti) const
{
    return m_table && xti >= 0 && static_cast<uint32_t>(xti) < m_table->lookup.entries.m_count;
}

bool BookLinkTable::IsInternalToBook(int xti) const
{
    if (!IsValid(xti))
        return false;
    const uint16_t book = static_cast<uint16_t>(m_table->lookup.getExternRef(xti)->book);
    // An entry whose link lies outside the table is not internal.
    return book < m_table->links.m_count && m_table->getLink(book)->kind == kSelf;
}

void BookLinkTable::ResolveInternal(int xti, const CWorkbook& workbook, const ISpreadSheet*& first,
                                    const ISpreadSheet*& last) const
{
    // Cleared before the check, so a caller that catches the exception still finds two nulls.
    first = last = nullptr;
    check(IsInternalToBook(xti));
    const XlXti* e = m_table->lookup.getExternRef(xti);
    const int a = static_cast<uint16_t>(e->firstSheet);
    const int b = static_cast<uint16_t>(e->lastSheet);
    // Both sheets must exist or neither is returned. A deleted entry holds 0xFFFF in both fields
    // and so comes back as two nulls, not as an error.
    if (a < workbook.SheetCount() && b < workbook.SheetCount())
    {
        first = workbook.Sheet(a);
        last = workbook.Sheet(b);
    }
}

// Shares the const version's lookup. Casting const away is sound here because the sheets come from
// a workbook the caller passed as non-const.
void BookLinkTable::ResolveInternal(int xti, CWorkbook& workbook, ISpreadSheet*& first, ISpreadSheet*& last)
{
    const ISpreadSheet* a = nullptr;
    const ISpreadSheet* b = nullptr;
    first = last = nullptr;
    ResolveInternal(xti, static_cast<const CWorkbook&>(workbook), a, b);
    first = const_cast<ISpreadSheet*>(a);
    last = const_cast<ISpreadSheet*>(b);
}

// Goes from entry to link to extern name. Only another workbook's name gets a book prefix; for the
// other kinds the bare name is the whole result.
bool BookLinkTable::ExternalNameText(int xti, int index, CsString& text, bool byNumber) const
{
    if (!IsValid(xti) || index < 1)
        return false;
    const uint16_t book = static_cast<uint16_t>(m_table->lookup.getExternRef(xti)->book);
    if (book >= m_table->links.m_count)
        return false;
    const XlLink* link = m_table->getLink(book);
    if (static_cast<unsigned long>(index) > link->externNames.m_count)
        return false;
    // Formulas count names from 1 and the list from 0, so index 1 reads item 0; index 0 was turned
    // away above.
    const XlExternName* name = link->getExternalName(static_cast<unsigned long>(index - 1));
    if (!name || !name->name)
        return false;
    CsString own;
    NameLinkTable::createCsStringFromOcText(name->name->text, own);
    if (link->kind == XlSupBook::kExternal)
    {
        // Another workbook's name is read through its book: "[book]!Name";
        // a name of one of its sheets through that sheet, "[book]Sheet!Name"
        // (quoted as a sheet's name needs).
        CsString prefix;
        prefix.append(static_cast<unsigned short>('['));
        prefix.append(byNumber ? numberText(ExternalBookNumber(book)) : fileNameOf(*link));
        prefix.append(static_cast<unsigned short>(']'));
        // The low 16 bits of this field hold a sheet number from 1, with 0 for a name of the whole
        // book. Value 2 therefore reads tab name 1. A number beyond the listed tabs leaves just
        // the book prefix.
        const uint16_t sheet = static_cast<uint16_t>(name->reserved & 0xFFFF);
        if (sheet > 0 && sheet <= link->tabNames.m_count && link->getTabName(sheet - 1u))
        {
            CsString tab;
            NameLinkTable::createCsStringFromOcText(link->getTabName(sheet - 1u)->text, tab);
            prefix.append(tab);
            // The book and sheet are quoted as one unit, since the quotes must enclose the
            // bracketed book too. The tab is also tested by itself, so either test is enough to
            // ask for quotes. The returned string is owned here and freed after the copy.
            std::unique_ptr<CsString> quoted(CXlFormulaTokenizer::EscapeSheetNameForFormula(
                prefix, CXlFormulaTokenizer::DoesSheetNameRequireEscaping(prefix) ||
                            CXlFormulaTokenizer::SheetNameNeedsQuotes(tab)));
            prefix = *quoted;
        }
        // Text is first touched here, after the last test that can return false, and it is
        // appended to, so what the caller already had in it stays in front.
        text.append(prefix);
        text.append(static_cast<unsigned short>('!'));
    }
    text.append(own);
    return true;
}

// The reverse of ExternalNameText for book-wide names: the result can be passed there as index,
// together with an entry on the same link. The first match wins.
int BookLinkTable::ExternalNameIndex(int link, const CsString& name) const
{
    if (!m_table || link < 0 || static_cast<uint32_t>(link) >= m_table->links.m_count || name.m_ulCount == 0)
        return 0;
    const XlLink* book = m_table->getLink(static_cast<unsigned short>(link));
    if (book->kind != XlSupBook::kExternal)
        return 0;
    // The bound keeps the result within 16 bits: the last i tried is 65534, which returns 65535.
    for (uint32_t i = 0; i < book->externNames.m_count && i < 0xFFFF; ++i)
    {
        const XlExternName* n = book->getExternalName(i);
        // A name of one of the book's sheets (its sheet field set) is not
        // the book's own.
        if (!n || !n->name || n->getContentType() != XlExternName::kDefinedName || (n->reserved & 0xFFFF) != 0)
            continue;
        CsString text;
        NameLinkTable::createCsStringFromOcText(n->name->text, text);
        if (CompareStringsFolded(name.m_pBuffer, name.m_ulCount, text.m_pBuffer, text.m_ulCount) == 0)
            return static_cast<int>(i + 1);
    }
    return 0;
}

bool BookLinkTable::LinksOtherWorkbook(int xti) const
{
    if (!IsValid(xti))
        return false;
    const uint16_t book = static_cast<uint16_t>(m_table->lookup.getExternRef(xti)->book);
    return book < m_table->links.m_count && m_table->getLink(book)->kind == 1;
}

// Looks for the XCT record that opens the sheet's cached rows. A sheet with an XCT but no rows
// after it still counts as cached.
bool BookLinkTable::SheetCached(const XlLink& link, uint16_t sheet)
{
    for (uint32_t i = 0; i < link.operands.records.count(); ++i)
        if (const XlXct* xct = dynamic_cast<const XlXct*>(link.operands.records[i]))
            if (static_cast<uint16_t>(xct->sheet) == sheet)
                return true;
    return false;
}

bool BookLinkTable::ExternalSheetCached(int xti) const
{
    if (!LinksOtherWorkbook(xti))
        return false;
    const XlXti* entry = m_table->lookup.getExternRef(xti);
    // An entry over several sheets has no single cache to ask, so it counts as not cached even if
    // each of its sheets is.
    if (entry->firstSheet != entry->lastSheet)
        return false;
    return SheetCached(*m_table->getLink(static_cast<uint16_t>(entry->book)), static_cast<uint16_t>(entry->firstSheet));
}

// Reads the name's stored reference directly as bytes and hands the block to CachedBlock. Every
// false return leaves values empty and width 0.
bool BookLinkTable::ExternalNameCachedBlock(int xti, int index, unsigned long most,
                                            std::vector<const XlOper*>& values, unsigned& width) const
{
    values.clear();
    width = 0;
    if (!LinksOtherWorkbook(xti) || index < 1)
        return false;
    const XlLink& link = *m_table->getLink(static_cast<uint16_t>(m_table->lookup.getExternRef(xti)->book));
    if (static_cast<unsigned long>(index) > link.externNames.m_count)
        return false;
    const XlExternName* name = link.getExternalName(static_cast<unsigned long>(index - 1));
    if (!name || name->getContentType() != XlExternName::kDefinedName || !name->definition)
        return false;
    // The name's reference: a 3-D cell (9 bytes) or area (13 bytes) whose
    // first and last sheet are one sheet of the book, by its place.
    const unsigned char* b = name->definition;
    const uint16_t n = name->definitionLength;
    // Reads two bytes, low byte first: 0x34 followed by 0x12 gives 0x1234.
    const auto at = [b](int i) { return static_cast<unsigned>(b[i] | b[i + 1] << 8); };
    // The low five bits tell the reference's form apart from its class, so first bytes 0x3A, 0x5A
    // and 0x7A all give 0x1A. An empty definition gives 0 and is refused without its bytes being
    // read.
    const int kind = n ? (b[0] & 0x1F) : 0;
    // The length is tested before the sheet numbers are read, which keeps at() inside the
    // definition: offset 11, the furthest used, needs all 13 bytes of an area.
    if (!((kind == 0x1A && n == 9) || (kind == 0x1B && n == 13)) || at(1) != at(3) ||
        !SheetCached(link, static_cast<uint16_t>(at(1))))
        return false;
    // Laid out for a single cell: row at 5, column at 7. For an area, offset 7 is the bottom row
    // instead, so left and right as set here are wrong until the branch below replaces them.
    unsigned top = at(5), bottom = top, left = at(7) & 0xFF, right = left;
    if (kind == 0x1B)
    {
        // An area holds top, bottom, left and right at 5, 7, 9 and 11. Corners may be stored in
        // either order; they are sorted because the unsigned sizes below need top <= bottom and
        // left <= right.
        bottom = at(7);
        left = at(9) & 0xFF;
        right = at(11) & 0xFF;
        if (top > bottom)
            std::swap(top, bottom);
        if (left > right)
            std::swap(left, right);
    }
    // Tested before CachedBlock allocates a pointer per cell. Rows 2 to 4 by columns 1 to 2 make 3
    // * 2 = 6 cells, which passes when most is 6 or more. The largest block possible, 65536 by
    // 256, still fits in 32 bits.
    if (static_cast<unsigned long>(bottom - top + 1) * (right - left + 1) > most)
        return false;
    CachedBlock(link, static_cast<uint16_t>(at(1)), top, left, bottom, right, values);
    width = right - left + 1;
    return true;
}

// Asks for a block of one slot, so it follows the same first-value-wins rule as larger blocks. The
// pointer goes stale when Populate replaces the table.
const XlOper* BookLinkTable::ExternalCachedValue(int xti, unsigned row, unsigned column) const
{
    // The block of the one cell.
    std::vector<const XlOper*> values;
    ExternalCachedBlock(xti, row, column, row, column, values);
    return values.empty() ? nullptr : values[0];
}

int BookLinkTable::ExternalBookLink(int number) const
{
    if (!m_table || number < 1)
        return -1;
    int seen = 0;
    for (uint32_t i = 0; i < m_table->links.m_count; ++i)
    {
        const int kind = m_table->getLink(static_cast<unsigned short>(i))->kind;
        // The kind test comes first so that seen grows only on outside links. With links of kind
        // 2, 1, 2, 3, number 2 is reached at link index 3.
        if ((kind == XlSupBook::kExternal || kind == XlSupBook::kDdeOrOle) && ++seen == number)
            return static_cast<int>(i);
    }
    return -1;
}

// The inverse of ExternalBookLink: it counts the outside links up to and including this one. With
// kinds 2, 1, 2, 3, link 3 gives 2, and link 0 gives 0 as it is no outside link.
int BookLinkTable::ExternalBookNumber(int link) const
{
    if (!m_table || link < 0 || static_cast<uint32_t>(link) >= m_table->links.m_count)
        return 0;
    int number = 0;
    for (int i = 0; i <= link; ++i)
    {
        const int kind = m_table->getLink(static_cast<unsigned short>(i))->kind;
        if (kind == XlSupBook::kExternal || kind == XlSupBook::kDdeOrOle)
            ++number;
        else if (i == link)
            return 0;
    }
    return number;
}

// Compares file names only, so of two links to equally named files in different folders the first
// is returned.
int BookLinkTable::ExternalBookNamed(const CsString& name) const
{
    if (!m_table || name.m_ulCount == 0)
        return -1;
    for (uint32_t i = 0; i < m_table->links.m_count; ++i)
    {
        const XlLink* link = m_table->getLink(static_cast<unsigned short>(i));
        if (link->kind != XlSupBook::kExternal || !link->encodedName)
            continue;
        // By its file name, as ExternalSheetText shows it.
        const CsString file = fileNameOf(*link);
        if (CompareStringsFolded(name.m_pBuffer, name.m_ulCount, file.m_pBuffer, file.m_ulCount) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// The result counts from 0, as AddOrFindExternalSheets expects its sheets. An empty name matches
// nothing, even if the link lists an empty tab name.
int BookLinkTable::ExternalSheetIndex(int link, const CsString& name) const
{
    if (!m_table || link < 0 || static_cast<uint32_t>(link) >= m_table->links.m_count)
        return -1;
    const XlLink* book = m_table->getLink(static_cast<unsigned short>(link));
    if (book->kind != XlSupBook::kExternal)
        return -1;
    for (uint32_t i = 0; i < book->tabNames.m_count; ++i)
    {
        const XlString* tab = book->getTabName(i);
        if (!tab)
            continue;
        CsString text;
        NameLinkTable::createCsStringFromOcText(tab->text, text);
        if (name.m_ulCount && CompareStringsFolded(name.m_pBuffer, name.m_ulCount, text.m_pBuffer, text.m_ulCount) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int BookLinkTable::AppendLink(XlLink* link)
{
    // Ownership is taken before anything can throw, so a failure frees the link. It is released
    // only once the append has returned; releasing earlier would leak the link if the append
    // threw. The other appends here follow the same order.
    std::unique_ptr<XlLink> owned(link);
    check(link != nullptr);
    ForceTableExistence();
    m_table->appendLink(owned.get());
    owned.release();
    return static_cast<int>(m_table->links.m_count - 1);
}

// Needs the sheets in ascending order, and last within the link's tab names, which covers first as
// well.
int BookLinkTable::AddOrFindExternalSheets(int link, int first, int last)
{
    check(m_table && link >= 0 && static_cast<uint32_t>(link) < m_table->links.m_count && first >= 0 &&
          first <= last);
    const XlLink* book = m_table->getLink(static_cast<unsigned short>(link));
    check(book->kind == XlSupBook::kExternal && static_cast<uint32_t>(last) < book->tabNames.m_count);
    XlLinkLookupTable& lookup = m_table->lookup;
    // Reusing an equal entry keeps the table from growing with each formula that names the same
    // sheets.
    for (uint32_t i = 0; i < lookup.entries.m_count; ++i)
    {
        const XlXti* e = lookup.getExternRef(i);
        if (static_cast<uint16_t>(e->book) == link && static_cast<uint16_t>(e->firstSheet) == first &&
            static_cast<uint16_t>(e->lastSheet) == last)
            return static_cast<int>(i);
    }
    // The narrowing keeps the bits: sheet 40000 is stored as -25536 and reads back as 40000
    // through the unsigned casts used in the comparisons.
    std::unique_ptr<XlXti> entry(new XlXti(static_cast<short>(link), static_cast<short>(first),
                                           static_cast<short>(last)));
    lookup.appendExternRef(entry.get());
    entry.release();
    return static_cast<int>(lookup.entries.m_count - 1);
}

// Unlike AddOrFindExternalSheets this needs no tab names, so it also works for a link that lists
// no sheets. The marker 0xFFFE differs from kDeletedSheet, so the two kinds of entry cannot be
// confused.
int BookLinkTable::AddOrFindExternalBook(int link)
{
    check(m_table && link >= 0 && static_cast<uint32_t>(link) < m_table->links.m_count);
    check(m_table->getLink(static_cast<unsigned short>(link))->kind == XlSupBook::kExternal);
    XlLinkLookupTable& lookup = m_table->lookup;
    for (uint32_t i = 0; i < lookup.entries.m_count; ++i)
    {
        const XlXti* e = lookup.getExternRef(i);
        if (static_cast<uint16_t>(e->book) == link && static_cast<uint16_t>(e->firstSheet) == kWholeBook &&
            static_cast<uint16_t>(e->lastSheet) == kWholeBook)
            return static_cast<int>(i);
    }
    std::unique_ptr<XlXti> entry(new XlXti(static_cast<short>(link), static_cast<short>(kWholeBook),
                                           static_cast<short>(kWholeBook)));
    lookup.appendExternRef(entry.get());
    entry.release();
    return static_cast<int>(lookup.entries.m_count - 1);
}

void BookLinkTable::ExternalCachedBlock(int xti, unsigned top, unsigned left, unsigned bottom, unsigned right,
                                       std::vector<const XlOper*>& values) const
{
    values.clear();
    if (top > bottom || left > right)
        return;
    // Filled before the entry is examined, so for a well-ordered block the caller can index every
    // cell even when the entry turns out not to be cached. Two rows by three columns always give 6
    // slots; a reversed block gives none.
    values.assign(static_cast<size_t>(right - left + 1) * (bottom - top + 1), nullptr);
    if (!LinksOtherWorkbook(xti))
        return;
    const XlXti* entry = m_table->lookup.getExternRef(xti);
    if (entry->firstSheet != entry->lastSheet)
        return;
    CachedBlock(*m_table->getLink(static_cast<uint16_t>(entry->book)), static_cast<uint16_t>(entry->firstSheet), top,
                left, bottom, right, values);
}

// Callers must pass top <= bottom and left <= right, since the sizes are unsigned differences. One
// pass over the records fills the block, which is cheaper than a scan for each cell.
void BookLinkTable::CachedBlock(const XlLink& link, uint16_t sheet, unsigned top, unsigned left, unsigned bottom,
                                unsigned right, std::vector<const XlOper*>& values) const
{
    const size_t width = right - left + 1;
    values.assign(width * (bottom - top + 1), nullptr);
    const XlCollection& records = link.operands;
    // The CRN rows after an XCT belong to its sheet, up to the next XCT.
    bool inSheet = false;
    for (uint32_t i = 0; i < records.records.count(); ++i)
    {
        const XlRecord* record = records.records[i];
        if (const XlXct* xct = dynamic_cast<const XlXct*>(record))
        {
            // Set anew at each XCT, so rows of other sheets are passed over, and a sheet whose
            // rows are split among several XCT records is still gathered whole.
            inSheet = static_cast<uint16_t>(xct->sheet) == sheet;
            continue;
        }
        const XlCrn* crn = dynamic_cast<const XlCrn*>(record);
        if (!inSheet || !crn || crn->row < top || crn->row > bottom)
            continue;
        for (uint32_t k = 0; k < crn->getOperandCount(); ++k)
        {
            // A row record holds consecutive columns from firstColumn. With firstColumn 2, operand
            // 1 is column 3; in a block with top 4, left 2 and width 3, row 5 puts it in slot (5 -
            // 4) * 3 + (3 - 2) = 4.
            const unsigned column = crn->firstColumn + k;
            // Columns only rise within a record, so the first one past either bound ends it. One
            // left of the block is merely skipped, as later ones may still fall inside.
            if (column > crn->lastColumn || column > right)
                break;
            if (column < left)
                continue;
            // The first value cached for a cell is the one read, as a
            // single cell's lookup finds it.
            const XlOper*& slot = values[(crn->row - top) * width + (column - left)];
            if (!slot)
                slot = crn->getOperand(k);
        }
    }
}

// The names are joined as they are, without quotes, unlike the sheet prefix built in
// ExternalNameText.
bool BookLinkTable::ExternalSheetText(int xti, CsString& text, bool byNumber) const
{
    if (!IsValid(xti))
        return false;
    const XlXti* entry = m_table->lookup.getExternRef(xti);
    const uint16_t book = static_cast<uint16_t>(entry->book);
    if (book >= m_table->links.m_count)
        return false;
    const XlLink* link = m_table->getLink(book);
    if (link->kind != 1 || !link->encodedName)
        return false;
    // The encoded path keeps its folders apart with control characters or
    // slashes; the file name follows the last of them.
    text.append(static_cast<unsigned short>('['));
    text.append(byNumber ? numberText(ExternalBookNumber(book)) : fileNameOf(*link));
    text.append(static_cast<unsigned short>(']'));
    const uint16_t first = static_cast<uint16_t>(entry->firstSheet), last = static_cast<uint16_t>(entry->lastSheet);
    // Only the two end sheets are looked up and named. Sheets 0 and 2 give both names joined by a
    // colon, without the one between; when first and last are equal the loop stops after one name.
    for (const uint16_t sheet : {first, last})
    {
        if (sheet >= link->tabNames.m_count || !link->getTabName(sheet))
            return false;
        CsString name;
        NameLinkTable::createCsStringFromOcText(link->getTabName(sheet)->text, name);
        text.append(name);
        if (first == last)
            break;
        if (sheet == first)
            text.append(static_cast<unsigned short>(':'));
    }
    return true;
}

// An entry whose sheets no longer resolve counts as one sheet, so a deleted reference does not
// raise an error here. An entry that is not internal does, through ResolveInternal.
int BookLinkTable::NumSheetsLinkSpans(int xti, const CWorkbook& workbook) const
{
    const ISpreadSheet* first = nullptr;
    const ISpreadSheet* last = nullptr;
    ResolveInternal(xti, workbook, first, last);
    if (!first || !last)
        return 1;
    const int a = workbook.SheetIndex(first);
    const int b = workbook.SheetIndex(last);
    // The order of the ends does not matter: sheets 1 and 3 span 3 sheets, as do 3 and 1.
    return (a > b ? a - b : b - a) + 1;
}

// Both sheets must belong to one workbook, as their positions are compared as numbers. Never adds
// an entry, unlike AddOrFindLink.
int BookLinkTable::FindLinkOrAssert(const ISpreadSheet* a, const ISpreadSheet* b) const
{
    check(a && b && m_table);
    const CWorkbook& workbook = a->Workbook();
    int ia = workbook.SheetIndex(a);
    int ib = workbook.SheetIndex(b);
    // Sorted so that the arguments may come in either order; entries made by AddOrFindLink are
    // stored sorted too.
    if (ia > ib)
        std::swap(ia, ib);
    for (uint32_t i = 0; i < m_table->lookup.entries.m_count; ++i)
    {
        // Entries on outside links can carry the same sheet numbers, so the link has to be tested
        // before the numbers mean anything.
        if (!IsInternalToBook(static_cast<int>(i)))
            continue;
        const XlXti* e = m_table->lookup.getExternRef(i);
        if (static_cast<uint16_t>(e->firstSheet) == ia && static_cast<uint16_t>(e->lastSheet) == ib)
            return static_cast<int>(i);
    }
    throw CsException(22541);
}

// Entries hold positions, not sheets, so an index returned here stays tied to its sheets only
// while the Handle methods are told of each insertion, removal and move.
int BookLinkTable::AddOrFindLink(CWorkbook& workbook, const ISpreadSheet* a, const ISpreadSheet* b)
{
    ForceTableExistence();
    check(a && b);
    int first = workbook.SheetIndex(a);
    int last = workbook.SheetIndex(b);
    if (first > last)
        std::swap(first, last);
    // Covers both sheets: after the swap first is the smaller and last the larger, so a sheet not
    // found in the workbook (a negative position) or beyond its count throws.
    check(first >= 0 && last < workbook.SheetCount());
    XlLinkLookupTable& lookup = m_table->lookup;
    for (uint32_t i = 0; i < lookup.entries.m_count; ++i)
    {
        if (!IsInternalToBook(static_cast<int>(i)))
            continue;
        const XlXti* e = lookup.getExternRef(i);
        if (static_cast<uint16_t>(e->firstSheet) == first && static_cast<uint16_t>(e->lastSheet) == last)
            return static_cast<int>(i);
    }
    // The internal link: the first of kind 2, else a new one.
    int link = -1;
    for (uint32_t i = 0; i < m_table->links.m_count; ++i)
    {
        if (m_table->getLink(static_cast<unsigned short>(i))->kind == kSelf)
        {
            link = static_cast<int>(i);
            break;
        }
    }
    if (link < 0)
    {
        std::unique_ptr<XlLink> self(new XlLink());
        self->kind = kSelf;
        // Holds the count at this moment; later changes reach it through SetInternalSheetCount.
        self->sheetCount = static_cast<int16_t>(workbook.SheetCount());
        m_table->appendLink(self.get());
        self.release();
        link = static_cast<int>(m_table->links.m_count - 1);
    }
    std::unique_ptr<XlXti> entry(new XlXti(static_cast<short>(link), static_cast<short>(first),
                                           static_cast<short>(last)));
    lookup.appendExternRef(entry.get());
    entry.release();
    return static_cast<int>(lookup.entries.m_count - 1);
}

// The index is the position the new sheet takes. For a span of 1 to 3, inserting at 1 gives 2 to
// 4, as the new sheet lands in front; inserting at 3 gives 1 to 4, as it lands inside; inserting
// at 4 changes nothing.
void BookLinkTable::HandleSheetInsertion(int index)
{
    forInternal(m_table, [index](XlXti& e) {
        int first = static_cast<uint16_t>(e.firstSheet);
        int last = static_cast<uint16_t>(e.lastSheet);
        if (first >= index)
        {
            ++first;
            ++last;
        }
        else if (last >= index)
        {
            ++last;
        }
        e.firstSheet = static_cast<int16_t>(first);
        e.lastSheet = static_cast<int16_t>(last);
    });
}

// The index is the removed sheet's old position. A span of 1 to 3 becomes 0 to 2 when sheet 0 goes
// and 1 to 2 when any of its own sheets goes; sheet 4 leaves it alone. Only a span reduced to the
// removed sheet is marked deleted, and its entry stays in place so that later indexes do not
// shift.
void BookLinkTable::HandleSheetRemoval(int index)
{
    forInternal(m_table, [index](XlXti& e) {
        int first = static_cast<uint16_t>(e.firstSheet);
        int last = static_cast<uint16_t>(e.lastSheet);
        if (first == index && last == index)
        {
            first = last = kDeletedSheet;
        }
        else if (index < first)
        {
            --first;
            --last;
        }
        else if (last < index)
        {
        }
        else
        {
            --last;
        }
        e.firstSheet = static_cast<int16_t>(first);
        e.lastSheet = static_cast<int16_t>(last);
    });
}

// Both numbers are positions, to being where the sheet ends up. A span whose end sheet is moved
// out past its other end shrinks onto the sheets left behind rather than stretching or turning
// round.
void BookLinkTable::HandleSheetReordering(int from, int to)
{
    forInternal(m_table, [from, to](XlXti& e) {
        int first = static_cast<uint16_t>(e.firstSheet);
        int last = static_cast<uint16_t>(e.lastSheet);
        // Span 1 to 3 with sheet 1 moved to 4: the old sheets 2 and 3 now stand at 1 and 2, so
        // first keeps its number and last drops to 2.
        if (first == from && last > first && to >= last)
        {
            --last;
        }
        else if (last == from && last > first && to <= first)
        {
            ++first;
        }
        else
        {
            // Otherwise each end follows its own sheet. Moving sheet 1 to 2 turns a span of 1 to 3
            // into 2 to 3, so the sheet that slid to 1 drops out of it.
            first = moved(first, from, to);
            last = moved(last, from, to);
        }
        e.firstSheet = static_cast<int16_t>(first);
        e.lastSheet = static_cast<int16_t>(last);
    });
}

// The insertion and removal handlers change entries only, so the count has to be set separately
// after the number of sheets changes.
void BookLinkTable::SetInternalSheetCount(int sheetCount)
{
    if (!m_table)
        return;
    for (uint32_t i = 0; i < m_table->links.m_count; ++i)
    {
        XlLink* link = m_table->getLink(static_cast<unsigned short>(i));
        if (link->kind == kSelf)
            link->sheetCount = static_cast<int16_t>(sheetCount);
    }
}

void BookLinkTable::Populate(const XlLinkTable& source, CWorkbook& workbook)
{
    // Copied before the old table is deleted, so a failed copy leaves this object unchanged, and
    // source may even be the current table.
    XlLinkTable* copy = BuildLinkTableCopy(source);
    delete m_table;
    m_table = copy;
    // Runs after the copy so that entries from the source keep their indexes, which formulas refer
    // to; missing ones are added behind them.
    for (int i = 0; i < workbook.SheetCount(); ++i)
        AddOrFindLink(workbook, workbook.Sheet(i), workbook.Sheet(i));
}

XlLinkTable* BookLinkTable::GenerateXlLinkTableCopy() const
{
    if (!m_table)
        return new XlLinkTable();
    return BuildLinkTableCopy(*m_table);
}

// Links and entries are copied in order and none is dropped, since entries name links by index and
// formulas name entries by index. Until the return, an exception frees the half-built copy.
XlLinkTable* BookLinkTable::BuildLinkTableCopy(const XlLinkTable& source)
{
    std::unique_ptr<XlLinkTable> copy(new XlLinkTable());
    for (uint32_t i = 0; i < source.links.m_count; ++i)
    {
        std::unique_ptr<XlLink> link(DuplicateLink(*source.getLink(static_cast<unsigned short>(i))));
        copy->appendLink(link.get());
        link.release();
    }
    const XlLinkLookupTable& lookup = source.lookup;
    for (uint32_t i = 0; i < lookup.entries.m_count; ++i)
    {
        const XlXti* e = lookup.getExternRef(i);
        std::unique_ptr<XlXti> entry(new XlXti(e->book, e->firstSheet, e->lastSheet));
        copy->lookup.appendExternRef(entry.get());
        entry.release();
    }
    return copy.release();
}

XlLink* BookLinkTable::DuplicateLink(const XlLink& link)
{
    std::unique_ptr<XlLink> copy(new XlLink());
    copy->kind = link.kind;
    copy->sheetCount = link.sheetCount;
    // Tab names are carried over for another workbook's link only. A null among them throws 22541
    // in DuplicateXlString.
    if (link.kind == 1)
    {
        for (uint32_t i = 0; i < link.tabNames.m_count; ++i)
        {
            std::unique_ptr<XlString> s(DuplicateXlString(link.getTabName(i)));
            copy->appendTabName(s.get());
            s.release();
        }
    }
    if (link.encodedName)
        copy->takeEncodedName(DuplicateXlString(link.encodedName));
    for (uint32_t i = 0; i < link.externNames.m_count; ++i)
    {
        std::unique_ptr<XlExternName> n(DuplicateXlExternName(link.getExternalName(i)));
        copy->appendExternalName(n.get());
        n.release();
    }
    // These are the XCT and CRN records that CachedBlock reads. Their order matters, because a row
    // belongs to the XCT before it.
    for (uint32_t i = 0; i < link.operands.records.count(); ++i)
        copy->operands.append(DuplicateXlRecord(link.operands.records[i]));
    copy->skippedOperands = static_cast<uint32_t>(link.getTotalOperandCount());
    copy->keepOperands = link.keepOperands;
    return copy.release();
}

XlExternName* BookLinkTable::DuplicateXlExternName(const XlExternName* name)
{
    check(name != nullptr);
    // The new name is built from a copy of the source's header, so the source must have one.
    XlHeader header(*name->getHeader());
    std::unique_ptr<XlExternName> copy(new XlExternName(header));
    copy->builtIn = name->builtIn;
    copy->wantAdvise = name->wantAdvise;
    copy->wantPicture = name->wantPicture;
    copy->ole = name->ole;
    copy->oleLink = name->oleLink;
    copy->clipboardFormat = name->clipboardFormat;
    copy->setContentType(static_cast<XlExternName::XlExternNameTypeEnum>(name->getContentType()));
    copy->reserved = name->reserved;
    copy->nameLength = name->nameLength;
    copy->columns = name->columns;
    copy->rows = name->rows;
    if (name->name)
        copy->setName(DuplicateXlString(name->name));
    if (name->definitionLength != 0 && name->definition)
    {
        // The bytes go into a new array, so the copy does not point into the source name, which
        // may be deleted first.
        unsigned char* bytes = new unsigned char[name->definitionLength];
        std::copy(name->definition, name->definition + name->definitionLength, bytes);
        copy->setNameDefinition(bytes, name->definitionLength);
    }
    for (uint32_t i = 0; i < name->getOperandCount(); ++i)
    {
        std::unique_ptr<XlOper> v(DuplicateXlOperand(name->getOperand(i)));
        copy->appendOperand(v.get());
        v.release();
    }
    return copy.release();
}

// Number, boolean and error are copied whatever the type is; the string is duplicated only when
// there is one.
XlOper* BookLinkTable::DuplicateXlOperand(const XlOper* operand)
{
    check(operand != nullptr);
    std::unique_ptr<XlOper> copy(new XlOper());
    copy->type = operand->type;
    copy->number = operand->number;
    copy->boolean = operand->boolean;
    copy->error = operand->error;
    if (operand->string)
        copy->setString(DuplicateXlString(operand->string));
    return copy.release();
}

XlString* BookLinkTable::DuplicateXlString(const XlString* string)
{
    // Only a string with a negative index is accepted; one with an index of 0 or more throws
    // 22541, as does null.
    check(string != nullptr && string->index < 0);
    std::unique_ptr<XlString> copy(new XlString());
    *copy = *string;
    return copy.release();
}

XlRecord* BookLinkTable::DuplicateXlRecord(const XlRecord* record)
{
    check(record != nullptr);
    // The record with its contents: written and read back through the
    // record model, so the cached values of external references survive.
    SsrwOOVectorStream bytes;
    XlWriterVisitor writer(&bytes);
    // Const is cast away only because accept takes a non-const record; here it is visited by a
    // writer.
    const_cast<XlRecord*>(record)->accept(writer);
    SsrwOOVectorStream in(bytes.bytes());
    XlParserVisitor parser(&in);
    parser.setSkipGenericContents(false);
    XlHeader header;
    // The header has to be read first, as its type decides which record class the factory makes;
    // the contents are then read from where the header ended. The source's version is passed
    // along, and a type of 0 is refused as an unreadable header.
    parser.getHeader(header, record->getHeader()->version);
    check(header.type != 0);
    std::unique_ptr<XlRecord> copy(XlRecordFactory::createRecord(header));
    copy->accept(parser);
    return copy.release();
}

} // namespace TB_Engine
} // namespace ORX
