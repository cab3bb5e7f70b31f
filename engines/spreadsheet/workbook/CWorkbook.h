#pragma once
#include <map>
#include <vector>

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/workbook/BookLinkTable.h"
#include "engines/spreadsheet/workbook/ExcelContentFormat.h"
#include "engines/spreadsheet/workbook/NameLinkTable.h"
#include "engines/spreadsheet/workbook/RPointerTableImpl.h"
#include "engines/spreadsheet/workbook/RValueTableImpl.h"
#include "engines/spreadsheet/workbook/RTObjectTableImpl.h"
#include "engines/spreadsheet/workbook/SimpleTable.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "engines/spreadsheet/workbook/TCell.h"
#include "engines/spreadsheet/workbook/TCellFormat.h"
#include "engines/spreadsheet/workbook/TCellGradient.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/zvstring.h"
#include "foundation/package/DocumentProperties.h"

namespace ORX {
namespace TB_Engine {

class FunctionRegistry;
class ISpreadSheet;
class IWorkbookStrings;
class LookupIndexCache;
class OpaqueFilterData;

typedef RTObjectTableImpl<unsigned int> TColorTable;
typedef RPointerTableImpl<CsString, CsString, true> TFontNameTable;
typedef SimpleTable<TCellFont, NoGetLPolicy<TCellFont>> TFontTable;
typedef RPointerTableImpl<ExcelContentFormat, CsString, false> TFormatTable;
// Bounded by what a cell record can refer to.
typedef SimpleTable<TCellFormat, TCellFormat_GetLPolicy, kMaxCellFormats> TCellFormatTable;
typedef RPointerTableImpl<CsString, CsString, false> TStyleNameTable;
typedef RValueTableImpl<Formula> TFormulaTable;
typedef RTObjectTableImpl<TCellStyle> TStyleTable;

// The root of the spreadsheet model: the worksheets in tab order, a hidden
// clipboard sheet, the tables that cells, rows and columns refer to by index,
// the external-sheet links, the active sheet and the date system.
class CWorkbook
{
public:
    enum TDateSystem
    {
        E1900 = 1900,
        E1904 = 1904
    };

    // A workbook with empty tables and its clipboard sheet; the workbook is
    // deleted when making the sheet fails.
    static CWorkbook* NewL(IWorkbookStrings& strings, FunctionRegistry& functions);
    CWorkbook(IWorkbookStrings& strings, FunctionRegistry& functions);
    CWorkbook(const CWorkbook&) = delete;
    CWorkbook& operator=(const CWorkbook&) = delete;
    virtual ~CWorkbook();

    void ConstructL();

    // Colour palette, 0x00BBGGRR values indexed by palette index.
    virtual TColorTable& ColorTable() { return m_colorTable; }
    virtual const TColorTable& ColorTable() const { return m_colorTable; }
    virtual TFontNameTable& FontNameTable() { return m_fontNameTable; }
    virtual const TFontNameTable& FontNameTable() const { return m_fontNameTable; }
    virtual TFontTable& FontTable() { return m_fontTable; }
    virtual const TFontTable& FontTable() const { return m_fontTable; }
    // Number formats; a format's position is its index in cell formats.
    virtual TFormatTable& FormatTable() { return m_formatTable; }
    virtual const TFormatTable& FormatTable() const { return m_formatTable; }
    virtual TCellFormatTable& CellFormatTable() { return m_cellFormatTable; }
    virtual const TCellFormatTable& CellFormatTable() const { return m_cellFormatTable; }
    // The gradient fills cell formats name (TCellFormat::gradient).
    TCellGradientTable& GradientTable() { return m_gradientTable; }
    const TCellGradientTable& GradientTable() const { return m_gradientTable; }
    virtual TStyleNameTable& StyleNameTable() { return m_styleNameTable; }
    virtual const TStyleNameTable& StyleNameTable() const { return m_styleNameTable; }
    virtual TStyleTable& StyleTable() { return m_styleTable; }
    virtual const TStyleTable& StyleTable() const { return m_styleTable; }
    // The own formats of the named cell styles (TCellStyle::formatIndex).
    TCellFormatTable& StyleFormatTable() { return m_styleFormatTable; }
    const TCellFormatTable& StyleFormatTable() const { return m_styleFormatTable; }
    virtual TB_StringTable& StringTable() { return m_stringTable; }
    virtual const TB_StringTable& StringTable() const { return m_stringTable; }
    // The formulas of all cells, by the cells' formula index.
    virtual TFormulaTable& FormulaTable() { return m_formulaTable; }
    virtual const TFormulaTable& FormulaTable() const { return m_formulaTable; }
    virtual BookLinkTable& LinkTable() { return m_linkTable; }
    virtual const BookLinkTable& LinkTable() const { return m_linkTable; }
    virtual NameLinkTable& NameTable() { return m_nameTable; }
    virtual const NameLinkTable& NameTable() const { return m_nameTable; }
    virtual FunctionRegistry& Functions() { return *m_functions; }
    virtual const FunctionRegistry& Functions() const { return *m_functions; }
    // Theme colours indexed by theme colour number.
    virtual TColorTable& Theme() { return m_theme; }
    virtual const TColorTable& Theme() const { return m_theme; }

