#pragma once
// The workbook's table of external-sheet entries, kept as the record model's
// link table so that a file's table is taken over on loading and handed back
// on saving in the same form. 3-D references carry an index into it; the
// entries whose link refers to this workbook (kind 2) name a first and a last
// sheet and follow sheet insertions, removals and moves.
#include <cstdint>
#include <vector>

class XlLinkTable;
class XlRecord;
class XlString;
class XlExternName;
class XlOper;
class XlLink;
class CsString;

namespace ORX {
namespace TB_Engine {

class CWorkbook;
class ISpreadSheet;

class BookLinkTable
{
public:
    // The sheet fields of an entry of a deleted sheet.
    static const unsigned short kDeletedSheet = 0xFFFF;

    BookLinkTable();
    ~BookLinkTable();
    BookLinkTable(const BookLinkTable&) = delete;
    BookLinkTable& operator=(const BookLinkTable&) = delete;

    bool IsValid(int xti) const;
    // Valid, and the entry's link (inside the table) refers to this workbook.
    bool IsInternalToBook(int xti) const;
    // The sheets an internal entry names, or two nulls when they lie outside
    // the workbook; 22541 for an entry that is not internal.
    void ResolveInternal(int xti, CWorkbook& workbook, ISpreadSheet*& first, ISpreadSheet*& last);
    void ResolveInternal(int xti, const CWorkbook& workbook, const ISpreadSheet*& first,
                         const ISpreadSheet*& last) const;
    int NumSheetsLinkSpans(int xti, const CWorkbook& workbook) const;
    // The name of extern name index (from 1) of the entry's link: an add-in
    // function's own name; another workbook's defined name after its book,
    // "[book]!Name" (by number with byNumber, as in ExternalSheetText).
    // False (text left alone) when the entry or the name is not there.
    bool ExternalNameText(int xti, int index, CsString& text, bool byNumber = false) const;
    // The index (from 1) of another workbook's link's defined name of the
    // whole book named so (case folded), or 0.
    int ExternalNameIndex(int link, const CsString& name) const;
    // Valid, and the entry's link is another workbook (not this one, nor an
    // add-in or a DDE or OLE source).
    bool LinksOtherWorkbook(int xti) const;
    // The sheets of an entry whose link is another workbook, as formula
    // text names them: "[book]Sheet" or "[book]First:Last" (the book by its
    // file name). False (text left alone) for any other entry.
    // With byNumber the book is named by its number among the table's
    // outside links instead, as an .xlsx names it: "[1]Sheet".
    bool ExternalSheetText(int xti, CsString& text, bool byNumber = false) const;
    // The links to outside sources that an .xlsx keeps as external link
    // parts (another workbook, kind 1; a DDE or OLE source, kind 3),
    // numbered from 1 in table order as its formulas name them ("[1]").
    // The link index of number n, or -1; the number of a link, or 0.
    int ExternalBookLink(int number) const;
    int ExternalBookNumber(int link) const;
    // The first link of another workbook whose path ends in the file name
    // (case folded), or -1.
    int ExternalBookNamed(const CsString& name) const;
    // The sheet of another workbook's link named so (case folded), or -1.
    int ExternalSheetIndex(int link, const CsString& name) const;
    // Appends a link (the table takes it, on failure too); its index.
    int AppendLink(XlLink* link);
    // The entry naming sheets first to last of another workbook's link,
    // made when missing; 22541 for a link that is not another workbook's
    // or sheets it does not list.
    int AddOrFindExternalSheets(int link, int first, int last);
    // The entry naming another workbook's link as a whole (both sheet fields
    // kWholeBook), as its defined names are reached; made when missing,
    // 22541 for a link that is not another workbook's.
    static const unsigned short kWholeBook = 0xFFFE;
    int AddOrFindExternalBook(int link);
    // The value another workbook's cell had when the file was saved, as the
    // file caches it (an XCT record per cached sheet of the link, followed by
    // its CRN rows): null when the entry is not one sheet of another
    // workbook or that cell is not cached. The record stays the table's.
    const XlOper* ExternalCachedValue(int xti, unsigned row, unsigned column) const;
    // The cached values of a block of that sheet, row by row (null for a
    // cell not cached), from one pass over the cache.
    void ExternalCachedBlock(int xti, unsigned top, unsigned left, unsigned bottom, unsigned right,
                             std::vector<const XlOper*>& values) const;
    // The entry names one sheet of another workbook and the file caches
    // that sheet (a cell not in the cache was empty).
    bool ExternalSheetCached(int xti) const;
    // Another workbook's defined name (extern name index, from 1, of the
    // entry's link) that names a cell or block of one cached sheet of the
    // book: that block's cached values row by row, as ExternalCachedBlock
    // gives them, with its width. False for any other name, or a block of
    // more than most cells.
    bool ExternalNameCachedBlock(int xti, int index, unsigned long most, std::vector<const XlOper*>& values,
                                 unsigned& width) const;
    // The first internal entry spanning the two sheets; 22541 without one.
    int FindLinkOrAssert(const ISpreadSheet* a, const ISpreadSheet* b) const;
    // That entry, made when missing (with the internal link when missing).
    int AddOrFindLink(CWorkbook& workbook, const ISpreadSheet* a, const ISpreadSheet* b);

    void HandleSheetInsertion(int index);
    void HandleSheetRemoval(int index);
    void HandleSheetReordering(int from, int to);
    // The sheet-count field of the internal links (a file's self-referencing
    // SUPBOOK holds the number of sheets).
    void SetInternalSheetCount(int sheetCount);

    // Takes a deep copy of source, then makes sure every sheet has its own
    // single-sheet entry.
    void Populate(const XlLinkTable& source, CWorkbook& workbook);
    // A deep copy the caller owns (an empty table when there is none).
    XlLinkTable* GenerateXlLinkTableCopy() const;
    // The table itself (null until needed).
    const XlLinkTable* Table() const { return m_table; }

    static XlLinkTable* BuildLinkTableCopy(const XlLinkTable& source);
    static XlLink* DuplicateLink(const XlLink& link);
    static XlExternName* DuplicateXlExternName(const XlExternName* name);
    static XlOper* DuplicateXlOperand(const XlOper* operand);
    static XlString* DuplicateXlString(const XlString* string);
    static XlRecord* DuplicateXlRecord(const XlRecord* record);

private:
    void ForceTableExistence();
    void CachedBlock(const XlLink& link, uint16_t sheet, unsigned top, unsigned left, unsigned bottom, unsigned right,
                     std::vector<const XlOper*>& values) const;
    static bool SheetCached(const XlLink& link, uint16_t sheet);

    XlLinkTable* m_table;
};

} // namespace TB_Engine
} // namespace ORX