    IWorkbookStrings* StringProvider() const { return m_strings; }
    TDateSystem GetDateSystem() const { return m_dateSystem; }
    // Only 1900 and 1904 are stored.
    void SetDateSystem(int system);
    // The code page of the workbook's 8-bit characters (CHAR, CODE): the
    // CODEPAGE record of an .xls file, 0 where none was read.
    unsigned CodePage() const { return m_codePage; }
    void SetCodePage(unsigned codePage) { m_codePage = codePage; }
    // Recalculation after each change (set by the file filters).
    bool AutomaticRecalculation() const { return m_automaticRecalculation; }
    void SetAutomaticRecalculation(bool on) { m_automaticRecalculation = on; }
    // The lookup indexes of the recalculation under way (set by the
    // recalculation engine for its run); null outside one.
    LookupIndexCache* LookupIndexes() const { return m_lookupIndexes; }
    void SetLookupIndexes(LookupIndexCache* indexes) { m_lookupIndexes = indexes; }

    // The stored index when it names a sheet, else 0.
    int GetActiveSheetIndex() const;
    void SetActiveSheetIndex(short index) { m_activeSheetIndex = index; }
    // Stores a different index inside the sheet list, makes that sheet the
    // only selected one and marks the window changed; anything else changes
    // nothing.
    void SetActSheetAndMarkWindowDirty(short index);
    bool WindowModified() const { return m_windowModified; }

    // The file's descriptive properties (title, author, ...) as the load
    // read them, for a save in the other format; none for a new workbook.
    ORX::DocumentProperties& FileProperties() { return m_fileProperties; }
    const ORX::DocumentProperties& FileProperties() const { return m_fileProperties; }

    // The file's sharing settings as the load read them, for a save in the
    // other format (a save of the kind read writes back what it carried):
    // the user who reserved the file, the 16-bit verifier of the
    // write-reservation password as the file stores it (all bits set:
    // none; the password itself is never held) and the read-only
    // recommendation.
    struct FileSharing
    {
        static const uint32_t kNoPassword = 0xFFFFFFFFu;
        ORX::zvstring userName;
        uint32_t reservationPassword = kNoPassword;
        bool readOnlyRecommended = false;
        bool any() const { return !userName.empty() || reservationPassword != kNoPassword || readOnlyRecommended; }
    };
    FileSharing& Sharing() { return m_sharing; }
    const FileSharing& Sharing() const { return m_sharing; }

    // The workbook's protection as the load read it, for a save in the
    // other format: its structure (sheets kept from being added, removed,
    // moved or renamed) and its windows locked, and the 16-bit verifier of
    // its password as both kinds can store it (0: none; the password itself
    // is never held).
    struct BookProtection
    {
        bool structure = false, windows = false;
        uint16_t passwordVerifier = 0;
        bool any() const { return structure || windows || passwordVerifier != 0; }
    };
    BookProtection& Protection() { return m_protection; }
    const BookProtection& Protection() const { return m_protection; }

    // How the file asked to be calculated, as the load read it, for a save
    // in the other format: calculation left to the user, iteration of
    // circular references with its step count and the change that ends it,
    // and values kept at full precision rather than as displayed.
    struct Calculation
    {
        bool manual = false, iterate = false;
        uint16_t iterateCount = 100;
        double iterateDelta = 0.001;
        bool fullPrecision = true;
        bool any() const
        {
            return manual || iterate || iterateCount != 100 || iterateDelta != 0.001 || !fullPrecision;
        }
    };
    Calculation& CalculationSettings() { return m_calculation; }
    const Calculation& CalculationSettings() const { return m_calculation; }

    // The phonetic readings of the shared strings as the load read them, by
    // string-table index, for a save in the other format (a save of the
    // kind read writes back what it carried): the reading's text, its runs
    // (each a part of the reading from first on, shown over baseCount
    // characters of the string from baseFirst), the engine font it is shown
    // in (-1: the first), its kind of characters (0 halfwidth katakana, 1
    // fullwidth katakana, 2 hiragana, 3 as typed) and its alignment (0 none,
    // 1 left, 2 centred, 3 distributed).
    struct PhoneticReading
    {
        struct Run
        {
            uint16_t first = 0, baseFirst = 0, baseCount = 0;
        };
        ORX::zvstring text;
        std::vector<Run> runs;
        int font = -1;
        uint8_t type = 1;
        uint8_t alignment = 1;
    };
    std::map<int, PhoneticReading>& PhoneticReadings() { return m_phonetics; }
    const std::map<int, PhoneticReading>& PhoneticReadings() const { return m_phonetics; }

    OpaqueFilterData* GetOpaqueFilterData(int id);
    const OpaqueFilterData* GetOpaqueFilterData(int id) const;
    void SetOpaqueFilterData(OpaqueFilterData* data);

    int SheetCount() const { return static_cast<int>(m_sheets.size()); }
    // 22541 outside the sheet list.
    ISpreadSheet* Sheet(int index);
    const ISpreadSheet* Sheet(int index) const;
    int SheetIndex(const ISpreadSheet* sheet) const;
    ISpreadSheet* ClipboardSheet() { return m_clipboardSheet; }

    void SetWorksheetLoadOrder() { m_loadOrder = m_sheets; }
    // The sheet's position in the file read (removed sheets keep theirs), -1
    // for a sheet added since.
    int GetInitialOrder(const ISpreadSheet* sheet) const;

    // Owns the sheet (deleted when appending fails) and makes its link.
    void AddWorksheet(ISpreadSheet* sheet);
    // 22544 for an invalid name; the index is clamped to the list.
    void InsertWorksheet(const CsString& name, int index);
    // 22541 for an index outside the list.
    void DeleteWorksheet(int index);
    // 22541 for from outside the list; to is clamped to the last position.
    void ReorderWorksheet(int from, int to);
    // 22544 for an invalid name.
    void RenameWorksheet(int index, const CsString& name);

    static bool ProposedWorksheetNameLengthIsValid(const CsString& name);
    static bool InvalidCharsInProposedWorksheetName(const CsString& name);
    bool IsUniqueWorksheetName(const CsString& name, int except) const;
    // Whether no sheet but the one at except has the name in any case, as
    // Excel, LibreOffice and openpyxl tell sheet names apart.
    bool IsUniqueWorksheetNameIgnoringCase(const CsString& name, int except) const;
    bool IsProposedWorksheetNameValid(const CsString& name, int except) const;

    // Deletes the sheets and resets the strings, styles, cell formats, number
    // formats, fonts, font names and colours.
    void Close();

private:
    TColorTable m_colorTable;
    TFontNameTable m_fontNameTable;
    TFontTable m_fontTable;
    TFormatTable m_formatTable;
    TCellFormatTable m_cellFormatTable;
    TCellGradientTable m_gradientTable;
    TStyleNameTable m_styleNameTable;
    TStyleTable m_styleTable;
    TCellFormatTable m_styleFormatTable;
    TB_StringTable m_stringTable;
    TFormulaTable m_formulaTable;
    BookLinkTable m_linkTable;
    NameLinkTable m_nameTable;
    TColorTable m_theme;
    short m_activeSheetIndex;
    bool m_windowModified;
    std::vector<ISpreadSheet*> m_sheets;
    std::vector<ISpreadSheet*> m_loadOrder;
    ISpreadSheet* m_clipboardSheet;
    IWorkbookStrings* m_strings;
    FunctionRegistry* m_functions;
    OpaqueFilterData* m_opaqueFilterData;
    TDateSystem m_dateSystem;
    bool m_automaticRecalculation;
    LookupIndexCache* m_lookupIndexes = nullptr;
    unsigned m_codePage = 0;
    ORX::DocumentProperties m_fileProperties;
    FileSharing m_sharing;
    BookProtection m_protection;
    Calculation m_calculation;
    std::map<int, PhoneticReading> m_phonetics;
};

// The first tab a workbook window shows, where the sheets stand now, for a
// window that showed the tab readFirst of the file read: placeNow gives each
// sheet read its place now (-1: removed), shown whether each sheet now has
// a visible tab. The sheet read first stays first where it is; a removed
// one gives way to the next sheet read that remains (the last sheet when
// none does), and a value past the sheets read to the last sheet. A hidden
// tab then gives way to the next visible one, else the visible one before
// it, as Excel keeps a window's first tab on a shown sheet; 0 without any.
int FirstShownTab(int readFirst, const std::vector<int>& placeNow, const std::vector<bool>& shown);

struct TCellRefEx;

// The sheet holds a cell there whose formula index names a formula of the
// workbook's formula table.
bool CellHasFormula(const ISpreadSheet& sheet, int row, int col);
bool CellHasFormula(const TCellRefEx& ref);

class TCell;
// The formula of a stored cell of the sheet calls a function of one of the
// codes with a count of arguments (a tFuncVar): the codes' bytes somewhere
// in the formula first, then its decoded calls up to where decoding stops.
bool FormulaCallsFunction(const ISpreadSheet& sheet, const TCell& cell, const int* codes, size_t count);

} // namespace TB_Engine
} // namespace ORX
