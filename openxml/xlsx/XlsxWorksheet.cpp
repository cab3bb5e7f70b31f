/*
 * Reads and writes the worksheet and shared strings parts of a workbook package, between
 * SpreadsheetML elements and the engine's sheets, cells, strings and formulas. On loading,
 * builders nest as the elements do and share one SheetLoad; what the engine takes goes into the
 * sheet, and what it cannot hold goes into the sheet's or the workbook's record. On saving,
 * generators merge the engine's present state with that record, using a value as read only while
 * the engine still holds what was loaded. Shared strings must be read before the sheets, since
 * cells name them by file position. The last part compiles array formulas and past-grid formulas
 * kept as text into the form an .xls save uses, either for good or on loan.
 */
#include "openxml/xlsx/XlsxWorksheet.h"

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/FormulaStringifier.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/formula/ShiftReferences.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_StringTable.h"
#include "engines/spreadsheet/xls/XlsSheetData.h"
#include "formats/excel/XlFormula.h"
#include "formats/excel/XlRecord.h"
#include "formats/excel/XlRef.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/AlternateContent.h"
#include "foundation/xml/BindingTableState.h"
#include "foundation/xml/CSyGenerator.h"
#include "foundation/xml/DescriptorConverter.h"
#include "foundation/xml/LeafWriter.h"
#include "foundation/xml/Literals.h"
#include "foundation/xml/Opaque.h"
#include "openxml/spreadsheetml/SmlBuilders.h"
#include "openxml/spreadsheetml/SmlGenerators.h"
#include "openxml/spreadsheetml/SmlWsBuilders.h"
#include "openxml/spreadsheetml/SmlWsGenerators.h"
#include "openxml/spreadsheetml/SmlWsStates.h"
#include "openxml/xlsx/XlsxEscapedText.h"
#include "openxml/xlsx/XlsxFormulaShapes.h"
#include "openxml/xlsx/XlsxRecords.h"
#include "openxml/xlsx/XlsxSheetFeatures.h"
#include "openxml/xlsx/XlsxSheetWrites.h"
#include "openxml/xlsx/XlsxStyles.h"
#include "openxml/xlsx/XlsxValues.h"
#include "openxml/xlsx/XlsxWorkbookPart.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ORX { namespace XlsXFilter {

using ::ORX::OfficeOpenXML::OpaqueBuilder;
using ::ORX::OfficeOpenXML::OpaqueGenerator;
using ::ORX::OfficeOpenXML::XmlName;
using ::ORX::OfficeOpenXML::XmlNode;
using ::ORX::TB_Engine::ColumnWidthUnits;
using ::ORX::TB_Engine::CWorkbook;
using ::ORX::TB_Engine::Formula;
using ::ORX::TB_Engine::ISpreadSheet;
using ::ORX::TB_Engine::TCell;
using ::ORX::TB_Engine::TCellData;
using ::ORX::TB_Engine::TCellRange;
using ::ORX::TB_Engine::TSheetArea;
using ::ORX::TB_Engine::TCellRef;
using ::ORX::TB_Engine::TPane;
using ::ORX::TB_Engine::TRowColInfo;
using ::ORX::TB_Engine::TSelection;
using namespace ::XlsX::SML;

// Reads a reference such as "B12" into positions from 0: B counts as 2 and the digits as 12,
// giving row 11, column 1. Missing letters leave the column at -1 and missing digits leave the row
// at -1, which is how callers recognise a bad reference. Reading stops after the digits, so
// whatever follows them is ignored, and "$A$1" gives -1 for both.
TCellRef CellRefFromText(const zvstring& text)
{
    int64_t column = 0, row = 0;
    size_t i = 0;
    for (; i < text.size(); ++i)
    {
        // Setting bit 32 folds capitals onto small letters. The separate test of the whole unit
        // against 0xFF keeps a character whose low byte happens to be a letter from passing as
        // one.
        const unsigned c = (text[i] & 0xFF) | 32;
        if (text[i] > 0xFF || c < 'a' || c > 'z')
            break;
        // The accumulator stops growing at this limit, so a long run of letters cannot overflow
        // it, while the loop still consumes the letters and leaves the digits to be read.
        if (column < 0x1000000)
            column = column * 26 + (c - 'a' + 1);
    }
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (row < 0x10000000)
            row = row * 10 + (text[i] - '0');
    return TCellRef(static_cast<int>(row) - 1, static_cast<int>(column) - 1);
}

// The text form of a position counted from 0, the way back from CellRefFromText. A text object
// without a buffer gives an empty string, so the null pointer goes together with a length of 0.
zvstring CellRefToString(const TCellRef& ref)
{
    CsString text;
    ORX::TB_Engine::WriteCellRef(text, ref.row, false, ref.col, false);
    return zvstring(text.m_pBuffer ? text.m_pBuffer : nullptr, text.m_pBuffer ? text.m_ulCount : 0);
}

namespace {

// The line feed at the end belongs to the constant: a name reaches XmlName::FromParser as the
// namespace, a line feed and the local name. MainName therefore only has to append the local name,
// and without the separator the two would run together.
const char16_t kMain[] = u"http://schemas.openxmlformats.org/spreadsheetml/2006/main\n";

// An element name of the main namespace as the parser reports it.
XmlName MainName(const char16_t* local)
{
    // The full name is put together anew on each call, so code that compares names for each
    // element takes the codes once beforehand, as SheetDataState::Codes does.
    std::u16string full(kMain);
    full += local;
    return XmlName::FromParser(reinterpret_cast<const unsigned short*>(full.c_str()));
}

// Widens a null-terminated ASCII text to 16-bit units. The cast to unsigned char keeps a byte
// above 0x7F from being sign-extended.
zvstring Ascii(const char* text)
{
    zvstring s;
    for (; *text; ++text)
        s.push_back(static_cast<unsigned char>(*text));
    return s;
}

zvstring Decimal(uint64_t value)
{
    // A 64-bit number has at most 20 digits, so there is room for the terminator put at r.ptr.
    // std::to_chars writes none itself, and Ascii reads up to one.
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    *r.ptr = 0;
    return Ascii(digits);
}

// The most a double takes in its shortest form.
const size_t kNumberRoom = 32;

// Writes a number of at least 1 (in magnitude) with a fraction as the
// shortest decimal that reads back as it, when one of few digits does:
// for the first count of decimals d from 1 on, the whole number m nearest
// to the number times 10^d gives the number back as m / 10^d. Below 2^50
// both are exact doubles and the division rounds once, as reading the
// decimal does; and there the decimals of d digits lie further apart than
// the doubles reading back as the number, so that one at most reads back,
// and it is m. The first d is the fewest digits, and from 1 on the plain
// form is shorter than the exponent form: the text std::to_chars gives.
// Null when no d reads back below 2^50: the library's conversion decides.
char* WriteFewDecimals(char* to, double value)
{
    static const double kScales[] = {1e0, 1e1, 1e2, 1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double magnitude = std::fabs(value);
    const double limit = 1125899906842624.0; // 2^50
    // Written as a negated comparison so that NaN is turned away together with magnitudes below 1.
    // The placing of the point further down relies on at least one digit standing before it.
    if (!(magnitude >= 1))
        return nullptr;
    // Counting starts at one decimal because WriteShortestNumber has already dealt with whole
    // numbers below 10^15. For 12.5 the first round scales to 125, and 125 / 10 gives 12.5 back,
    // so the loop ends with d = 1.
    for (unsigned d = 1; d < sizeof kScales / sizeof kScales[0]; ++d)
    {
        const double scaled = magnitude * kScales[d];
        // Past this limit the reasoning about exact doubles no longer holds, so the number is left
        // to the library. Infinity ends here as well, since it is not below the limit.
        if (!(scaled < limit))
            return nullptr;
        const int64_t m = static_cast<int64_t>(scaled + 0.5);
        // The test that makes the short text trustworthy: m / 10^d must be the very same double,
        // not merely a close one. For 2.75 the first round gives m = 28 and 2.8, which fails; the
        // second gives 275 and 2.75, which holds.
        if (static_cast<double>(m) / kScales[d] != magnitude)
            continue;
        // A last digit 0 would mean that fewer digits read back.
        if (m % 10 == 0)
            return nullptr;
        if (value < 0)
            *to++ = '-';
        // m's digits, the point put before the last d (m has more than d:
        // the number is at least 1).
        char* end = std::to_chars(to, to + kNumberRoom, m).ptr;
        // Opens a gap of one character before the last d digits. For 12.5 the digits are "125";
        // the "5" moves one place right and the point goes into the gap. The end returned is one
        // further than the digits' end because of that point.
        std::memmove(end - d + 1, end - d, d);
        end[-static_cast<ptrdiff_t>(d)] = '.';
        return end + 1;
    }
    return nullptr;
}

// Writes the shortest text that reads back as the same double, as
// std::to_chars gives it, into the kNumberRoom bytes at `to`; returns its
// end. A whole number below 10^15 is its integer's digits unless the
// exponent form is shorter, which takes five trailing zeros or more
// ("1e+05"); the integer conversion gives those digits far faster. A
// fraction of few digits is found by WriteFewDecimals, also faster.
char* WriteShortestNumber(char* to, double value)
{
    // Chooses between three ways to the same text. 123 goes through the integer conversion, 100000
    // and 0 go to the library ("1e+05" and "0"), 2.75 goes through WriteFewDecimals, and 0.1 comes
    // back from there as null and goes to the library too. The bound of 10^15 also makes the cast
    // to an integer exact.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
    {
        const long long whole = static_cast<long long>(value);
        // Zero is left to the library too: it may be -0.
        if (whole % 100000 != 0)
            return std::to_chars(to, to + kNumberRoom, whole).ptr;
    }
    else if (char* end = WriteFewDecimals(to, value))
        return end;
    return std::to_chars(to, to + kNumberRoom, value).ptr;
}

// The shortest text that reads back as the same double; integral values
// without a fraction.
zvstring NumberText(double value)
{
    // One byte more than WriteShortestNumber may use, for the terminator that Ascii needs.
    char digits[kNumberRoom + 1];
    *WriteShortestNumber(digits, value) = 0;
    return Ascii(digits);
}

// A number as the whole text (ASCII, "." decimals, an exponent allowed).
bool ParseNumber(const zvstring& text, double& value)
{
    // At most fifteen digits, with a "-" before them and a "." between them
    // ("12", "-12.5"): the digits as a whole number are exact as a double, so
    // is a power of ten up to 10^15, and one division rounds as the general
    // reading below does.
    static const double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // Tries a quick reading of short plain decimals first and falls through to std::from_chars for
    // anything else. The caller's value may have been changed even when the result is false,
    // because a text such as "12abc" is converted before its rest is found, so it is to be used
    // only after true.
    const size_t length = text.size();
    const size_t start = length > 0 && text[0] == '-' ? 1 : 0;
    // Sixteen units after the sign are fifteen digits and a point. An empty text or a lone "-"
    // does not enter and is refused further down.
    if (length > start && length - start <= 16)
    {
        uint64_t digits = 0;
        size_t point = 0, i = start;
        for (; i < length; ++i)
        {
            // The subtraction is unsigned, so characters below "0" become huge numbers and one
            // comparison with 9 tests both ends of the digit range.
            const unsigned digit = static_cast<unsigned>(text[i]) - '0';
            if (digit <= 9)
                digits = digits * 10 + digit;
            else if (text[i] == '.' && point == 0 && i > start)
                point = i;
            else
                break;
        }
        // The quick road counts only when the whole text was used, a point has digits after it,
        // and no more than fifteen digits were read. "-12.5" has its point at position 3 of 5
        // units, so 125 is divided by 10^1 and negated. Forms such as ".5", "5." or "1e3" leave
        // for the general reading.
        if (i == length && (point == 0 || point + 1 < length) && length - start - (point ? 1 : 0) <= 15)
        {
            const double magnitude = point ? static_cast<double>(digits) / kPowers[length - point - 1]
                                           : static_cast<double>(digits);
            // Negating the finished double, not the integer, keeps the sign of "-0".
            value = start ? -magnitude : magnitude;
            return true;
        }
    }
    char ascii[64];
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t' || text[begin] == '\n' || text[begin] == '\r'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\n' || text[end - 1] == '\r'))
        --end;
    // After trimming, an empty text is no number, and one of 64 units or more does not fit the
    // buffer and is refused as well.
    if (end == begin || end - begin >= sizeof ascii)
        return false;
    size_t n = 0;
    for (size_t i = begin; i < end; ++i)
    {
        if (text[i] > 0x7F)
            return false;
        ascii[n++] = static_cast<char>(text[i]);
    }
    // std::from_chars takes no leading "+", so it is stepped over here.
    const char* first = ascii[0] == '+' ? ascii + 1 : ascii;
    const auto r = std::from_chars(first, ascii + n, value);
    // The conversion must have reached the end of the text, so trailing characters make it fail.
    // The last test refuses the words for infinity and not-a-number, which std::from_chars
    // accepts.
    return r.ec == std::errc() && r.ptr == ascii + n && std::isfinite(value);
}

// Indexed by the engine's error kind. Both places that write an error test for 0 to 7 first, and a
// kind outside the table gives an empty value.
const char* const kErrorTexts[] = {"#ERR", "#DIV/0!", "#NUM!", "#VALUE!", "#NAME?", "#REF!", "#N/A", "#NULL!"};

// An optional boolean is kept as two bits: one says that the attribute was there, the other holds
// its value. That lets a save write val "0" where the file said so and nothing where the file was
// silent. Setting the attribute a second time replaces the value bit.
void SetBit(uint32_t& flags, uint32_t has, uint32_t bit, bool value)
{
    flags |= has;
    flags = value ? (flags | bit) : (flags & ~bit);
}

// ---- shared strings and rich text ----

class RunFontReader : public iCT_RPrElt_Builder
{
public:
    // A run font without b is of normal weight, as one with b val="0"; one
    // without rFont or sz has the face and size of the workbook's default
    // font (normal: the engine font of the styles part's first, -1 none),
    // as it is shown.
    RunFontReader(CWorkbook& workbook, int& font, uint8_t& unstated, int normal)
        : m_workbook(workbook), m_fontIndex(font), m_unstated(unstated)
    {
        // The run starts out as leaving face, size and colour to the default, and each setter that
        // gets one of them clears its bit. RunFontWriter leaves out the leaves whose bits are
        // still set, so a default taken over here does not turn into a stated one on saving.
        m_unstated = Unstated::kFace | Unstated::kSize | Unstated::kColor;
        m_font.weight = 400;
        // The index comes from the styles part, so it is checked against the font table before
        // use. With -1 the run keeps the initial face and height of the engine's font structure.
        if (normal >= 0 && normal < workbook.FontTable().Count())
        {
            const ORX::TB_Engine::TCellFont& base = workbook.FontTable().GetLForOutput(normal);
            m_font.nameIndex = base.nameIndex;
            m_font.height = base.height;
        }
    }
    void Set_rFont_Leaf(const zvstring& value) override
    {
        std::unique_ptr<CsString> name(new CsString);
        name->append(value.data(), static_cast<unsigned int>(value.size()));
        // The name object is handed over to the font name table, and the font refers to it by the
        // index the table returns.
        m_font.nameIndex = m_workbook.FontNameTable().AddL(name.release());
        m_unstated &= ~Unstated::kFace;
    }
    void Set_charset_Leaf(int value) override { m_font.charset = static_cast<int16_t>(value); }
    void Set_family_Leaf(int value) override { m_font.family = static_cast<int16_t>(value); }
    void Set_b_Leaf(bool value) override { m_font.weight = value ? 700 : 400; }
    void Set_i_Leaf(bool value) override { flag(8, value); }
    void Set_strike_Leaf(bool value) override { flag(16, value); }
    void Set_outline_Leaf(bool value) override { flag(128, value); }
    void Set_shadow_Leaf(bool value) override { flag(256, value); }
    void Set_condense_Leaf(bool) override {}
    void Set_extend_Leaf(bool) override {}
    // The colour reader writes straight into this font, so the font must stay in place until the
    // colour element has ended. It goes into the font table only in FinishChildren.
    iCT_Color_Builder* GetcolorBuilder() override
    {
        m_unstated &= ~Unstated::kColor;
        return NewColorReader(m_font.color, m_workbook);
    }
    void Set_sz_Leaf(double value) override
    {
        m_unstated &= ~Unstated::kSize;
        // The engine holds heights in twentieths of a point: 10.5 becomes 210. A size that does
        // not fit 16 bits, or a negative one, becomes 0, and RunFontWriter writes no size for a
        // height of 0.
        const double twips = value * 20.0;
        m_font.height = twips >= 0 && twips < 32768 ? static_cast<int16_t>(twips) : 0;
    }
    void Set_u_Leaf(ST_UnderlineValues::Values value) override
    {
        // The lowest three bits of the style flags hold the underline code, so they are cleared as
        // a group before the new code goes in. The bits from 8 upward are the separate on/off
        // styles and stay untouched.
        m_font.styleFlags = (m_font.styleFlags & ~7u) | UnderlineCode(value);
    }
    void Set_vertAlign_Leaf(ST_VerticalAlignRun::Values value) override
    {
        // Superscript and subscript have a bit each; any other value sets neither. Where both bits
        // are set, RunFontWriter lets superscript win.
        if (value == ST_VerticalAlignRun::superscript)
            flag(64, true);
        else if (value == ST_VerticalAlignRun::subscript)
            flag(32, true);
    }
    void Set_scheme_Leaf(ST_FontScheme::Values) override {}
    // The font goes into the table only now that all its leaves have been read, and the index
    // lands in the m_font of the RunReader that asked for this reader. Without an rPr element that
    // index stays at -1.
    void FinishChildren(const XmlName&) override { m_fontIndex = m_workbook.FontTable().AddL(m_font); }

private:
    typedef BookOpaqueFilterData::RunAsRead Unstated;
    void flag(uint32_t bit, bool on) { m_font.styleFlags = on ? (m_font.styleFlags | bit) : (m_font.styleFlags & ~bit); }
    CWorkbook& m_workbook;
    int& m_fontIndex;
    uint8_t& m_unstated;
    ORX::TB_Engine::TCellFont m_font;
};

// Reads one "r" element. Its start is the length of the text gathered before it, taken when the
// reader is made, so readers must be made and finished in document order. The list of runs and the
// list of unstated bits grow together, one entry each, and RstReader pairs them by position.
class RunReader : public iCT_RElt_Builder
{
public:
    // unstated: what each run added left to the default, beside the runs.
    RunReader(CWorkbook& workbook, zvstring& text, std::unique_ptr<ORX::TB_Engine::RichTextRunList>& runs,
              std::vector<uint8_t>& unstated, int normal)
        : m_workbook(workbook), m_text(text), m_runs(runs), m_unstatedOfRuns(unstated), m_start(text.size()),
          m_normal(normal) {}
    iCT_RPrElt_Builder* GetrPrBuilder() override { return new RunFontReader(m_workbook, m_font, m_unstated, m_normal); }
    void Set_t_Leaf(const zvstring& value) override
    {
        // The escapes are resolved before the text is appended, so the starts of later runs count
        // the characters of the final text and not those of the file.
        zvstring text = value;
        UnescapeXstring(text);
        m_text += text;
    }
    void FinishChildren(const XmlName&) override
    {
        if (!m_runs)
            return;
        // A run without properties after a formatted one is in the cell's
        // font again, not in the font of the run before it: it starts a run
        // of the default font (the engine's first when the styles part has
        // none).
        if (m_font < 0 && m_runs->Count() > 0)
        {
            m_font = m_normal >= 0 ? m_normal : 0;
            m_unstated = BookOpaqueFilterData::RunAsRead::kProperties;
        }
        // A run without properties at the very beginning adds nothing: its text then lies before
        // the first run and is shown in the cell's own font. RstWriter recognises such leading
        // text by a first run that starts after character 0.
        if (m_font >= 0)
        {
            m_runs->addRun(static_cast<short>(m_start), static_cast<short>(m_font));
            m_unstatedOfRuns.push_back(m_unstated);
        }
    }

private:
    CWorkbook& m_workbook;
    zvstring& m_text;
    std::unique_ptr<ORX::TB_Engine::RichTextRunList>& m_runs;
    std::vector<uint8_t>& m_unstatedOfRuns;
    size_t m_start;
    int m_normal;
    int m_font = -1;
    uint8_t m_unstated = 0;
};

// A shared string's phonetic runs and properties ("rPh", "phoneticPr") as
// the engine keeps them for a save in the other format: the runs' texts one
// after the other, each over its characters of the string; fonts maps the
// styles part's fonts to the engine's.
const wchar_t* const kPhoneticTypes[] = {L"halfwidthKatakana", L"fullwidthKatakana", L"Hiragana", L"noConversion"};
// As with the types, the position of a word in the table is the code the engine's reading holds,
// so the order must stay as it is.
const wchar_t* const kPhoneticAlignments[] = {L"noControl", L"left", L"center", L"distributed"};

// Finds the word's place among the four of a table. An absent attribute and an unknown word both
// give the fallback.
uint8_t PhoneticWord(const zvstring* text, const wchar_t* const (&words)[4], uint8_t fallback)
{
    if (text)
        for (uint8_t i = 0; i < 4; ++i)
            if (*text == zvstring(words[i]))
                return i;
    return fallback;
}

// Accepts a text made of digits only. Nine digits at most keep the sum within 32 bits without a
// test in the loop. On failure the output is left as it was.
bool PhoneticNumberOf(const zvstring* text, uint32_t& out)
{
    if (!text || text->empty() || text->size() > 9)
        return false;
    uint32_t v = 0;
    for (const unsigned short c : *text)
    {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// Joins the phonetic texts of one string and notes for each run where its part starts and which
// characters of the string it covers. Two runs of 2 and 3 characters with sb/eb of 0/1 and 1/2
// give a joined text of 5 characters and runs starting at 0 and 2, each over one character.
CWorkbook::PhoneticReading PhoneticReadingOf(const std::vector<XmlNode::Child>& phonetic, size_t baseLength,
                                             const std::vector<uint32_t>& fonts)
{
    CWorkbook::PhoneticReading reading;
    for (const XmlNode::Child& c : phonetic)
    {
        if (c.first.GetLocalName() == MainName(u"rPh").GetLocalName())
        {
            zvstring text;
            for (const XmlNode::Child& t : c.second.Children())
                if (t.first.GetLocalName() == MainName(u"t").GetLocalName())
                    text += t.second.Text();
            UnescapeXstring(text);
            uint32_t sb = 0, eb = 0;
            CWorkbook::PhoneticReading::Run run;
            // The start is taken before this run's text is appended. It is capped so that it fits
            // the engine's 16-bit field.
            run.first = static_cast<uint16_t>(std::min<size_t>(reading.text.size(), 0x7FFF));
            // A run is taken only when both bounds are plain numbers, in order, and inside the
            // string they annotate.
            if (PhoneticNumberOf(FindAttribute(c.second, u"sb"), sb) && PhoneticNumberOf(FindAttribute(c.second, u"eb"), eb) &&
                sb <= eb && eb <= baseLength && eb <= 0x7FFF)
            {
                run.baseFirst = static_cast<uint16_t>(sb);
                run.baseCount = static_cast<uint16_t>(eb - sb);
                reading.runs.push_back(run);
            }
            reading.text += text;
        }
        else if (c.first.GetLocalName() == MainName(u"phoneticPr").GetLocalName())
        {
            uint32_t font = 0;
            // The file's font number is translated to the engine's index here. A number outside
            // the styles part's table leaves the reading without a font of its own.
            if (PhoneticNumberOf(FindAttribute(c.second, u"fontId"), font) && font < fonts.size())
                reading.font = static_cast<int>(fonts[font]);
            // Code 1 is the default for both properties, which is why PhoneticChildrenOf leaves
            // the attributes out for it.
            reading.type = PhoneticWord(FindAttribute(c.second, u"type"), kPhoneticTypes, 1);
            reading.alignment = PhoneticWord(FindAttribute(c.second, u"alignment"), kPhoneticAlignments, 1);
        }
    }
    return reading;
}

// Turns an engine reading back into the elements of a shared string, the way back from
// PhoneticReadingOf. It is used for strings whose elements are not in the record.
std::vector<XmlNode::Child> PhoneticChildrenOf(const CWorkbook::PhoneticReading& reading)
{
    std::vector<XmlNode::Child> children;
    const auto number = [](uint32_t v) { return zvstring(std::to_wstring(v).c_str()); };
    for (size_t i = 0; i < reading.runs.size(); ++i)
    {
        const CWorkbook::PhoneticReading::Run& run = reading.runs[i];
        // A run stores only its start, so its end is the start of the next run, or the end of the
        // joined text for the last one. With starts 0 and 2 and 5 characters of text the parts are
        // 0 to 2 and 2 to 5.
        const size_t end = i + 1 < reading.runs.size() ? reading.runs[i + 1].first : reading.text.size();
        // Runs whose starts are out of order or lie past the text are passed over, since the
        // subtraction for the length below would wrap.
        if (run.first > end || end > reading.text.size())
            continue;
        XmlNode rPh;
        SetAttribute(rPh, u"sb", number(run.baseFirst));
        SetAttribute(rPh, u"eb", number(static_cast<uint32_t>(run.baseFirst) + run.baseCount));
        XmlNode t;
        t.Text() = reading.text.substr(run.first, end - run.first);
        EscapeXstring(t.Text());
        rPh.Children().emplace_back(MainName(u"t"), std::move(t));
        children.emplace_back(MainName(u"rPh"), std::move(rPh));
    }
    XmlNode pr;
    // The properties element is written even when there are no runs. A reading without a font
    // refers to font 0, as a negative number cannot be written.
    SetAttribute(pr, u"fontId", number(static_cast<uint32_t>(std::max(reading.font, 0))));
    // The mask with 3 keeps any stored code inside the four-word tables.
    if (reading.type != 1)
        SetAttribute(pr, u"type", zvstring(kPhoneticTypes[reading.type & 3]));
    if (reading.alignment != 1)
        SetAttribute(pr, u"alignment", zvstring(kPhoneticAlignments[reading.alignment & 3]));
    children.emplace_back(MainName(u"phoneticPr"), std::move(pr));
    return children;
}

// One "si" (or a cell's "is"): its text and runs become one entry of the
// engine's string table; done gets its index. A cell's string goes through
// add when given (text, merged), and beforeRuns is called before the fonts of
// its runs go into the workbook.
class RstReader : public iCT_Rst_Builder
{
public:
    // normal: the engine font of the styles part's first font (-1 none),
    // whose face and size runs without their own take.
    RstReader(CWorkbook& workbook, BookOpaqueFilterData* record, bool merge, int normal, std::function<void(int)> done,
              std::function<int(CsString*, bool)> add = nullptr, std::function<void()> beforeRuns = nullptr)
        : m_workbook(workbook), m_record(record), m_merge(merge), m_normal(normal), m_done(std::move(done)),
          m_add(std::move(add)), m_beforeRuns(std::move(beforeRuns)) {}
    // A shared string's phonetic reading goes into the workbook's too, its
    // font through fonts (the styles part's to the engine's).
    void KeepPhoneticReading(const std::vector<uint32_t>* fonts) { m_fonts = fonts; }
    // The plain text of the string replaces what is there, while the runs append to it through the
    // reference RunReader holds.
    void Set_t_Leaf(const zvstring& value) override
    {
        m_text = value;
        UnescapeXstring(m_text);
    }
    iCT_RElt_Builder* GetrBuilder() override
    {
        // The callback comes first because the run reader may add fonts to the workbook at once,
        // and a sheet whose writes are kept back must have taken its turn by then.
        if (m_beforeRuns)
            m_beforeRuns();
        if (!m_runs)
            m_runs.reset(new ORX::TB_Engine::RichTextRunList);
        return new RunReader(m_workbook, m_text, m_runs, m_unstated, m_normal);
    }
    iCT_PhoneticRun_Builder* GetrPhBuilder() override
    {
        // The recording builder holds a reference to the new entry's node. Adding another entry
        // may move the vector's contents, so one phonetic element must be finished before the next
        // begins, as siblings in a document are.
        m_phonetic.emplace_back(MainName(u"rPh"), XmlNode());
        return new OpaqueBuilder<iCT_PhoneticRun_Builder_Default>(m_phonetic.back().second);
    }
    iCT_PhoneticPr_Builder* GetphoneticPrBuilder() override
    {
        m_phonetic.emplace_back(MainName(u"phoneticPr"), XmlNode());
        return new OpaqueBuilder<iCT_PhoneticPr_Builder_Default>(m_phonetic.back().second);
    }
    // Brings the gathered text, runs and phonetic elements together into one entry of the string
    // table. The order matters at the end: the engine's phonetic reading is made from the elements
    // before they are moved into the record, and the index is reported only after everything keyed
    // by it is in place.
    void FinishChildren(const XmlName&) override
    {
        std::unique_ptr<CsString> text(new CsString);
        text->append(m_text.data(), static_cast<unsigned int>(m_text.size()));
        // Runs past the end of the text (a "t" after the runs) are dropped;
        // a run list without runs is none.
        std::vector<BookOpaqueFilterData::RunAsRead> asRead;
        bool unstated = false;
        if (m_runs)
        {
            // The runs are copied rather than erased in place, and the notes on unstated
            // properties are copied in the same step. The two lists therefore stay the same
            // length, which RstWriter checks before it trusts the notes.
            ORX::TB_Engine::RichTextRunList kept;
            for (size_t i = 0; i < m_runs->Count(); ++i)
            {
                const auto& run = m_runs->begin()[i];
                if (run.characterIndex >= 0 && static_cast<size_t>(run.characterIndex) < m_text.size())
                {
                    kept.addRun(run.characterIndex, run.fontIndex);
                    BookOpaqueFilterData::RunAsRead r;
                    r.font = run.fontIndex;
                    r.unstated = i < m_unstated.size() ? m_unstated[i] : 0;
                    unstated = unstated || r.unstated != 0;
                    asRead.push_back(r);
                }
            }
            if (kept.Count() == 0)
                m_runs.reset();
            else
                *m_runs = kept;
        }
        ORX::TB_Engine::TB_StringTable& table = m_workbook.StringTable();
        int index;
        // A string with runs gets an entry of its own. A plain string with phonetic elements is
        // not merged either, because those elements are kept under the string's index and would
        // otherwise show up on other cells with the same text.
        if (m_add && !m_runs)
            index = m_add(text.release(), m_merge && m_phonetic.empty());
        else if (m_merge && !m_runs && m_phonetic.empty())
            index = table.AddL(text.release());
        else
            index = table.addWithoutMerging(text.release(), m_runs.release());
        if (m_fonts && !m_phonetic.empty())
            m_workbook.PhoneticReadings()[index] = PhoneticReadingOf(m_phonetic, m_text.size(), *m_fonts);
        if (m_record && !m_phonetic.empty())
            m_record->phonetic[static_cast<uint32_t>(index)] = std::move(m_phonetic);
        // The notes are kept only when at least one run left something to the default, so strings
        // with fully stated runs cost nothing in the record.
        if (m_record && unstated)
            m_record->runsAsRead[static_cast<uint32_t>(index)] = std::move(asRead);
        m_done(index);
    }

private:
    CWorkbook& m_workbook;
    BookOpaqueFilterData* m_record;
    bool m_merge;
    int m_normal;
    std::function<void(int)> m_done;
    std::function<int(CsString*, bool)> m_add;
    std::function<void()> m_beforeRuns;
    zvstring m_text;
    std::unique_ptr<ORX::TB_Engine::RichTextRunList> m_runs;
    std::vector<uint8_t> m_unstated;
    std::vector<XmlNode::Child> m_phonetic;
    const std::vector<uint32_t>* m_fonts = nullptr;
};

// Reads the shared strings one by one and notes the engine's index of each under its position in
// the file. Cells refer to strings by that position, so an entry is added for every string in
// order, equal texts included, and merging is off.
class SstReader : public iCT_Sst_Builder
{
public:
    SstReader(CWorkbook& workbook, FileIndices& indices, BookOpaqueFilterData* record)
        : m_workbook(workbook), m_indices(indices), m_record(record) {}
    void set_count_Attribute(unsigned int) override {}
    void set_uniqueCount_Attribute(unsigned int) override {}
    iCT_Rst_Builder* GetsiBuilder() override
    {
        FileIndices& indices = m_indices;
        RstReader* reader = new RstReader(m_workbook, m_record, false,
                                          indices.fonts.empty() ? -1 : static_cast<int>(indices.fonts[0]),
                                          [&indices](int index) { indices.strings.Add(static_cast<uint32_t>(index)); });
        // The string reader gets the whole font table because a phonetic font number may refer to
        // any entry, not just the first.
        reader->KeepPhoneticReading(&indices.fonts);
        return reader;
    }
    iCT_ExtensionList_Builder* GetextLstBuilder() override { return nullptr; }

private:
    CWorkbook& m_workbook;
    FileIndices& m_indices;
    BookOpaqueFilterData* m_record;
};

class SstRoot : public isst_Builder
{
public:
    SstRoot(CWorkbook& workbook, FileIndices& indices, BookOpaqueFilterData* record)
        : m_workbook(workbook), m_indices(indices), m_record(record) {}
    iCT_Sst_Builder* GetsstBuilder() override { return new SstReader(m_workbook, m_indices, m_record); }

private:
    CWorkbook& m_workbook;
    FileIndices& m_indices;
    BookOpaqueFilterData* m_record;
};

// ---- worksheet reading ----

// What the builders of one worksheet share.
struct SheetLoad
{
    // The members own and writes are initialised in the order they are declared: when no collector
    // is passed in, own must exist before writes can refer to it. With a collector from outside,
    // own stays null and the writes go there.
    SheetLoad(ISpreadSheet& s, CWorkbook& w, const FileIndices& i, SheetOpaqueFilterData& r, SheetLoadNotes& n,
              std::function<void(double)> p, SheetTableWrites* kept)
        : sheet(s), workbook(w), indices(i), record(r), notes(n), progress(std::move(p)),
          own(kept ? nullptr : new SheetTableWrites(w, nullptr, 0)), writes(kept ? *kept : *own) {}

    // Before a write into the workbook that is not kept back.
    void TakeTurn() { writes.TakeTurn(sheet, record); }

    // The engine cell format of a file "xf" position (0 with a note past
    // the table).
    int CellFormat(uint32_t position)
    {
        // Format numbers in the file are positions in the styles part. One past its table gives
        // format 0 and is counted, so that the load can report it without failing.
        if (position < indices.cellFormats.size())
            return static_cast<int>(indices.cellFormats[position]);
        ++notes.badStyles;
        return 0;
    }
    int DefaultCellFormat() const
    {
        // Cells and rows without a style take the file's first format, which need not be the
        // engine's format 0.
        return indices.cellFormats.empty() ? 0 : static_cast<int>(indices.cellFormats[0]);
    }

    ISpreadSheet& sheet;
    CWorkbook& workbook;
    const FileIndices& indices;
    SheetOpaqueFilterData& record;
    SheetLoadNotes& notes;
    std::function<void(double)> progress;
    // The string and formula table entries: straight into the workbook when
    // the sheet is loaded alone.
    std::unique_ptr<SheetTableWrites> own;
    SheetTableWrites& writes;
    // Shared formulas by "si": the master's cell and whether the engine
    // holds its formula.
    struct Master
    {
        TCellRef cell;
        bool engine;
    };
    // Filled when a shared formula with text is read, also when the engine could not compile it,
    // so that its followers know to keep their elements as well. A later master with the same
    // number takes the place of the earlier one.
    std::map<uint32_t, Master> masters;
    // The formula texts' shapes parsed so far.
    FormulaShapes shapes;
    // The compiled array formulas whose blocks the rows still being read
    // may hold: their anchor and last row and column.
    struct OpenArray
    {
        TCellRef anchor;
        int lastRow, lastColumn;
    };
    // Added to by compileArray and trimmed by arrayMember once a row past the block is reached. It
    // holds blocks of more than one cell only.
    std::vector<OpenArray> openArrays;
    // The dimension: rows first to last report progress.
    int64_t firstRow = -1, lastRow = -1;
    // The start values describe an empty range, so no progress is reported until SheetDataReader
    // sets the range from a usable dimension.
    int64_t nextProgressRow = 1, lastProgressRow = 0;
    // The value -1 makes a first row without a number of its own row 0.
    int64_t lastRowRead = -1;
};

class DimensionReader : public iCT_SheetDimension_Builder
{
public:
    explicit DimensionReader(SheetLoad& load) : m_load(load) {}
    void set_ref_Attribute(const zvstring& value) override
    {
        const size_t colon = value.find(':');
        // A dimension of one cell has no colon and says nothing useful about progress, so the
        // range stays unset. The same happens when either end has no row.
        if (colon == zvstring::npos)
            return;
        const TCellRef a = CellRefFromText(value.substr(0, colon));
        const TCellRef b = CellRefFromText(value.substr(colon + 1));
        if (a.row < 0 || b.row < 0)
            return;
        // The ends may come in either order, so the smaller one is taken as the first row.
        m_load.firstRow = std::min(a.row, b.row);
        m_load.lastRow = std::max(a.row, b.row);
    }

private:
    SheetLoad& m_load;
};

// "f": kept whole, then read from the kept copy when it ends.
class FormulaReader : public OpaqueBuilder<iCT_CellFormula_Builder_Default>
{
public:
    FormulaReader(XmlNode& node, bool& ended) : OpaqueBuilder<iCT_CellFormula_Builder_Default>(node), m_ended(ended) {}
    // Marks that the element came to its end. The cell interprets the recorded node later, in its
    // own FinishChildren, when its value has been read too.
    void FinishChildren(const XmlName&) override { m_ended = true; }

private:
    bool& m_ended;
};

const zvstring* Attribute(const XmlNode& node, const char16_t* name)
{
    return FindAttribute(node, name);
}

// The column (from 0) of a cell's "r": false when the reference does not
// parse (no letters, no row, a row of 0, or a "$" anywhere). The usual form,
// one to three capital letters and one to seven digits, is read here; any
// other as CellRefFromText reads it.
bool ColumnOfReference(const zvstring& text, int64_t& column)
{
    // For "AB12" the letters give 1 * 26 + 2 = 28, so the column is 27, and the digits give 12,
    // which only has to be above 0. On failure the output is left unchanged.
    const size_t n = text.size();
    size_t i = 0;
    int64_t letters = 0;
    for (; i < n && i < 3 && text[i] >= 'A' && text[i] <= 'Z'; ++i)
        letters = letters * 26 + (text[i] - 'A' + 1);
    // At least one digit must follow the letters, and seven digits fit in 32 bits, so the loop
    // below needs no overflow test.
    if (i > 0 && i < n && n - i <= 7)
    {
        uint32_t row = 0;
        size_t j = i;
        for (; j < n; ++j)
        {
            const unsigned digit = static_cast<unsigned>(text[j]) - '0';
            if (digit > 9)
                break;
            row = row * 10 + digit;
        }
        if (j == n && row > 0)
        {
            column = letters - 1;
            return true;
        }
    }
    const TCellRef ref = CellRefFromText(text);
    // CellRefFromText ignores what comes after the digits, so it would take "A1$" for A1. The loop
    // over the text is what refuses a "$" in such a place.
    bool good = ref.col >= 0 && ref.row >= 0;
    for (unsigned short c : text)
        if (c == '$')
            good = false;
    if (good)
        column = ref.col;
    return good;
}

class CellReader final : public iCT_Cell_Builder
{
public:
    // The cell's real position is not known before its attributes have been read, so it is made at
    // row 0, column 0 and replaced in FinishAttributes. The last column is a reference into the
    // row reader, through which one cell tells the next where it stood.
    CellReader(SheetLoad& load, uint32_t row, int64_t& lastColumn, XmlNode::ChildList* keptRow)
        : m_load(load), m_row(row), m_lastColumn(lastColumn), m_keptRow(keptRow), m_cell(0, 0)
    {
        m_cell.formatIndex = load.DefaultCellFormat();
    }

    void set_r_Attribute(const zvstring& value) override
    {
        m_hasR = true;
        // The column is worked out at once, and the text is copied only in the cases where
        // CellRefText will need it. That condition must cover each case in which FinishAttributes
        // finds the cell past the grid.
        m_rGood = ColumnOfReference(value, m_rColumn);
        // The text itself is kept only where it may be written back: for a
        // cell past the grid or at a reference that does not parse.
        if (!m_rGood || m_rColumn > 255 || m_row > 65535)
            m_rText = value;
    }
    void set_s_Attribute(unsigned int value) override
    {
        m_s = value;
        m_hasS = true;
    }
    void set_t_Attribute(ST_CellType::Values value) override { m_type = value; }
    void set_cm_Attribute(unsigned int value) override
    {
        m_extra.flags |= SheetOpaqueFilterData::kHasCm;
        m_extra.cm = value;
    }
    void set_vm_Attribute(unsigned int value) override
    {
        m_extra.flags |= SheetOpaqueFilterData::kHasVm;
        m_extra.vm = value;
    }
    void set_ph_Attribute(bool value) override
    {
        SetBit(m_extra.flags, SheetOpaqueFilterData::kHasPh, SheetOpaqueFilterData::kPh, value);
    }

    // Settles where the cell stands and which of two roads it takes. A cell inside 256 columns and
    // 65536 rows is built for the engine; one outside is recorded as an element, and from then on
    // m_kept makes each child go into that node. The row's last column is updated on both roads.
    void FinishAttributes() override
    {
        // The column: from "r" (its row must be this row's), else the next
        // after the previous cell.
        int64_t column = m_lastColumn + 1;
        // A reference that does not parse is counted, and the cell is placed as if it had none.
        // The row reader starts the last column at -1, so a first cell without a reference lands
        // in column 0.
        if (m_hasR)
        {
            if (m_rGood)
                column = m_rColumn;
            else
                ++m_load.notes.badReferences;
        }
        m_column = column;
        m_lastColumn = column;
        m_beyond = m_row > 65535 || column > 255;
        if (m_beyond)
        {
            // Kept as read, with the reference it is at.
            ++m_load.notes.cellsBeyond;
            // In a row that is itself past the grid the cell joins the row's recorded children. In
            // a row inside the grid it goes into the record's list for that row, from which
            // RowWriter takes it after the engine's cells.
            XmlNode::ChildList* target = m_keptRow;
            if (!target)
                target = &m_load.record.cellsBeyond[m_row];
            target->emplace_back(MainName(u"c"), XmlNode());
            // The pointer refers into a vector and holds until the next cell is added to it. A
            // cell ends before the next one begins, so it lasts as long as this reader needs it.
            m_kept = &target->back().second;
            SetAttribute(*m_kept, u"r", CellRefText());
            if (m_hasS)
                SetAttribute(*m_kept, u"s", Decimal(m_s));
            // The type is left out when it is the number type, which is also what an absent
            // attribute means.
            if (m_type != ST_CellType::n)
                SetAttribute(*m_kept, u"t", zvstring(ST_CellType::Strings[m_type]));
            if (m_extra.flags & SheetOpaqueFilterData::kHasCm)
                SetAttribute(*m_kept, u"cm", Decimal(m_extra.cm));
            if (m_extra.flags & SheetOpaqueFilterData::kHasVm)
                SetAttribute(*m_kept, u"vm", Decimal(m_extra.vm));
            if (m_extra.flags & SheetOpaqueFilterData::kHasPh)
                SetAttribute(*m_kept, u"ph", Ascii(m_extra.flags & SheetOpaqueFilterData::kPh ? "1" : "0"));
            return;
        }
        // A fresh cell at the real position replaces the one made in the constructor, so the
        // format has to be set again after it.
        m_cell = TCell(static_cast<int>(m_row), static_cast<int>(column));
        m_cell.formatIndex = m_hasS ? m_load.CellFormat(m_s) : m_load.DefaultCellFormat();
    }

    iCT_CellFormula_Builder* GetfBuilder() override
    {
        if (m_kept)
            return new OpaqueBuilder<iCT_CellFormula_Builder_Default>(keptChild(u"f"));
        return new FormulaReader(*StartFormula(), m_formulaEnded);
    }
    // The node that records an "f" of a cell in the grid (null for a cell
    // kept as read), and its end: what GetfBuilder's reader does, for a
    // reader that records the element itself.
    XmlNode* StartFormula()
    {
        if (m_kept)
            return nullptr;
        // A second formula element in one cell would replace the first.
        m_formula.reset(new XmlNode);
        return m_formula.get();
    }
    void FormulaEnded() { m_formulaEnded = true; }
    void Set_v_Leaf(const zvstring& value) override
    {
        if (m_kept)
        {
            keptChild(u"v").Text() = value;
            return;
        }
        // The type must be known here to tell whether the text is to be read as a number, which
        // works because attributes are delivered before children.
        m_hasValue = true;
        // A number, the usual value, is read at once rather than copied.
        m_numberRead = ReadAsNumber() && ParseNumber(value, m_number);
        // Either the number or the text is held, not both. The text is cleared for a number so
        // that a second value element does not leave an older text behind.
        if (m_numberRead)
            m_value.clear();
        else
            m_value = value;
    }
    iCT_Rst_Builder* GetisBuilder() override
    {
        if (m_kept)
            return new OpaqueBuilder<iCT_Rst_Builder_Default>(keptChild(u"is"));
        // The callbacks below refer to members of this cell reader, so the reader must outlive the
        // string reader it hands out.
        TCell& cell = m_cell;
        bool& inlineRead = m_inline;
        SheetLoad& load = m_load;
        return new RstReader(
            m_load.workbook, nullptr, true,
            m_load.indices.fonts.empty() ? -1 : static_cast<int>(m_load.indices.fonts[0]),
            [&cell, &inlineRead](int index) {
                cell.value = TCellData::String(index);
                inlineRead = true;
            },
            [&load, &cell](CsString* text, bool merge) {
                return load.writes.AddString(text, merge, cell.Row(), cell.Col());
            },
            [&load] { load.TakeTurn(); });
    }
    // Inside the grid the extension list gets no builder, while for a cell past the grid it is
    // recorded like the other children.
    iCT_ExtensionList_Builder* GetextLstBuilder() override
    {
        if (m_kept)
            return new OpaqueBuilder<iCT_ExtensionList_Builder_Default>(keptChild(u"extLst"));
        return nullptr;
    }

    // Finishes a grid cell in a fixed order: the value, then the formula, then the record, then
    // the sheet. The formula may put an entry for this cell into the record, which must see the
    // cell's final value, and the cell goes into the sheet last because it carries the indices
    // found on the way.
    void FinishChildren(const XmlName&) override
    {
        if (m_beyond)
            return;
        const int key = m_cell.key;
        // A string in the formula goes into the workbook's string table: the
        // sheet's turn is taken before the value's own string is kept back,
        // as this cell is not in the sheet yet to be given its index later.
        if (m_formula && m_formulaEnded && m_formula->Text().find('"') != zvstring::npos)
            m_load.TakeTurn();
        readValue();
        std::unique_ptr<Formula> formula;
        // A formula counts only when its element came to its end. Cells without one are looked up
        // in the open array blocks, and the lookup is skipped when there are none, which is the
        // usual case.
        if (m_formula && m_formulaEnded)
            formula = readFormula();
        else if (!m_formula && !m_load.openArrays.empty())
            formula = arrayMember();
        if (formula)
        {
            try
            {
                m_cell.formulaIndex = m_load.writes.AddFormula(formula.release(), m_cell.Row(), m_cell.Col());
            }
            catch (const CsException&)
            {
                // When the formula cannot be added, the cell keeps its value and goes on without a
                // formula.
                m_cell.formulaIndex = -1;
            }
        }
        const auto kept = m_load.record.formulas.find(key);
        if (kept != m_load.record.formulas.end())
        {
            // The cell stays in the sheet to carry its kept formula, even
            // without a value.
            if (m_cell.value.type == TCellData::EEmpty)
                m_cell.value.type = TCellData::EEmptyAlt;
            // The value's kind and bits are a fingerprint of the cell as loaded. At save
            // CellWriter writes the kept formula of a cell without an engine formula only while
            // both still match, so a cell that was given a new value loses the old formula.
            kept->second.type = static_cast<uint32_t>(m_cell.value.type);
            kept->second.valueBits = m_cell.value.Bits();
        }
        // Tested only now because reading the value and the formula may have added to these
        // extras.
        if (m_extra.flags != 0 || !m_extra.valueText.empty())
            m_load.record.cells[key] = m_extra;
        m_load.sheet.SetCellL(m_cell);
    }

private:
    zvstring CellRefText() const
    {
        if (m_hasR)
            return m_rText;
        // The column letters of a position the engine cannot name.
        zvstring letters;
        // Letters have no zero digit, so 1 is taken off before each division. Column 256 from 0
        // gives c = 257: 256 % 26 = 22 is "W", then c = 9 gives "I", and the result is "IW", the
        // column after "IV".
        for (int64_t c = m_column + 1; c > 0; c = (c - 1) / 26)
            letters.insert(letters.begin(), static_cast<unsigned short>('A' + (c - 1) % 26));
        return letters + Decimal(m_row + 1);
    }

    XmlNode& keptChild(const char16_t* local)
    {
        // The reference returned is valid until the next child is added, so callers fill it or
        // finish its builder first.
        m_kept->Children().emplace_back(MainName(local), XmlNode());
        return m_kept->Children().back().second;
    }

    void readValue()
    {
        // An inline string has already set the cell's value, and a value element beside it must
        // not overwrite it.
        if (!m_hasValue || m_inline)
            return;
        switch (m_type)
        {
        case ST_CellType::b:
            m_cell.value = TCellData::Boolean(
                ORX::OfficeOpenXML::DescriptorConverter<bool>::convertFromDescriptor(m_value));
            break;
        case ST_CellType::e:
        {
            uint32_t code = 0;
            // An error text the engine has no code for is kept as text with its type, and the cell
            // stays empty in the engine.
            if (ErrorCode(m_value.data(), m_value.size(), code))
                m_cell.value = TCellData::Error(static_cast<int>(code));
            else
                keepValueText();
            break;
        }
        case ST_CellType::s:
        {
            double d = 0;
            // The start value stands for an unusable position. The range test below stops short of
            // it, so no valid text can produce it.
            uint32_t position = 0xFFFFFFFFu;
            if (ParseNumber(m_value, d) && d >= 0 && d < 4294967295.0 && d == std::floor(d))
                position = static_cast<uint32_t>(d);
            uint32_t index = 0;
            // The file's position is translated to the engine's string index. A position without a
            // string leaves the cell empty and is counted.
            if (m_load.indices.strings.Find(position, index))
                m_cell.value = TCellData::String(static_cast<int>(index));
            else
                ++m_load.notes.badStrings;
            break;
        }
        case ST_CellType::str:
        case ST_CellType::inlineStr:
            // An empty text leaves the cell without a value rather than adding an empty string to
            // the table.
            if (!m_value.empty())
            {
                UnescapeXstring(m_value);
                std::unique_ptr<CsString> text(new CsString);
                text->append(m_value.data(), static_cast<unsigned int>(m_value.size()));
                m_cell.value = TCellData::String(m_load.writes.AddString(text.release(), true, m_cell.Row(), m_cell.Col()));
            }
            break;
        default:
            // The number was parsed when the value element ended. If that failed, the text is kept
            // under the cell's type, so that a save can write it back as it was.
            if (m_numberRead)
                m_cell.value = TCellData::Number(m_number);
            else
                keepValueText();
            break;
        }
    }

    // Whether the value of a cell of this type is read as a number.
    bool ReadAsNumber() const
    {
        // Must agree with readValue: the types listed here are the ones that read the text
        // themselves, and the default branch there relies on the number having been tried. A type
        // added to one switch has to be added to the other.
        switch (m_type)
        {
        case ST_CellType::b:
        case ST_CellType::e:
        case ST_CellType::s:
        case ST_CellType::str:
        case ST_CellType::inlineStr:
            return false;
        default:
            return true;
        }
    }

    void keepValueText()
    {
        // CellWriter writes this text back only while the engine's value is none of number,
        // boolean, string or error, so a value entered later takes its place.
        m_extra.valueType = static_cast<uint32_t>(m_type);
        m_extra.valueText = m_value;
    }

    // The engine formula of the cell, or none with the "f" kept.
    std::unique_ptr<Formula> readFormula()
    {
        // Sorts a formula into one of four outcomes: an array formula or data table kept as a
        // block, a formula with text compiled or kept, a follower of a shared formula rewritten
        // from its master, or no formula at all. A null result after keep means that the record
        // holds the element.
        const XmlNode& f = *m_formula;
        // Most formulas are plain ones without attributes: nothing to look up.
        const bool plain = f.Attributes().empty();
        const zvstring* type = plain ? nullptr : Attribute(f, u"t");
        const TCellRef here(static_cast<int>(m_row), static_cast<int>(m_column));
        // The recalculation marks are remembered apart from the formula, since the engine's
        // formula has no place for them and FormulaWriter writes them back.
        if (const zvstring* ca = plain ? nullptr : Attribute(f, u"ca"))
            SetBit(m_extra.flags, SheetOpaqueFilterData::kHasCa, SheetOpaqueFilterData::kCa, TrueWord(*ca));
        if (const zvstring* aca = plain ? nullptr : Attribute(f, u"aca"))
            SetBit(m_extra.flags, SheetOpaqueFilterData::kHasAca, SheetOpaqueFilterData::kAca, TrueWord(*aca));
        if (type && (*type == zvstring(L"array") || *type == zvstring(L"dataTable")))
        {
            keep(true);
            return *type == zvstring(L"array") ? compileArray(here) : nullptr;
        }
        uint32_t si = 0;
        bool hasSi = false;
        if (const zvstring* text = plain ? nullptr : Attribute(f, u"si"))
        {
            double d = 0;
            // The number is parsed as a double and must fit 32 bits. A bad one is treated as if
            // the attribute were absent.
            if (ParseNumber(*text, d) && d >= 0 && d < 4294967295.0)
            {
                si = static_cast<uint32_t>(d);
                hasSi = true;
            }
        }
        const bool shared = type && *type == zvstring(L"shared");
        std::unique_ptr<Formula> formula;
        if (!f.Text().empty())
        {
            formula.reset(new Formula);
            try
            {
                // The parser throws for a text it cannot compile. That is an expected outcome here
                // and not an error of the load: the element is kept and the cell shows its stored
                // value.
                m_load.shapes.Parse(f.Text(), m_load.sheet, *formula);
            }
            catch (const CsException&)
            {
                formula.reset();
            }
            // The master is noted before the failure is handled, so that followers find it in
            // either case. Its flag tells them whether to rewrite the engine's formula or to be
            // kept as text.
            if (hasSi && shared)
                m_load.masters[si] = SheetLoad::Master{here, formula != nullptr};
            if (!formula)
            {
                ++m_load.notes.formulasKept;
                keep(false);
            }
            return formula;
        }
        // An element without text and without a shared number says nothing about a formula, so the
        // cell has only its value. The same holds below for a number whose master has not been
        // read.
        if (!hasSi)
            return nullptr;
        const auto master = m_load.masters.find(si);
        if (master == m_load.masters.end())
            return nullptr;
        if (master->second.engine)
        {
            // The master's formula index is read from the sheet and not remembered, so the sheet
            // must hold the master by now. It does, since a cell is put into the sheet when it
            // ends.
            TCell source(master->second.cell);
            if (m_load.sheet.GetCellCopy(source) && source.formulaIndex >= 0)
            {
                try
                {
                    // The formula is fetched through the collector that added it, because a sheet
                    // with writes kept back may not have it in the workbook's table yet.
                    const Formula* base = m_load.writes.GetFormula(source.formulaIndex);
                    formula.reset(base->RewriteFormulaForCell(master->second.cell, here, m_load.workbook.Functions()));
                    return formula;
                }
                catch (const CsException&)
                {
                    return nullptr;
                }
            }
            return nullptr;
        }
        // A follower of a master kept as text stays with it.
        ++m_load.notes.formulasKept;
        keep(false);
        return nullptr;
    }

    // The range of an array formula or data table anchored here ("ref"
    // from this cell to its last cell), when it holds more than this cell.
    void keepArrayRange()
    {
        // Notes the extent of a block so that a lookup from any of its cells can find the anchor.
        // An array over B2:C5 gives the key of B2 with last row 4 and last column 2.
        const zvstring* type = Attribute(*m_formula, u"t");
        const zvstring* ref = Attribute(*m_formula, u"ref");
        if (!type || (*type != zvstring(L"array") && *type != zvstring(L"dataTable")) || !ref)
            return;
        const size_t colon = ref->find(':');
        if (colon == zvstring::npos)
            return;
        const TCellRef first = CellRefFromText(ref->substr(0, colon));
        const TCellRef last = CellRefFromText(ref->substr(colon + 1));
        // The range must start at this cell, run forward, lie inside the grid and hold more than
        // one cell. For a single cell the entry in the formulas is enough.
        if (first.row != m_cell.Row() || first.col != m_cell.Col() || last.row < first.row || last.col < first.col ||
            last.row > ORX::TB_Engine::kMaxRow || last.col > ORX::TB_Engine::kMaxCol || last == first)
            return;
        // Anchors come in reading order; a file's rows out of order are put
        // in their place.
        std::vector<SheetOpaqueFilterData::ArrayRange>& arrays = m_load.record.arrays;
        const SheetOpaqueFilterData::ArrayRange range{m_cell.key, last.row, last.col};
        // The list stays sorted by anchor, which the binary searches in ArrayFormulaAt and
        // KeptFormulaText depend on. Anchors read in order land at the end, so the insertion is
        // usually cheap.
        arrays.insert(std::upper_bound(arrays.begin(), arrays.end(), range,
                                       [](const SheetOpaqueFilterData::ArrayRange& a,
                                          const SheetOpaqueFilterData::ArrayRange& b) { return a.anchor < b.anchor; }),
                      range);
        // The largest distance from an anchor's row to its last row. KeptFormulaText uses it to
        // decide how many rows up it has to look for a block that may cover a cell.
        m_load.record.tallestArray = std::max(m_load.record.tallestArray, last.row - first.row);
    }

    static bool TrueWord(const zvstring& text)
    {
        return text == zvstring(L"1") || text == zvstring(L"true") || text == zvstring(L"on");
    }

    // The tExp naming an array formula's anchor, the formula of each cell
    // of its block.
    static std::unique_ptr<Formula> arrayCell(const TCellRef& anchor)
    {
        // One token byte, then the row and the column with their low bytes first. An anchor at row
        // 258, column 3 gives 01 02 01 03 00. IsArrayCell recognises exactly this length and first
        // byte.
        const std::vector<unsigned char> exp = {
            0x01, static_cast<unsigned char>(anchor.row & 0xFF), static_cast<unsigned char>(anchor.row >> 8),
            static_cast<unsigned char>(anchor.col & 0xFF), static_cast<unsigned char>(anchor.col >> 8)};
        return std::unique_ptr<Formula>(new Formula(exp, std::vector<unsigned char>()));
    }

    // The kept array formula anchored here compiled for the engine, which
    // then evaluates its block: the anchor's formula; none when the engine
    // does not compile its text (the block keeps its cached values).
    std::unique_ptr<Formula> compileArray(const TCellRef& here)
    {
        // Finds the entry that keep has just made for this cell, so it must be called after keep
        // and not before. The text is read from there because the cell's own node has been moved
        // away.
        SheetOpaqueFilterData::KeptFormula& kept = m_load.record.formulas[m_cell.key];
        if (kept.f.Text().empty())
            return nullptr;
        TCellRef last = here;
        if (const zvstring* ref = Attribute(kept.f, u"ref"))
        {
            const size_t colon = ref->find(':');
            const TCellRef first = CellRefFromText(ref->substr(0, colon));
            last = colon == zvstring::npos ? first : CellRefFromText(ref->substr(colon + 1));
            // A range that does not start here or leaves the grid cannot be evaluated as a block,
            // so the element stays kept as text and the cells keep their stored values.
            if (first != here || last.row < here.row || last.col < here.col || last.row > ORX::TB_Engine::kMaxRow ||
                last.col > ORX::TB_Engine::kMaxCol)
                return nullptr;
        }
        Formula formula;
        try
        {
            m_load.shapes.Parse(kept.f.Text(), m_load.sheet, formula);
        }
        catch (const CsException&)
        {
            return nullptr;
        }
        // A compilation that leaves no bytes or no tokens counts as a failure. The length of the
        // tokens is stored beside the bytes below, and a stored length of 0 is how ArrayFormulaAt
        // knows that a block was not compiled.
        const unsigned total = formula.TotalByteStreamLen();
        if (total == 0 || formula.TokenByteLen() == 0)
            return nullptr;
        kept.arrayFormula.resize(total);
        formula.CopyFormulaBytes(kept.arrayFormula.data(), total);
        kept.arrayTokens = formula.TokenByteLen();
        // A block of one cell has no other members to look for, so only larger ones are opened for
        // the cells that follow.
        if (last != here)
            m_load.openArrays.push_back(SheetLoad::OpenArray{here, last.row, last.col});
        return arrayCell(here);
    }

    // The formula of a cell without one of its own that lies in the block
    // of a compiled array formula read before it.
    std::unique_ptr<Formula> arrayMember()
    {
        std::vector<SheetLoad::OpenArray>& open = m_load.openArrays;
        const int row = m_cell.Row(), col = m_cell.Col();
        // Blocks that end above this row are dropped, which keeps the list short in sheets with
        // many array formulas. It relies on rows arriving from top to bottom.
        open.erase(std::remove_if(open.begin(), open.end(),
                                  [row](const SheetLoad::OpenArray& a) { return a.lastRow < row; }),
                   open.end());
        // The anchor's own position is left out: it got its formula when it was compiled. With an
        // array over B2:C5 a plain cell at C3 gets the token that names B2.
        for (const SheetLoad::OpenArray& a : open)
            if (row >= a.anchor.row && col >= a.anchor.col && col <= a.lastColumn && !(row == a.anchor.row && col == a.anchor.col))
                return arrayCell(a.anchor);
        return nullptr;
    }

    void keep(bool block)
    {
        // The range must be read before the node is moved into the record below, because it comes
        // from the node's attributes.
        if (block)
            keepArrayRange();
        SheetOpaqueFilterData::KeptFormula& kept = m_load.record.formulas[m_cell.key];
        kept.f = std::move(*m_formula);
        kept.block = block;
    }

    SheetLoad& m_load;
    uint32_t m_row;
    int64_t& m_lastColumn;
    XmlNode::ChildList* m_keptRow;
    int64_t m_column = 0;
    bool m_hasR = false, m_rGood = false, m_hasS = false, m_beyond = false, m_hasValue = false, m_inline = false;
    int64_t m_rColumn = 0;
    bool m_formulaEnded = false;
    bool m_numberRead = false;
    double m_number = 0;
    zvstring m_rText;
    uint32_t m_s = 0;
    ST_CellType::Values m_type = ST_CellType::n;
    SheetOpaqueFilterData::CellExtra m_extra;
    XmlNode* m_kept = nullptr;
    TCell m_cell;
    zvstring m_value;
    std::unique_ptr<XmlNode> m_formula;
};

// Reads one row and hands its cells a shared last column. Attributes the engine understands gather
// in m_info, and the others, with the exact height, in m_extra. The m_seen flag records whether
// any attribute calls for a row entry in the engine, so plain rows do not create one.
class RowReader final : public iCT_Row_Builder
{
public:
    explicit RowReader(SheetLoad& load) : m_load(load) {}
    void set_r_Attribute(unsigned int value) override
    {
        m_hasR = true;
        m_r = value;
    }
    void set_spans_Attribute(const zvstring&) override {}
    void set_s_Attribute(unsigned int value) override
    {
        m_seen = true;
        m_hasS = true;
        m_s = value;
    }
    void set_customFormat_Attribute(bool value) override
    {
        SetBit(m_extra.flags, SheetOpaqueFilterData::kHasCustomFormat, SheetOpaqueFilterData::kCustomFormat, value);
    }
    void set_ht_Attribute(double value) override
    {
        m_seen = true;
        m_extra.hasHeight = true;
        m_extra.height = value;
        // The engine keeps the height in twips: 15 points are 300. A value out of range becomes
        // -1, which RowWriter treats as no height. The height as read stays beside it, since the
        // conversion cuts off fractions of a twip.
        const double twips = value * 20;
        m_info.size = twips >= 0 && twips < 2147483647.0 ? static_cast<int32_t>(twips) : -1;
        m_extra.size = m_info.size;
    }
    void set_hidden_Attribute(bool value) override
    {
        m_seen = true;
        m_info.hidden = value;
    }
    void set_customHeight_Attribute(bool value) override
    {
        SetBit(m_extra.flags, SheetOpaqueFilterData::kHasCustomHeight, SheetOpaqueFilterData::kCustomHeight, value);
    }
    void set_outlineLevel_Attribute(unsigned int value) override
    {
        m_seen = true;
        // The level is capped at 7, the deepest outline level the format knows.
        m_info.outlineLevel = static_cast<int32_t>(value > 7 ? 7 : value);
    }
    void set_collapsed_Attribute(bool value) override
    {
        SetBit(m_extra.flags, SheetOpaqueFilterData::kHasCollapsed, SheetOpaqueFilterData::kCollapsed, value);
    }
    void set_thickTop_Attribute(bool value) override
    {
        SetBit(m_extra.flags, SheetOpaqueFilterData::kHasThickTop, SheetOpaqueFilterData::kThickTop, value);
    }
    void set_thickBot_Attribute(bool value) override
    {
        SetBit(m_extra.flags, SheetOpaqueFilterData::kHasThickBot, SheetOpaqueFilterData::kThickBot, value);
    }
    void set_ph_Attribute(bool value) override
    {
        SetBit(m_extra.flags, SheetOpaqueFilterData::kHasRowPh, SheetOpaqueFilterData::kRowPh, value);
    }

    void FinishAttributes() override
    {
        int64_t index = m_load.lastRowRead + 1;
        if (m_hasR)
        {
            // Row numbers in the file count from 1, so 0 is counted as a bad reference and the row
            // follows the previous one.
            if (m_r == 0)
                ++m_load.notes.badReferences;
            else
                index = static_cast<int64_t>(m_r) - 1;
        }
        // The index is held in 32 bits and clamped if it does not fit, while the position for the
        // next row keeps the full number.
        m_index = index > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(index);
        m_load.lastRowRead = index;
        if (m_index > 65535)
        {
            // The whole row is kept as read.
            m_load.record.rowsBeyond.emplace_back(MainName(u"row"), XmlNode());
            m_kept = &m_load.record.rowsBeyond.back().second;
            XmlNode& row = *m_kept;
            SetAttribute(row, u"r", Decimal(static_cast<uint64_t>(m_index) + 1));
            if (m_hasS)
                SetAttribute(row, u"s", Decimal(m_s));
            const uint32_t fl = m_extra.flags;
            if (fl & SheetOpaqueFilterData::kHasCustomFormat)
                SetAttribute(row, u"customFormat", Ascii(fl & SheetOpaqueFilterData::kCustomFormat ? "1" : "0"));
            if (m_extra.hasHeight)
                SetAttribute(row, u"ht", NumberText(m_extra.height));
            if (m_info.hidden)
                SetAttribute(row, u"hidden", Ascii("1"));
            if (fl & SheetOpaqueFilterData::kHasCustomHeight)
                SetAttribute(row, u"customHeight", Ascii(fl & SheetOpaqueFilterData::kCustomHeight ? "1" : "0"));
            if (m_info.outlineLevel)
                SetAttribute(row, u"outlineLevel", Decimal(static_cast<uint32_t>(m_info.outlineLevel)));
            if (fl & SheetOpaqueFilterData::kHasCollapsed)
                SetAttribute(row, u"collapsed", Ascii(fl & SheetOpaqueFilterData::kCollapsed ? "1" : "0"));
            return;
        }
        if (m_hasS)
            m_info.cellFormatIndex = m_load.CellFormat(m_s);
        // Only attributes that matter to the engine create a row entry. Flags it does not know go
        // into the record alone, under the row's index.
        if (m_seen)
            m_load.sheet.Rows().Set(static_cast<int>(m_index), m_info);
        if (m_extra.flags != 0 || m_extra.hasHeight)
            m_load.record.rows[m_index] = m_extra;
    }

    iCT_Cell_Builder* GetcBuilder() override
    {
        return new CellReader(m_load, m_index, m_lastColumn, m_kept ? &m_kept->Children() : nullptr);
    }
    // The reader of a cell of this row made in place, as GetcBuilder makes it.
    void EmplaceCell(std::optional<CellReader>& cell)
    {
        cell.emplace(m_load, m_index, m_lastColumn, m_kept ? &m_kept->Children() : nullptr);
    }
    iCT_ExtensionList_Builder* GetextLstBuilder() override { return nullptr; }

    void FinishChildren(const XmlName&) override
    {
        // A row past the grid that holds nothing but its number is not kept.
        if (m_kept && m_kept->Children().empty() && m_kept->Attributes().size() == 1 &&
            &m_load.record.rowsBeyond.back().second == m_kept)
        {
            m_load.record.rowsBeyond.pop_back();
            m_kept = nullptr;
        }
        const int64_t r = m_index;
        // Progress is reported for rows inside the dimension and moves forward only. With rows 10
        // to 19, row 14 reports (14 + 1 - 10) / 10 = 0.5. A row that comes again or out of order
        // reports nothing.
        if (r >= m_load.nextProgressRow && r <= m_load.lastProgressRow)
        {
            m_load.nextProgressRow = r + 1;
            const double total = static_cast<double>(m_load.lastProgressRow - m_load.firstRow + 1);
            m_load.progress(static_cast<double>(r + 1 - m_load.firstRow) / total);
        }
    }

private:
    SheetLoad& m_load;
    bool m_hasR = false, m_hasS = false, m_seen = false;
    uint32_t m_r = 0, m_s = 0, m_index = 0;
    int64_t m_lastColumn = -1;
    TRowColInfo m_info;
    SheetOpaqueFilterData::RowExtra m_extra;
    XmlNode* m_kept = nullptr;
};

class SheetDataReader : public iCT_SheetData_Builder
{
public:
    explicit SheetDataReader(SheetLoad& load) : m_load(load)
    {
        // A dimension of more than one row divides the sheet's progress.
        if (load.firstRow >= 0 && load.lastRow > load.firstRow)
        {
            load.nextProgressRow = load.firstRow;
            load.lastProgressRow = load.lastRow;
        }
    }
    iCT_Row_Builder* GetrowBuilder() override { return new RowReader(m_load); }
    ORX::OfficeOpenXML::ParsingState* NewOwnState(ORX::OfficeOpenXML::ParsingHandler* handler,
                                                  ORX::OfficeOpenXML::ParsingState* parent) override;
    SheetLoad& Load() { return m_load; }

private:
    SheetLoad& m_load;
};

// Whether sheetData is read by SheetDataState (else by the generated states).
std::atomic<bool> g_directSheetData{true};

// Reads sheetData without a parsing state and a builder allocated for each
// element: rows, their cells and the cells' values go straight to a row
// reader and a cell reader made in place, with the attributes of the usual
// row ("r", "spans") and cell ("r", "s", "t") converted here, and a cell's
// formula recorded into its node here. Whatever else comes (other
// attributes, inline strings, extension lists,
// elements the types do not know) is read as the generated states read it,
// with this state's readers as their builders, so the load is the same on
// either road, errors and their lines included.
class SheetDataState : public ORX::OfficeOpenXML::ParsingState
{
public:
    SheetDataState(ORX::OfficeOpenXML::ParsingHandler* handler, ORX::OfficeOpenXML::ParsingState* parent,
                   SheetDataReader* reader)
        : ParsingState(handler, parent), m_reader(reader), m_codes(Codes()) {}
    // The cell goes first because it holds a reference to the row's last column and may hold a
    // pointer into the row's recorded children. The state owns the sheet data reader and deletes
    // it last.
    ~SheetDataState() override
    {
        m_cell.reset();
        m_row.reset();
        delete m_reader;
    }

    void Initialize(const XmlName& name, const ORX::OfficeOpenXML::AttributeList& attributes) override
    {
        ORX::OfficeOpenXML::BindingTableState::InitializeBuilder(CT_SheetData_State::Type, m_reader, name,
                                                                  attributes);
    }

    // The depth is the whole state machine: it says which element is open, so the same name means
    // different things at different levels. An expected child moves it one step down; an
    // unexpected one is handed to a state of its own, which leaves the depth as it is until the
    // parser returns here.
    void StartElement(const XmlName& name, const ORX::OfficeOpenXML::AttributeList& attributes) override
    {
        using ORX::OfficeOpenXML::BindingTableState;
        const unsigned int local = name.GetLocalName();
        switch (m_depth)
        {
        case kInSheetData:
            if (local == m_codes.row)
            {
                // Making the row in place ends any earlier one and reuses its storage. The depth
                // is set before the attributes are read.
                m_row.emplace(m_reader->Load());
                m_depth = kInRow;
                startRow(name, attributes);
                return;
            }
            BindingTableState::StartChild(CT_SheetData_State::Type, m_reader, *this, name, attributes);
            return;
        case kInRow:
            if (local == m_codes.c)
            {
                m_row->EmplaceCell(m_cell);
                m_depth = kInCell;
                startCell(name, attributes);
                return;
            }
            BindingTableState::StartChild(CT_Row_State::Type, &*m_row, *this, name, attributes);
            return;
        case kInCell:
            if (local == m_codes.v)
            {
                // Its attributes are not read; its text is collected to the end tag.
                m_text.clear();
                m_depth = kInValue;
                return;
            }
            if (local == m_codes.f)
                if (XmlNode* formula = m_cell->StartFormula())
                {
                    // Recorded whole, as a recording state would record it.
                    formula->Attributes().insert(formula->Attributes().end(), attributes.begin(), attributes.end());
                    m_formula = formula;
                    m_depth = kInFormula;
                    return;
                }
            BindingTableState::StartChild(CT_Cell_State::Type, &*m_cell, *this, name, attributes);
            return;
        case kInFormula:
        {
            // An element inside a formula is recorded as its child.
            XmlNode::ChildList& children = m_formula->Children();
            // The child's node lives in the formula's list, and the recording state fills it until
            // its end tag. The next child is added only after that, so the reference holds.
            children.emplace_back(name, XmlNode());
            changeToOpaqueState(children.back().second, nullptr)->Initialize(name, attributes);
            return;
        }
        default:
            // An element inside a value is skipped with its subtree.
            changeToSkipState(name, attributes);
            return;
        }
    }

    // Steps one level up and passes the end on to the reader concerned. A reader is finished
    // before it is destroyed, as finishing is what puts the cell or the row into the sheet.
    void EndElement(const XmlName& name) override
    {
        switch (m_depth)
        {
        case kInValue:
            m_depth = kInCell;
            m_cell->Set_v_Leaf(m_text);
            return;
        case kInFormula:
            m_depth = kInCell;
            m_cell->FormulaEnded();
            return;
        case kInCell:
            m_depth = kInRow;
            m_cell->FinishChildren(name);
            m_cell.reset();
            return;
        case kInRow:
            m_depth = kInSheetData;
            m_row->FinishChildren(name);
            m_row.reset();
            return;
        default:
            m_reader->FinishChildren(name);
            // The state ends itself with its element. Nothing may touch a member after this point,
            // and the destructor deletes the reader that was finished just above.
            delete this;
            return;
        }
    }

    // The parser may deliver one text in several pieces, so value and formula texts are appended
    // to and interpreted only at the end tag.
    void CharacterData(const zvstring& text) override
    {
        switch (m_depth)
        {
        case kInValue: m_text += text; return;
        case kInFormula: m_formula->Text() += text; return;
        case kInCell: m_cell->Contents(text); return;
        case kInRow: m_row->Contents(text); return;
        default: m_reader->Contents(text); return;
        }
    }

private:
    enum Depth : uint8_t { kInSheetData, kInRow, kInCell, kInValue, kInFormula };

    struct NameCodes
    {
        unsigned int row, c, v, f, r, s, t, spans;
    };
    // Working out a code builds a string and hashes it, so the codes are made once for the process
    // and every state refers to the same set.
    static const NameCodes& Codes()
    {
        static const NameCodes codes = {MainName(u"row").GetLocalName(), MainName(u"c").GetLocalName(),
                                        MainName(u"v").GetLocalName(),   MainName(u"f").GetLocalName(),
                                        MainName(u"r").GetLocalName(),
                                        MainName(u"s").GetLocalName(),   MainName(u"t").GetLocalName(),
                                        MainName(u"spans").GetLocalName()};
        return codes;
    }

    // The attributes in document order, each the first of its name; false
    // when one is not among the names given or comes twice.
    template <size_t N>
    bool OnlyThese(const ORX::OfficeOpenXML::AttributeList& attributes, const unsigned int (&names)[N],
                   const zvstring* (&found)[N])
    {
        // For a cell with "r" and "s" the first two places are filled and the third stays null. An
        // attribute outside the list, such as "cm", makes the result false, and the caller starts
        // over on the general road; no setter has been called by then.
        for (size_t i = 0; i < N; ++i)
            found[i] = nullptr;
        for (const ORX::OfficeOpenXML::Attribute& a : attributes)
        {
            const unsigned int local = a.first.GetLocalName();
            size_t i = 0;
            while (i < N && names[i] != local)
                ++i;
            if (i == N || found[i])
                return false;
            found[i] = &a.second;
        }
        return true;
    }

    void startRow(const XmlName& name, const ORX::OfficeOpenXML::AttributeList& attributes)
    {
        using ORX::OfficeOpenXML::BindingTableState;
        const unsigned int names[] = {m_codes.r, m_codes.spans};
        const zvstring* found[2];
        if (!OnlyThese(attributes, names, found))
        {
            BindingTableState::InitializeBuilder(CT_Row_State::Type, &*m_row, name, attributes);
            return;
        }
        RowReader& row = *m_row;
        // The setters are called between InitializeElement and FinishAttributes, as the general
        // road does it. FinishAttributes fixes the position of the row and must see the attributes
        // first.
        row.InitializeElement(name);
        if (found[0])
            row.set_r_Attribute(static_cast<unsigned int>(
                BindingTableState::Convert(ORX::OfficeOpenXML::kValueUnsigned, nullptr, *found[0]).number));
        if (found[1])
            row.set_spans_Attribute(*found[1]);
        row.FinishAttributes();
    }

    void startCell(const XmlName& name, const ORX::OfficeOpenXML::AttributeList& attributes)
    {
        using ORX::OfficeOpenXML::BindingTableState;
        const unsigned int names[] = {m_codes.r, m_codes.s, m_codes.t};
        const zvstring* found[3];
        if (!OnlyThese(attributes, names, found))
        {
            BindingTableState::InitializeBuilder(CT_Cell_State::Type, &*m_cell, name, attributes);
            return;
        }
        // Same order of calls as for a row. The type has to be set before the value element
        // arrives, since Set_v_Leaf decides by it whether to read a number.
        CellReader& cell = *m_cell;
        cell.InitializeElement(name);
        if (found[0])
            cell.set_r_Attribute(*found[0]);
        if (found[1])
            cell.set_s_Attribute(static_cast<unsigned int>(
                BindingTableState::Convert(ORX::OfficeOpenXML::kValueUnsigned, nullptr, *found[1]).number));
        if (found[2])
            cell.set_t_Attribute(CellType(*found[2]));
        cell.FinishAttributes();
    }

    // A cell's "t" as the type's enumeration reads it; the one-letter values
    // are found here.
    static ST_CellType::Values CellType(const zvstring& text)
    {
        // The four common one-letter types are answered without a search. Any other text, unknown
        // ones included, goes through the general conversion, so both roads treat it alike.
        if (text.size() == 1)
            switch (text[0])
            {
            case 'n': return ST_CellType::n;
            case 's': return ST_CellType::s;
            case 'b': return ST_CellType::b;
            case 'e': return ST_CellType::e;
            default: break;
            }
        return static_cast<ST_CellType::Values>(
            ORX::OfficeOpenXML::BindingTableState::Convert(ORX::OfficeOpenXML::kValueEnum, &ST_CellType::Table, text)
                .number);
    }

    SheetDataReader* m_reader;
    const NameCodes& m_codes;
    Depth m_depth = kInSheetData;
    // Holding the readers as optional members spares an allocation for each row and cell. The row
    // must not be replaced while a cell is open, which the depth rules out.
    std::optional<RowReader> m_row;
    std::optional<CellReader> m_cell;
    zvstring m_text;
    XmlNode* m_formula = nullptr;  // the cell's formula being recorded
};

ORX::OfficeOpenXML::ParsingState* SheetDataReader::NewOwnState(ORX::OfficeOpenXML::ParsingHandler* handler,
                                                               ORX::OfficeOpenXML::ParsingState* parent)
{
    // A null result leaves sheetData to the generated states with this reader as their builder.
    // With a state returned, the reader belongs to that state.
    if (!g_directSheetData.load(std::memory_order_relaxed))
        return nullptr;
    return new SheetDataState(handler, parent, this);
}

class ColumnReader : public iCT_Col_Builder
{
public:
    explicit ColumnReader(SheetLoad& load) : m_load(load) {}
    void set_min_Attribute(unsigned int value) override
    {
        m_min = value;
        m_hasMin = true;
    }
    void set_max_Attribute(unsigned int value) override
    {
        m_max = value;
        m_hasMax = true;
    }
    void set_width_Attribute(double value) override
    {
        m_extra.hasWidth = true;
        m_extra.width = value;
        // The conversion depends on the workbook's column units. A width outside the accepted
        // range becomes -1, meaning none. Both the width as read and the twips it gave are
        // remembered, so that a save can tell whether the column was resized.
        m_info.size = value >= 0 && value < 1e9 ? m_load.indices.columnUnits.XlsxWidthToTwips(value) : -1;
        m_extra.size = m_info.size;
    }
    void set_style_Attribute(unsigned int value) override
    {
        m_hasStyle = true;
        m_style = value;
    }
    void set_hidden_Attribute(bool value) override { m_info.hidden = value; }
    void set_bestFit_Attribute(bool value) override
    {
        SetBit(m_extra.flags, SheetOpaqueFilterData::kHasBestFit, SheetOpaqueFilterData::kBestFit, value);
    }
    void set_customWidth_Attribute(bool value) override
    {
        SetBit(m_extra.flags, SheetOpaqueFilterData::kHasCustomWidth, SheetOpaqueFilterData::kCustomWidth, value);
    }
    void set_phonetic_Attribute(bool value) override
    {
        SetBit(m_extra.flags, SheetOpaqueFilterData::kHasPhonetic, SheetOpaqueFilterData::kPhonetic, value);
    }
    void set_outlineLevel_Attribute(unsigned int value) override
    {
        m_info.outlineLevel = static_cast<int32_t>(value > 7 ? 7 : value);
    }
    void set_collapsed_Attribute(bool value) override
    {
        SetBit(m_extra.flags, SheetOpaqueFilterData::kHasColCollapsed, SheetOpaqueFilterData::kColCollapsed, value);
    }
    // Applies a "col" element to its whole range at once. The bounds count from 1 and are both
    // required; a range that is reversed or starts past column 256 is ignored. For 3 to 16384 the
    // engine gets columns 2 to 255, and the record keeps 16383 as the last one, from which
    // ColumnWriter restores the 16384.
    void FinishAttributes() override
    {
        if (!m_hasMin || !m_hasMax || m_min == 0 || m_min > 256 || m_max < m_min)
            return;
        if (m_hasStyle)
            m_info.cellFormatIndex = m_load.CellFormat(m_style);
        const int first = static_cast<int>(m_min - 1);
        const int last = static_cast<int>(m_max - 1 > 255 ? 255 : m_max - 1);
        m_load.sheet.Columns().Set(first, last, m_info);
        m_extra.last = m_max - 1;
        if (m_extra.flags != 0 || m_extra.hasWidth || m_max > 256)
            m_load.record.columns[static_cast<uint32_t>(first)] = m_extra;
    }

private:
    SheetLoad& m_load;
    bool m_hasMin = false, m_hasMax = false, m_hasStyle = false;
    uint32_t m_min = 0, m_max = 0, m_style = 0;
    TRowColInfo m_info;
    SheetOpaqueFilterData::ColumnExtra m_extra;
};

class ColumnsReader : public iCT_Cols_Builder
{
public:
    explicit ColumnsReader(SheetLoad& load) : m_load(load) {}
    iCT_Col_Builder* GetcolBuilder() override { return new ColumnReader(m_load); }

private:
    SheetLoad& m_load;
};

// The pane type of an ST_Pane value.
TPane::TPaneType PaneType(uint32_t value)
{
    // Translates by name rather than by number, since the two enumerations need not count alike.
    // PaneValue is the way back, and both fall to the top left pane for anything else.
    switch (value)
    {
    case ST_Pane::bottomRight: return TPane::EBottomRight;
    case ST_Pane::topRight: return TPane::ETopRight;
    case ST_Pane::bottomLeft: return TPane::EBottomLeft;
    default: return TPane::ETopLeft;
    }
}

ST_Pane::Values PaneValue(int type)
{
    switch (type)
    {
    case TPane::EBottomRight: return ST_Pane::bottomRight;
    case TPane::ETopRight: return ST_Pane::topRight;
    case TPane::EBottomLeft: return ST_Pane::bottomLeft;
    default: return ST_Pane::topLeft;
    }
}

// A missing attribute and one that is no number both give 0, which the callers take as no split.
double DoubleOf(const zvstring* text)
{
    double d = 0;
    return text && ParseNumber(*text, d) ? d : 0;
}

// Returns the place of the word in the enumeration's string table, which serves as the enumeration
// value. Missing and unknown words give the fallback.
uint32_t EnumOf(const zvstring* text, const wchar_t* const* strings, uint32_t count, uint32_t fallback)
{
    if (!text)
        return fallback;
    for (uint32_t i = 0; i < count; ++i)
        if (*text == zvstring(strings[i]))
            return i;
    return fallback;
}

// The views the engine takes from the kept "sheetViews": each "sheetView"
// in turn (the last one wins).
void TakeSheetViews(const XmlNode& views, ISpreadSheet& sheet, SheetOpaqueFilterData& record)
{
    // Walks through the recorded views after the whole element has been read and passes on what
    // the engine can hold. Within a view the attributes come before the children because a frozen
    // pane without a first cell of its own is placed relative to the view's top-left cell.
    const unsigned viewName = PlainName(u"sheetView").GetLocalName();
    const unsigned paneName = PlainName(u"pane").GetLocalName();
    const unsigned selectionName = PlainName(u"selection").GetLocalName();
    for (const XmlNode::Child& view : views.Children())
    {
        if (view.first.GetLocalName() != viewName)
            continue;
        if (const zvstring* selected = FindAttribute(view.second, u"tabSelected"))
            sheet.SetSheetSelected(TrueText(*selected));
        if (const zvstring* topLeft = FindAttribute(view.second, u"topLeftCell"))
        {
            const TCellRef ref = CellRefFromText(*topLeft);
            // A position outside the engine's grid is left alone, so the sheet keeps the one it
            // has.
            if (ref.row >= 0 && ref.col >= 0 && ref.row <= 65535 && ref.col <= 255)
                sheet.SetTopLeftCell(ref);
        }
        for (const XmlNode::Child& child : view.second.Children())
        {
            if (child.first.GetLocalName() == paneName)
            {
                const uint32_t state = EnumOf(FindAttribute(child.second, u"state"), ST_PaneState::Strings, 3,
                                              ST_PaneState::split);
                // Only frozen panes reach the engine. A split pane, which is also the meaning of a
                // missing state, stays in the recorded element and goes out from there.
                if (state == ST_PaneState::frozen || state == ST_PaneState::frozenSplit)
                {
                    const double y = DoubleOf(FindAttribute(child.second, u"ySplit"));
                    const double x = DoubleOf(FindAttribute(child.second, u"xSplit"));
                    TPane pane;
                    pane.paneType = PaneType(EnumOf(FindAttribute(child.second, u"activePane"), ST_Pane::Strings, 4,
                                                    ST_Pane::topLeft));
                    // For a frozen pane the split counts rows and columns. A count outside the
                    // grid becomes 0, which means no split in that direction.
                    pane.ySplit = y > 0 && y < 65536 ? static_cast<int>(y) : 0;
                    pane.xSplit = x > 0 && x < 256 ? static_cast<int>(x) : 0;
                    // Bit 1 stands for a split between columns and bit 2 for one between rows, so
                    // a pane frozen both ways has 3.
                    pane.splitType = (pane.xSplit > 0 ? 1 : 0) | (pane.ySplit > 0 ? 2 : 0);
                    // The scrolled part's first cell; without one, the
                    // cell after the block.
                    const TCellRef view = sheet.GetTopLeftCell();
                    // With the view at A1, two frozen rows and one frozen column, the scrolled
                    // part starts at row 2, column 1, which is B3. A first cell given by the pane
                    // itself replaces this below.
                    pane.topRow = view.row + pane.ySplit;
                    pane.leftCol = view.col + pane.xSplit;
                    if (const zvstring* text = FindAttribute(child.second, u"topLeftCell"))
                    {
                        const TCellRef ref = CellRefFromText(*text);
                        if (ref.row >= 0 && ref.col >= 0 && ref.row <= 65535 && ref.col <= 255)
                        {
                            pane.topRow = ref.row;
                            pane.leftCol = ref.col;
                        }
                    }
                    sheet.SetFreezePane(pane);
                }
            }
            else if (child.first.GetLocalName() == selectionName)
            {
                const TPane::TPaneType type = PaneType(
                    EnumOf(FindAttribute(child.second, u"pane"), ST_Pane::Strings, 4, ST_Pane::topLeft));
                TCellRef active(0, 0);
                if (const zvstring* text = FindAttribute(child.second, u"activeCell"))
                {
                    const TCellRef ref = CellRefFromText(*text);
                    if (ref.row >= 0 && ref.col >= 0 && ref.row <= 65535 && ref.col <= 255)
                        active = ref;
                }
                std::unique_ptr<TSelection> selection(new TSelection(active));
                // The selected blocks inside the engine's grid.
                if (const zvstring* list = FindAttribute(child.second, u"sqref"))
                    for (size_t start = 0; start < list->size() && selection->ranges.m_count < 1000;)
                    {
                        // The blocks are separated by single blanks, and the last one ends with
                        // the text. Blocks that do not parse or leave the grid are skipped, and
                        // the loop stops at 1000 blocks.
                        size_t end = list->find(' ', start);
                        if (end == zvstring::npos)
                            end = list->size();
                        TSheetArea area;
                        if (end > start && XlsxSheetFeatures::AreaOfRef(list->substr(start, end - start), area) &&
                            area.lastRow <= TB_Engine::kMaxRow && area.lastColumn <= TB_Engine::kMaxCol)
                            selection->ranges.push_back(
                                TCellRange(area.firstRow, area.firstColumn, area.lastRow, area.lastColumn));
                        start = end + 1;
                    }
                sheet.SetSelection(type, selection.release());
            }
        }
        // The cursor is set after all children have been read, because the selection that decides
        // it belongs to the active pane and may come after selections of other panes. Without a
        // selection for that pane the cursor goes to the top-left cell.
        const TPane pane = sheet.GetFreezePane();
        const TPane::TPaneType type = pane.paneType == TPane::ENone ? TPane::ETopLeft : pane.paneType;
        if (const TSelection* selection = sheet.GetSelection(type))
            sheet.SetActiveCell(selection->activeCell);
        else
            sheet.SetActiveCell(sheet.GetTopLeftCell());
    }
    // What the engine holds now, to tell at save whether it changed.
    SheetOpaqueFilterData::ViewState& state = record.views;
    // The state is read back from the sheet and not from the file, so that anything the engine
    // adjusted while taking it does not look like a change made by the user.
    state.selected = sheet.IsSheetSelected();
    state.topLeft = sheet.GetTopLeftCell();
    state.active = sheet.GetActiveCell();
    state.pane = sheet.GetFreezePane();
    for (int t = 0; t < 4; ++t)
    {
        const TSelection* s = sheet.GetSelection(static_cast<TPane::TPaneType>(t));
        state.hasSelection[t] = s != nullptr;
        state.selection[t] = s ? s->activeCell : TCellRef();
    }
}

template <class B>
class KeptViewsBuilder : public OpaqueBuilder<B>
{
public:
    KeptViewsBuilder(XmlNode& node, ISpreadSheet& sheet, SheetOpaqueFilterData& record)
        : OpaqueBuilder<B>(node), m_node(node), m_sheet(sheet), m_record(record) {}
    // The views are taken over only when the element has ended and the recorded node is complete,
    // since panes and selections are its children.
    void FinishChildren(const XmlName&) override { TakeSheetViews(m_node, m_sheet, m_record); }

private:
    XmlNode& m_node;
    ISpreadSheet& m_sheet;
    SheetOpaqueFilterData& m_record;
};

// The kept "sheetFormatPr", whose default row height (points) and default
// column width (characters, in the unit of the "col" widths) become the
// sheet's defaults: rows and columns the file leaves at the default are
// drawn at the file's sizes.
class SheetFormatReader : public OpaqueBuilder<iCT_SheetFormatPr_Builder_Default>
{
public:
    SheetFormatReader(XmlNode& node, SheetLoad& load)
        : OpaqueBuilder<iCT_SheetFormatPr_Builder_Default>(node), m_node(node), m_load(load)
    {
    }
    void FinishAttributes() override
    {
        // The attributes are looked up in the recorded node, which holds them by the time this is
        // called. The same variable serves for each number and is used only right after a
        // successful reading.
        double value = 0;
        const zvstring* height = FindAttribute(m_node, u"defaultRowHeight");
        // Points become twips: 15 gives 300. Heights that would not fit 16 bits are passed over
        // and leave the sheet's default alone.
        if (height && ParseNumber(*height, value) && value >= 0 && value * 20 < 32768)
            m_load.sheet.SetDefaultRowHeight(static_cast<int>(value * 20));
        // Without a default width the sheet's columns are its base width
        // (8 characters unless given) and their padding.
        const ColumnWidthUnits& units = m_load.indices.columnUnits;
        const zvstring* width = FindAttribute(m_node, u"defaultColWidth");
        const zvstring* base = FindAttribute(m_node, u"baseColWidth");
        if (width && ParseNumber(*width, value) && value >= 0 && units.XlsxWidthToTwips(value) < 32768)
            m_load.sheet.SetDefaultColumnWidth(units.XlsxWidthToTwips(value));
        else if (base && ParseNumber(*base, value) && value >= 0 && value <= 255)
            m_load.sheet.SetDefaultColumnWidth(units.XlsxBaseWidthToTwips(static_cast<uint32_t>(value)));
        else
            m_load.sheet.SetDefaultColumnWidth(units.XlsxBaseWidthToTwips(8));
        // The defaults are read back from the sheet, so that the comparison at save is between two
        // values the engine itself gave.
        m_load.record.format.rowHeight = m_load.sheet.DefaultRowHeight();
        m_load.record.format.columnWidth = m_load.sheet.DefaultColumnWidth();
    }

private:
    XmlNode& m_node;
    SheetLoad& m_load;
};

class WorksheetReader : public iCT_Worksheet_Builder
{
public:
    explicit WorksheetReader(SheetLoad& load) : m_load(load) {}

    void InitializeElement(const ORX::OfficeOpenXML::XmlName&) override
    {
        // A sheet without "sheetFormatPr" has the defaults of one whose
        // "sheetFormatPr" gives no width: 8 characters and their padding, as
        // LibreOffice and Excel draw it; the defaults read are remembered, so
        // that a save writes none while they stand.
        m_load.sheet.SetDefaultColumnWidth(m_load.indices.columnUnits.XlsxBaseWidthToTwips(8));
        m_load.record.format.rowHeight = m_load.sheet.DefaultRowHeight();
        m_load.record.format.columnWidth = m_load.sheet.DefaultColumnWidth();
    }
    iCT_SheetPr_Builder* GetsheetPrBuilder() override { return keep<iCT_SheetPr_Builder_Default>(kSheetPr); }
    iCT_SheetDimension_Builder* GetdimensionBuilder() override { return new DimensionReader(m_load); }
    iCT_SheetViews_Builder* GetsheetViewsBuilder() override
    {
        // Each getter notes its place in the element order. An element the types do not know is
        // filed under the last known one before it and goes out again in the same spot.
        after(kSheetViews);
        m_load.record.sheet[kSheetViews].reset(new XmlNode);
        return new KeptViewsBuilder<iCT_SheetViews_Builder_Default>(*m_load.record.sheet[kSheetViews], m_load.sheet,
                                                                      m_load.record);
    }
    iCT_SheetFormatPr_Builder* GetsheetFormatPrBuilder() override
    {
        after(kSheetFormatPr);
        m_load.record.sheet[kSheetFormatPr].reset(new XmlNode);
        return new SheetFormatReader(*m_load.record.sheet[kSheetFormatPr], m_load);
    }
    iCT_Cols_Builder* GetcolsBuilder() override
    {
        // Columns and sheet data go into the engine and leave no element in the record, yet they
        // still count as places after which an unknown element may stand.
        after(kSheetCols);
        return new ColumnsReader(m_load);
    }
    iCT_SheetData_Builder* GetsheetDataBuilder() override
    {
        after(kSheetData);
        return new SheetDataReader(m_load);
    }
    iCT_SheetCalcPr_Builder* GetsheetCalcPrBuilder() override { return keep<iCT_SheetCalcPr_Builder_Default>(kSheetCalcPr); }
    iCT_SheetProtection_Builder* GetsheetProtectionBuilder() override
    {
        return keep<iCT_SheetProtection_Builder_Default>(kSheetProtection);
    }
    iCT_ProtectedRanges_Builder* GetprotectedRangesBuilder() override
    {
        return keep<iCT_ProtectedRanges_Builder_Default>(kSheetProtectedRanges);
    }
    iCT_Scenarios_Builder* GetscenariosBuilder() override { return keep<iCT_Scenarios_Builder_Default>(kSheetScenarios); }
    iCT_AutoFilter_Builder* GetautoFilterBuilder() override { return keep<iCT_AutoFilter_Builder_Default>(kSheetAutoFilter); }
    iCT_SortState_Builder* GetsortStateBuilder() override { return keep<iCT_SortState_Builder_Default>(kSheetSortState); }
    iCT_DataConsolidate_Builder* GetdataConsolidateBuilder() override
    {
        return keep<iCT_DataConsolidate_Builder_Default>(kSheetDataConsolidate);
    }
    iCT_CustomSheetViews_Builder* GetcustomSheetViewsBuilder() override
    {
        return keep<iCT_CustomSheetViews_Builder_Default>(kSheetCustomSheetViews);
    }
    iCT_MergeCells_Builder* GetmergeCellsBuilder() override { return keep<iCT_MergeCells_Builder_Default>(kSheetMergeCells); }
    iCT_PhoneticPr_Builder* GetphoneticPrBuilder() override { return keep<iCT_PhoneticPr_Builder_Default>(kSheetPhoneticPr); }
    iCT_ConditionalFormatting_Builder* GetconditionalFormattingBuilder() override
    {
        after(kSheetConditionalFormatting);
        // This element may occur many times in a sheet, so it has a list instead of a slot. The
        // builder refers to the entry just added, which must end before the next is added.
        m_load.record.conditionalFormatting.emplace_back();
        return new OpaqueBuilder<iCT_ConditionalFormatting_Builder_Default>(m_load.record.conditionalFormatting.back());
    }
    iCT_DataValidations_Builder* GetdataValidationsBuilder() override
    {
        return keep<iCT_DataValidations_Builder_Default>(kSheetDataValidations);
    }
    iCT_Hyperlinks_Builder* GethyperlinksBuilder() override { return keep<iCT_Hyperlinks_Builder_Default>(kSheetHyperlinks); }
    iCT_PrintOptions_Builder* GetprintOptionsBuilder() override
    {
        return keep<iCT_PrintOptions_Builder_Default>(kSheetPrintOptions);
    }
    iCT_PageMargins_Builder* GetpageMarginsBuilder() override { return keep<iCT_PageMargins_Builder_Default>(kSheetPageMargins); }
    iCT_PageSetup_Builder* GetpageSetupBuilder() override { return keep<iCT_PageSetup_Builder_Default>(kSheetPageSetup); }
    iCT_HeaderFooter_Builder* GetheaderFooterBuilder() override
    {
        return keep<iCT_HeaderFooter_Builder_Default>(kSheetHeaderFooter);
    }
    iCT_PageBreak_Builder* GetrowBreaksBuilder() override { return keep<iCT_PageBreak_Builder_Default>(kSheetRowBreaks); }
    iCT_PageBreak_Builder* GetcolBreaksBuilder() override { return keep<iCT_PageBreak_Builder_Default>(kSheetColBreaks); }
    iCT_CustomProperties_Builder* GetcustomPropertiesBuilder() override
    {
        return keep<iCT_CustomProperties_Builder_Default>(kSheetCustomProperties);
    }
    iCT_CellWatches_Builder* GetcellWatchesBuilder() override { return keep<iCT_CellWatches_Builder_Default>(kSheetCellWatches); }
    iCT_IgnoredErrors_Builder* GetignoredErrorsBuilder() override
    {
        return keep<iCT_IgnoredErrors_Builder_Default>(kSheetIgnoredErrors);
    }
    iCT_SmartTags_Builder* GetsmartTagsBuilder() override { return keep<iCT_SmartTags_Builder_Default>(kSheetSmartTags); }
    iCT_Drawing_Builder* GetdrawingBuilder() override { return keep<iCT_Drawing_Builder_Default>(kSheetDrawing); }
    iCT_LegacyDrawing_Builder* GetlegacyDrawingBuilder() override
    {
        return keep<iCT_LegacyDrawing_Builder_Default>(kSheetLegacyDrawing);
    }
    iCT_LegacyDrawing_Builder* GetlegacyDrawingHFBuilder() override
    {
        return keep<iCT_LegacyDrawing_Builder_Default>(kSheetLegacyDrawingHF);
    }
    iCT_SheetBackgroundPicture_Builder* GetpictureBuilder() override
    {
        return keep<iCT_SheetBackgroundPicture_Builder_Default>(kSheetPicture);
    }
    iCT_OleObjects_Builder* GetoleObjectsBuilder() override { return keep<iCT_OleObjects_Builder_Default>(kSheetOleObjects); }
    iCT_Controls_Builder* GetcontrolsBuilder() override { return keep<iCT_Controls_Builder_Default>(kSheetControls); }
    iCT_WebPublishItems_Builder* GetwebPublishItemsBuilder() override
    {
        return keep<iCT_WebPublishItems_Builder_Default>(kSheetWebPublishItems);
    }
    iCT_TableParts_Builder* GettablePartsBuilder() override { return keep<iCT_TableParts_Builder_Default>(kSheetTableParts); }
    iCT_ExtensionList_Builder* GetextLstBuilder() override { return keep<iCT_ExtensionList_Builder_Default>(kSheetExtLst); }
    XmlNode* GetUnknownChildNode(const XmlName& name) override
    {
        // The entry is stored with the place of the last known element, and the caller gets its
        // node to record into. The pointer refers into the list and holds until another unknown
        // element is added.
        SheetOpaqueFilterData::Unknown unknown;
        unknown.after = m_last;
        unknown.element.first = name;
        m_load.record.unknown.push_back(std::move(unknown));
        return &m_load.record.unknown.back().element.second;
    }

private:
    void after(SheetSlot slot) { m_last = slot; }
    // Records a whole element in its slot of the record. A second element of the same kind
    // replaces the first one's node.
    template <class B>
    B* keep(SheetSlot slot)
    {
        after(slot);
        m_load.record.sheet[slot].reset(new XmlNode);
        return new OpaqueBuilder<B>(*m_load.record.sheet[slot]);
    }

    SheetLoad& m_load;
    // The slot count stands for "before any known element". Get_unknown_Node uses the same number
    // for a negative place.
    uint32_t m_last = kSheetSlotCount;
};

// Owns the SheetLoad that the readers below it refer to, so it must live until the last of them
// has finished.
class WorksheetRootReader : public iworksheet_Builder
{
public:
    WorksheetRootReader(ISpreadSheet& sheet, CWorkbook& workbook, const FileIndices& indices,
                        SheetOpaqueFilterData& record, SheetLoadNotes& notes, std::function<void(double)> progress,
                        SheetTableWrites* writes)
        : m_load(sheet, workbook, indices, record, notes, std::move(progress), writes) {}
    iCT_Worksheet_Builder* GetworksheetBuilder() override { return new WorksheetReader(m_load); }

private:
    SheetLoad m_load;
};

// ---- shared strings writing ----

class RunColorWriter : public iCT_Color_Generator
{
public:
    explicit RunColorWriter(const ORX::TB_Engine::TB_Color& color) : m_color(color) {}
    ORX::ObjectOrNothing<bool> Get_auto_Attribute() override
    {
        ORX::ObjectOrNothing<bool> v;
        // An indexed colour with a negative number is the automatic colour, so it goes out as
        // "auto" and not as an index. The getters below divide the kinds between them so that only
        // one of auto, index, RGB and theme is written.
        if (m_color.kind == ORX::TB_Engine::TB_Color::kIndexed && static_cast<int32_t>(m_color.value) < 0)
            v.set(true);
        return v;
    }
    ORX::ObjectOrNothing<unsigned int> Get_indexed_Attribute() override
    {
        ORX::ObjectOrNothing<unsigned int> v;
        if (m_color.kind == ORX::TB_Engine::TB_Color::kIndexed && static_cast<int32_t>(m_color.value) >= 0)
            v.set(m_color.value);
        return v;
    }
    ORX::ObjectOrNothing<unsigned int> Get_rgb_Attribute() override
    {
        ORX::ObjectOrNothing<unsigned int> v;
        if (m_color.kind == ORX::TB_Engine::TB_Color::kRgb)
            v.set(RgbToFile(m_color.value));
        return v;
    }
    ORX::ObjectOrNothing<unsigned int> Get_theme_Attribute() override
    {
        ORX::ObjectOrNothing<unsigned int> v;
        if (m_color.kind == ORX::TB_Engine::TB_Color::kThemed)
            v.set(m_color.value);
        return v;
    }
    ORX::ObjectOrNothing<double> Get_tint_Attribute() override
    {
        ORX::ObjectOrNothing<double> v;
        // A tint belongs to theme colours here and is left out when it is 0.
        if (m_color.kind == ORX::TB_Engine::TB_Color::kThemed && m_color.tint != 0)
            v.set(m_color.tint);
        return v;
    }

private:
    ORX::TB_Engine::TB_Color m_color;
};

class RunFontWriter : public iCT_RPrElt_Generator
{
public:
    // unstated: the leaves the run as read left to the workbook's default.
    RunFontWriter(const CWorkbook& workbook, const ORX::TB_Engine::TCellFont& font, uint8_t unstated = 0)
        : m_workbook(workbook), m_font(font), m_unstated(unstated) {}
    ORX::ObjectOrNothing<zvstring> Get_rFont_Leaf() override
    {
        ORX::ObjectOrNothing<zvstring> v;
        // A face that the run as read did not state is left out, although the engine font carries
        // the default's name. Writing it would fix the run to that face even if the workbook's
        // default font changed later.
        if (m_unstated & BookOpaqueFilterData::RunAsRead::kFace)
            return v;
        if (m_font.nameIndex >= 0 && m_font.nameIndex < m_workbook.FontNameTable().Count())
            if (const CsString* name = m_workbook.FontNameTable().GetL(m_font.nameIndex))
                v.set(zvstring(name->m_pBuffer ? name->m_pBuffer : nullptr, name->m_pBuffer ? name->m_ulCount : 0));
        return v;
    }
    // charset and family come back as the run read them (absent: 0).
    ORX::ObjectOrNothing<int> Get_charset_Leaf() override { return number(m_font.charset); }
    ORX::ObjectOrNothing<int> Get_family_Leaf() override { return number(m_font.family); }
    ORX::ObjectOrNothing<bool> Get_b_Leaf() override { return SomeWhenSet(m_font.weight >= 700); }
    // The style bits are the ones RunFontReader sets: 8 italic, 16 strike, 128 outline, 256
    // shadow. A change on one side needs the same change on the other.
    ORX::ObjectOrNothing<bool> Get_i_Leaf() override { return SomeWhenSet(m_font.styleFlags & 8); }
    ORX::ObjectOrNothing<bool> Get_strike_Leaf() override { return SomeWhenSet(m_font.styleFlags & 16); }
    ORX::ObjectOrNothing<bool> Get_outline_Leaf() override { return SomeWhenSet(m_font.styleFlags & 128); }
    ORX::ObjectOrNothing<bool> Get_shadow_Leaf() override { return SomeWhenSet(m_font.styleFlags & 256); }
    iCT_Color_Generator* Get_color_Generator() override
    {
        return m_unstated & BookOpaqueFilterData::RunAsRead::kColor ? nullptr : new RunColorWriter(m_font.color);
    }
    ORX::ObjectOrNothing<double> Get_sz_Leaf() override
    {
        ORX::ObjectOrNothing<double> v;
        // The engine's twips go back to points: 210 becomes 10.5. No size is written for a height
        // of 0 or for a run that left its size to the default.
        if (m_font.height > 0 && !(m_unstated & BookOpaqueFilterData::RunAsRead::kSize))
            v.set(m_font.height / 20.0);
        return v;
    }
    ORX::ObjectOrNothing<ST_UnderlineValues::Values> Get_u_Leaf() override
    {
        ORX::ObjectOrNothing<ST_UnderlineValues::Values> v;
        if (m_font.styleFlags & 7)
            v.set(static_cast<ST_UnderlineValues::Values>(UnderlineValue(m_font.styleFlags & 7)));
        return v;
    }
    ORX::ObjectOrNothing<ST_VerticalAlignRun::Values> Get_vertAlign_Leaf() override
    {
        ORX::ObjectOrNothing<ST_VerticalAlignRun::Values> v;
        if (m_font.styleFlags & 64)
            v.set(ST_VerticalAlignRun::superscript);
        else if (m_font.styleFlags & 32)
            v.set(ST_VerticalAlignRun::subscript);
        return v;
    }

private:
    static ORX::ObjectOrNothing<int> number(int value)
    {
        ORX::ObjectOrNothing<int> v;
        if (value != 0)
            v.set(value);
        return v;
    }
    const CWorkbook& m_workbook;
    ORX::TB_Engine::TCellFont m_font;
    uint8_t m_unstated;
};

class RunWriter : public iCT_RElt_Generator
{
public:
    RunWriter(const CWorkbook& workbook, zvstring text, int font, uint8_t unstated = 0)
        : m_workbook(workbook), m_text(std::move(text)), m_font(font), m_unstated(unstated)
    {
        EscapeXstring(m_text);
    }
    iCT_RPrElt_Generator* Get_rPr_Generator() override
    {
        // No properties are written for text in the cell's own font (-1), for an index outside the
        // font table, or for a run that RunReader put into the default font because the file gave
        // it no properties.
        if (m_font < 0 || m_font >= m_workbook.FontTable().Count() ||
            (m_unstated & BookOpaqueFilterData::RunAsRead::kProperties))
            return nullptr;
        return new RunFontWriter(m_workbook, m_workbook.FontTable().GetLForOutput(m_font), m_unstated);
    }
    ORX::ObjectOrNothing<zvstring> Get_t_Leaf() override
    {
        ORX::ObjectOrNothing<zvstring> v;
        v.set(m_text);
        return v;
    }

private:
    const CWorkbook& m_workbook;
    zvstring m_text;
    int m_font;
    uint8_t m_unstated;
};

// Writes one string, either as a plain text or as a sequence of runs, followed by its phonetic
// elements. The two forms exclude each other: the text getter gives something only without runs,
// the run getter only with them. The generator keeps its place between calls, so the phonetic runs
// must be asked for before the phonetic properties.
class RstWriter : public iCT_Rst_Generator
{
public:
    // asRead: the string's runs as read where some left their properties
    // to the default (null: none did).
    RstWriter(const CWorkbook& workbook, int index, const std::vector<XmlNode::Child>* phonetic,
              std::vector<XmlNode::Child> own = std::vector<XmlNode::Child>(),
              const std::vector<BookOpaqueFilterData::RunAsRead>* asRead = nullptr)
        : m_workbook(workbook), m_phonetic(phonetic), m_own(std::move(own)), m_asRead(asRead)
    {
        // Elements made for this string are moved into the writer and referred to from there,
        // since the caller's temporary list is gone after the call. Elements from the record are
        // only referred to.
        if (!m_phonetic && !m_own.empty())
            m_phonetic = &m_own;
        const ORX::TB_Engine::TB_StringTable& table = workbook.StringTable();
        if (table.IsValid(index))
        {
            const CsString* s = table.GetL(index);
            if (s->m_pBuffer)
                m_text.assign(s->m_pBuffer, s->m_ulCount);
            if (table.hasRichTextInfo(index))
                m_runs = table.getRichTextInfo(index);
            // An empty run list is treated as none, so the text goes out as a plain one and the
            // first run can be read below without a test.
            if (m_runs && m_runs->Count() == 0)
                m_runs = nullptr;
        }
        // The runs as read stand for the runs only while they are the same.
        if (m_asRead && (!m_runs || m_asRead->size() != m_runs->Count()))
            m_asRead = nullptr;
    }
    ORX::ObjectOrNothing<zvstring> Get_t_Leaf() override
    {
        ORX::ObjectOrNothing<zvstring> v;
        if (!m_runs)
        {
            zvstring text = m_text;
            EscapeXstring(text);
            v.set(text);
        }
        return v;
    }
    iCT_RElt_Generator* Get_r_Generator() override
    {
        if (!m_runs)
            return nullptr;
        const size_t length = m_text.size();
        // Runs in the engine start at a character and need not cover the beginning. For "Hello
        // world" with one run at 6, the first call gives "Hello " without properties and the
        // second gives "world" with its font.
        if (!m_begun)
        {
            m_begun = true;
            const size_t start = clamp(m_runs->begin()[0].characterIndex, length);
            if (start > 0)
                return new RunWriter(m_workbook, m_text.substr(0, start), -1);
        }
        if (m_next >= m_runs->Count())
            return nullptr;
        const size_t i = m_next++;
        const size_t start = clamp(m_runs->begin()[i].characterIndex, length);
        // A run reaches to the start of the next one, and the last reaches to the end of the text.
        // Both ends are clamped to the text, and a run that would have a negative length is
        // written empty.
        const size_t end = i + 1 < m_runs->Count() ? clamp(m_runs->begin()[i + 1].characterIndex, length) : length;
        const int font = m_runs->begin()[i].fontIndex;
        // The note on unstated properties counts only while the run still has the font it was read
        // with. A run given another font writes all its properties.
        const uint8_t unstated = m_asRead && (*m_asRead)[i].font == font ? (*m_asRead)[i].unstated : 0;
        return new RunWriter(m_workbook, m_text.substr(start, end > start ? end - start : 0), font, unstated);
    }
    iCT_PhoneticRun_Generator* Get_rPh_Generator() override
    {
        const XmlNode* n = nextPhonetic(u"rPh");
        return n ? new OpaqueGenerator<iCT_PhoneticRun_Generator>(*n) : nullptr;
    }
    iCT_PhoneticPr_Generator* Get_phoneticPr_Generator() override
    {
        // The search for phonetic runs has gone through the whole list and passed the properties
        // on its way, so the search starts again from the beginning.
        m_phoneticAt = 0;
        const XmlNode* n = nextPhonetic(u"phoneticPr");
        return n ? new OpaqueGenerator<iCT_PhoneticPr_Generator>(*n) : nullptr;
    }

private:
    // Brings a stored run start into the range from 0 to the length of the text, so that the parts
    // can be cut out without leaving it.
    static size_t clamp(int start, size_t length)
    {
        return start < 0 ? 0 : static_cast<size_t>(start) > length ? length : static_cast<size_t>(start);
    }
    const XmlNode* nextPhonetic(const char16_t* local)
    {
        if (!m_phonetic)
            return nullptr;
        const unsigned name = PlainName(local).GetLocalName();
        while (m_phoneticAt < m_phonetic->size())
        {
            const XmlNode::Child& c = (*m_phonetic)[m_phoneticAt++];
            if (c.first.GetLocalName() == name)
                return &c.second;
        }
        return nullptr;
    }

    const CWorkbook& m_workbook;
    const std::vector<XmlNode::Child>* m_phonetic;
    std::vector<XmlNode::Child> m_own;
    const std::vector<BookOpaqueFilterData::RunAsRead>* m_asRead;
    size_t m_phoneticAt = 0;
    zvstring m_text;
    const ORX::TB_Engine::RichTextRunList* m_runs = nullptr;
    bool m_begun = false;
    size_t m_next = 0;
};

class SstWriter : public iCT_Sst_Generator
{
public:
    SstWriter(const CWorkbook& workbook, const BookOpaqueFilterData* record) : m_workbook(workbook), m_record(record) {}
    // The root element is written even when the table is empty, so that the part stays a
    // well-formed document.
    bool ForceStart() override { return true; }
    ORX::ObjectOrNothing<unsigned int> Get_count_Attribute() override { return count(); }
    ORX::ObjectOrNothing<unsigned int> Get_uniqueCount_Attribute() override { return count(); }
    // Strings go out in the order of the engine's table, so that a string's position in the part
    // equals its engine index. CellWriter writes that index as the cell's value, and leaving out
    // or reordering entries would make cells point at other texts.
    iCT_Rst_Generator* Get_si_Generator() override
    {
        if (m_next >= m_workbook.StringTable().Count())
            return nullptr;
        const int index = static_cast<int>(m_next++);
        const std::vector<XmlNode::Child>* phonetic = nullptr;
        const std::vector<BookOpaqueFilterData::RunAsRead>* asRead = nullptr;
        if (m_record)
        {
            // What was kept of a string lies under its engine index. Elements from the record have
            // precedence over a reading held by the workbook.
            const auto found = m_record->phonetic.find(static_cast<uint32_t>(index));
            if (found != m_record->phonetic.end())
                phonetic = &found->second;
            const auto runs = m_record->runsAsRead.find(static_cast<uint32_t>(index));
            if (runs != m_record->runsAsRead.end())
                asRead = &runs->second;
        }
        // A reading read from a file of the other kind.
        if (!phonetic)
        {
            const auto reading = m_workbook.PhoneticReadings().find(index);
            if (reading != m_workbook.PhoneticReadings().end())
                return new RstWriter(m_workbook, index, nullptr, PhoneticChildrenOf(reading->second), asRead);
        }
        return new RstWriter(m_workbook, index, phonetic, std::vector<XmlNode::Child>(), asRead);
    }

private:
    ORX::ObjectOrNothing<unsigned int> count() const
    {
        ORX::ObjectOrNothing<unsigned int> v;
        // The same number serves as both counts, the size of the table. The reader ignores these
        // attributes.
        v.set(m_workbook.StringTable().Count());
        return v;
    }
    const CWorkbook& m_workbook;
    const BookOpaqueFilterData* m_record;
    unsigned m_next = 0;
};

class SstRootWriter : public isst_Generator
{
public:
    SstRootWriter(const CWorkbook& workbook, const BookOpaqueFilterData* record) : m_workbook(workbook), m_record(record) {}
    iCT_Sst_Generator* Get_sst_Generator() override { return new SstWriter(m_workbook, m_record); }

private:
    const CWorkbook& m_workbook;
    const BookOpaqueFilterData* m_record;
};

// ---- worksheet writing ----

zvstring EngineText(const CsString& s)
{
    return zvstring(s.m_pBuffer ? s.m_pBuffer : nullptr, s.m_pBuffer ? s.m_ulCount : 0);
}

// Markup of generated elements in the form the writer gives them, as UTF-8:
// a line feed before each start tag, attribute values escaped, the end tag
// written out (never "/>").
void AppendAscii(std::string& out, const char* text, const char* end)
{
    out.append(text, static_cast<size_t>(end - text));
}

template <size_t N>
void AppendLiteral(std::string& out, const char (&text)[N])
{
    // The array length of a literal includes its terminator, which must not go into the output.
    out.append(text, N - 1);
}

// The text escaped as the writer escapes it, in its UTF-8 form (escaping
// leaves no unit without one).
void AppendEscaped(std::string& out, const unsigned short* units, size_t count, bool attribute = false)
{
    // Printable ASCII without a markup character, as most texts are (cell
    // formulas), stays as it is: its units are its bytes.
    const size_t had = out.size();
    // The string is grown first and filled in place, one byte per unit. If a character turns up
    // that needs escaping, the text is cut back to its old length and done again on the slower
    // road, so nothing half-written remains.
    out.resize(had + count);
    char* to = &out[had];
    bool plain = true;
    for (size_t i = 0; i < count; ++i)
    {
        const unsigned short u = units[i];
        // The characters listed have a special form in markup, and those below 0x20 include tabs
        // and line breaks, whose treatment depends on whether the text is an attribute. Units
        // above 0x7F need more than one byte in UTF-8.
        if (u < 0x20 || u > 0x7F || u == '"' || u == '&' || u == '\'' || u == '<' || u == '>')
        {
            plain = false;
            break;
        }
        *to++ = static_cast<char>(u);
    }
    if (plain)
        return;
    out.resize(had);
    // Kept by the thread from one text to the next.
    static thread_local zvstring escaped;
    escaped.clear();
    ORX::AppendEscapedXmlText(escaped, zvstring(units, count), attribute);
    ORX::AppendUtf8(out, escaped.data(), escaped.size());
}

void AppendEscaped(std::string& out, const zvstring& text, bool attribute = false)
{
    AppendEscaped(out, text.data(), text.size(), attribute);
}

template <size_t N>
void AppendAttribute(std::string& out, const char (&name)[N], const zvstring& value)
{
    // The value is escaped as an attribute and put in double quotes. Names come as literals and
    // are written unchanged.
    out.push_back(' ');
    AppendLiteral(out, name);
    out.push_back('=');
    out.push_back('"');
    AppendEscaped(out, value, true);
    out.push_back('"');
}

// An attribute when it is there, its value in the writer's text for its type.
template <size_t N, class T>
void AppendAttribute(std::string& out, const char (&name)[N], const ORX::ObjectOrNothing<T>& value)
{
    if (const T* v = value.get())
        AppendAttribute(out, name, ORX::OfficeOpenXML::DescriptorConverter<T>::convertToDescriptor(*v));
}

template <size_t N>
void AppendAttribute(std::string& out, const char (&name)[N], const ORX::ObjectOrNothing<zvstring>& value)
{
    // Texts have an overload of their own and go out as they are, without the conversion the other
    // types need.
    if (const zvstring* v = value.get())
        AppendAttribute(out, name, *v);
}

// ASCII markup gathered in a buffer and added to the text in one piece:
// room for a cell's tags, reference, style, type and a plain value.
struct AsciiRun
{
    // The size is fixed and the Put functions do not test it, so only texts of bounded length may
    // go in: tags, a reference, a style number, a type and a plain value. Longer texts go straight
    // to the output after a Flush.
    char text[ORX::TB_Engine::kCellRefAsciiRoom + 160];
    char* at = text;

    char* end() { return text + sizeof text; }
    // A literal's length is known where it is written. (A plain pointer
    // overload of the same name would be chosen for literals too, and
    // measure each with strlen.)
    template <size_t N>
    void Put(const char (&literal)[N])
    {
        std::memcpy(at, literal, N - 1);
        at += N - 1;
    }
    void PutText(const char* text)
    {
        const size_t n = std::strlen(text);
        std::memcpy(at, text, n);
        at += n;
    }
    void Flush(std::string& out)
    {
        // Anything appended to the output directly must come after a Flush, or it would land
        // before the markup that is still waiting here. After it the buffer starts again from its
        // beginning.
        AppendAscii(out, text, at);
        at = text;
    }
};

// The block an .xls cell formula anchors: an array formula (its range and
// text) or a data table (its range, kind and input cells, no text).
struct BlockFormula
{
    // The normal type marks a formula of one cell, for which FormulaWriter writes neither a type
    // nor a range.
    ST_CellFormulaType::Values type = ST_CellFormulaType::normal;
    zvstring text, ref, r1, r2;
    bool dt2D = false, dtr = false;
};

class FormulaWriter : public iCT_CellFormula_Generator
{
public:
    // block: the array formula or data table anchored at the cell, null for
    // a formula of one cell.
    FormulaWriter(zvstring text, uint32_t flags, const BlockFormula* block = nullptr)
        : m_text(std::move(text)), m_flags(flags)
    {
        if (block)
            m_block = *block;
    }
    ORX::ObjectOrNothing<zvstring> Get_ST_Formula_CharData() override { return Some(m_text); }
    ORX::ObjectOrNothing<ST_CellFormulaType::Values> Get_t_Attribute() override
    {
        ORX::ObjectOrNothing<ST_CellFormulaType::Values> v;
        if (m_block.type != ST_CellFormulaType::normal)
            v.set(m_block.type);
        return v;
    }
    ORX::ObjectOrNothing<zvstring> Get_ref_Attribute() override { return text(m_block.ref); }
    ORX::ObjectOrNothing<bool> Get_dt2D_Attribute() override { return table(m_block.dt2D); }
    ORX::ObjectOrNothing<bool> Get_dtr_Attribute() override { return table(m_block.dtr); }
    ORX::ObjectOrNothing<zvstring> Get_r1_Attribute() override { return text(m_block.r1); }
    ORX::ObjectOrNothing<zvstring> Get_r2_Attribute() override { return text(m_block.r2); }
    ORX::ObjectOrNothing<bool> Get_aca_Attribute() override
    {
        ORX::ObjectOrNothing<bool> v;
        // Writes the mark only when the file stated it, with the value it had, so "0" and an
        // absent attribute stay apart.
        if (m_flags & SheetOpaqueFilterData::kHasAca)
            v.set((m_flags & SheetOpaqueFilterData::kAca) != 0);
        return v;
    }
    ORX::ObjectOrNothing<bool> Get_ca_Attribute() override
    {
        ORX::ObjectOrNothing<bool> v;
        if (m_flags & SheetOpaqueFilterData::kHasCa)
            v.set((m_flags & SheetOpaqueFilterData::kCa) != 0);
        return v;
    }

    // The f element of a formula text and flags (and block): its
    // attributes in the writer's order, then its text.
    static void AppendElement(std::string& out, const unsigned short* text, size_t count, uint32_t flags,
                              const BlockFormula* block = nullptr)
    {
        // A writer without a text serves only to reuse the attribute getters, which keeps this
        // markup and the one made through the getters the same. The order of the lines below is
        // the order of the attributes in the output.
        FormulaWriter attributes(zvstring(), flags, block);
        AppendLiteral(out, "\n<f");
        if (block && block->type == ST_CellFormulaType::array)
            AppendLiteral(out, " t=\"array\"");
        else if (block && block->type == ST_CellFormulaType::dataTable)
            AppendLiteral(out, " t=\"dataTable\"");
        AppendAttribute(out, "aca", attributes.Get_aca_Attribute());
        AppendAttribute(out, "ref", attributes.Get_ref_Attribute());
        AppendAttribute(out, "dt2D", attributes.Get_dt2D_Attribute());
        AppendAttribute(out, "dtr", attributes.Get_dtr_Attribute());
        AppendAttribute(out, "r1", attributes.Get_r1_Attribute());
        AppendAttribute(out, "r2", attributes.Get_r2_Attribute());
        AppendAttribute(out, "ca", attributes.Get_ca_Attribute());
        out.push_back('>');
        AppendEscaped(out, text, count);
        AppendLiteral(out, "</f>");
    }

private:
    static ORX::ObjectOrNothing<zvstring> text(const zvstring& value)
    {
        ORX::ObjectOrNothing<zvstring> v;
        if (!value.empty())
            v.set(value);
        return v;
    }
    // The two direction flags mean something only for a data table, and there they are written
    // even when false. Other formulas leave them out.
    ORX::ObjectOrNothing<bool> table(bool value) const
    {
        ORX::ObjectOrNothing<bool> v;
        if (m_block.type == ST_CellFormulaType::dataTable)
            v.set(value);
        return v;
    }

    zvstring m_text;
    uint32_t m_flags;
    BlockFormula m_block;
};

// The cell references of a sheet in ASCII, as WriteCellRefAscii writes
// them, from the digits of the row, made once per row, and the letters of
// each column, made once per sheet (the cells come row by row).
class AsciiCellRefs
{
public:
    // The reference at `to` (room for kCellRefAsciiRoom bytes): its end, or
    // null (nothing written) when the engine has no ASCII form for it.
    char* Write(char* to, int row, int column)
    {
        using ORX::TB_Engine::WriteCellRefAscii;
        // Most cells share the row with the one before, so its digits are made again only when the
        // row changes. Row 11 gives "A12" and so the digits "12"; column 27 gives "AB1" and so the
        // letters "AB"; together they make "AB12".
        if (row != m_row)
        {
            // The row's reference in the first column: "A", then the digits.
            char ref[ORX::TB_Engine::kCellRefAsciiRoom];
            const char* end = WriteCellRefAscii(ref, row, 0);
            m_row = row;
            // A row the engine has no ASCII form for, or digits that would not fit, leave the
            // count at 0. The next test then sends the call to the engine's own function.
            m_digitCount = end && end - ref - 1 <= static_cast<ptrdiff_t>(sizeof m_digits)
                               ? static_cast<size_t>(end - ref - 1)
                               : 0;
            std::memcpy(m_digits, ref + 1, m_digitCount);
        }
        if (m_digitCount == 0 || column < 0 || column >= kMostColumns)
            return WriteCellRefAscii(to, row, column);
        // The table grows with the highest column met. An entry with a count of 0 has not been
        // filled yet.
        if (static_cast<size_t>(column) >= m_letters.size())
            m_letters.resize(static_cast<size_t>(column) + 1);
        Letters& letters = m_letters[static_cast<size_t>(column)];
        if (letters.count == 0)
        {
            // The column's reference in the first row: the letters, then "1".
            char ref[ORX::TB_Engine::kCellRefAsciiRoom];
            const char* end = WriteCellRefAscii(ref, 0, column);
            // The letters are taken over only when the engine's text has the expected form, ending
            // in "1" and short enough. Otherwise the entry stays empty and the engine writes the
            // whole reference.
            if (!end || end - ref < 2 || end[-1] != '1' || end - ref - 1 > static_cast<ptrdiff_t>(sizeof letters.text))
                return WriteCellRefAscii(to, row, column);
            letters.count = static_cast<unsigned char>(end - ref - 1);
            std::memcpy(letters.text, ref, letters.count);
        }
        for (unsigned i = 0; i < letters.count; ++i)
            *to++ = letters.text[i];
        for (size_t i = 0; i < m_digitCount; ++i)
            *to++ = m_digits[i];
        return to;
    }

private:
    // Bounds the table of letters; columns beyond it go to the engine's function.
    static const int kMostColumns = 16384;
    struct Letters
    {
        char text[7];
        unsigned char count = 0;
    };
    int m_row = -1;
    char m_digits[16];
    size_t m_digitCount = 0;
    std::vector<Letters> m_letters;
};

// What the cells written on one thread use to put themselves into words:
// the formula text builder's storage and the formula text, allocated once
// and reused from formula to formula, and the references. The rows of a
// sheet may be written on several threads, so each thread has its own.
struct CellTexts
{
    ORX::TB_Engine::FormulaEvaluation::StringifierBuffers buffers;
    CsString formula;
    AsciiCellRefs refs;

    static CellTexts& OfThisThread()
    {
        // The storage outlives any one sheet, which does no harm to the references, since a cell's
        // name does not depend on its sheet. The formula text is overwritten by the next formula
        // on the same thread.
        static thread_local CellTexts texts;
        return texts;
    }
};

// The engine's text of an array constant starts "{ ": the blank is left
// out of the formula text a package stores, as other writers store it.
// Texts in quotes (strings, sheet names) are left as they are; returns the
// new length.
size_t DropArrayConstantBlanks(unsigned short* units, size_t count)
{
    // Works in place: the text can only get shorter, so the write position never passes the read
    // position. "={ 1,2}" becomes "={1,2}", while "{ " inside quotes stays as it is. A text
    // without a brace is returned untouched.
    if (!units || std::find(units, units + count, '{') == units + count)
        return count;
    size_t to = 0;
    unsigned short quote = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const unsigned short c = units[i];
        // Inside quotes everything is copied until the same quote comes again. A doubled quote
        // closes and at once reopens the quoted part, so it needs no special case.
        if (quote)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == ' ' && to > 0 && units[to - 1] == '{')
            continue;
        units[to++] = c;
    }
    return to;
}

// The text the engine gives a formula it cannot put into words (empty when
// the workbook has no strings for it).
zvstring UnsupportedFormulaText(const ISpreadSheet& sheet)
{
    const ORX::TB_Engine::IWorkbookStrings* strings = sheet.Workbook().StringProvider();
    if (!strings)
        return zvstring();
    std::unique_ptr<CsString> text(strings->CreateWorkbookString(ORX::TB_Engine::IWorkbookStrings::EUnsupported));
    return text ? EngineText(*text) : zvstring();
}

// Whether the cell's formula is a tExp, naming the anchor of the array
// formula whose block holds the cell.
bool IsArrayCell(const ISpreadSheet& sheet, const TCell& cell)
{
    const auto& table = sheet.Workbook().FormulaTable();
    const Formula* formula =
        cell.formulaIndex >= 0 && cell.formulaIndex < table.Count() ? table.GetL(cell.formulaIndex) : nullptr;
    // The length and the first byte are those that CellReader::arrayCell builds. A formula index
    // outside the table counts as no formula.
    return formula && formula->TokenByteLen() == 5 && formula->TokenData()[0] == 0x01;
}

// Writes one cell, either through the getters or in one go by AppendMarkup, and the two must give
// the same markup. The constructor decides whether a kept formula element still stands for the
// cell; if it does, AppendMarkup declines and the getters hand out the recorded node.
class CellWriter : public iCT_Cell_Generator
{
public:
    // unsupported: UnsupportedFormulaText of the sheet.
    CellWriter(const TCell& cell, const ISpreadSheet& sheet, const SheetOpaqueFilterData* record,
               const zvstring& unsupported)
        : m_cell(cell), m_sheet(sheet), m_unsupported(unsupported), m_texts(CellTexts::OfThisThread())
    {
        if (record)
        {
            const auto extra = record->cells.find(cell.key);
            if (extra != record->cells.end())
                m_extra = &extra->second;
            if (cell.formulaIndex < 0)
            {
                const auto kept = record->formulas.find(cell.key);
                // A kept formula without an engine formula is used only while the cell's value is
                // bit for bit the one loaded. Once the cell has been given another value, the
                // formula no longer describes it and is left out.
                if (kept != record->formulas.end() && kept->second.type == static_cast<uint32_t>(cell.value.type) &&
                    kept->second.valueBits == cell.value.Bits())
                    m_keptFormula = &kept->second.f;
            }
            else if (!record->formulas.empty() && IsArrayCell(sheet, cell))
            {
                // The anchor of an array formula the engine evaluates writes
                // the element as read with the value calculated now.
                const auto kept = record->formulas.find(cell.key);
                if (kept != record->formulas.end() && kept->second.block)
                    m_keptFormula = &kept->second.f;
            }
        }
    }
    ORX::ObjectOrNothing<zvstring> Get_r_Attribute() override { return Some(CellRefToString(m_cell.Ref())); }
    ORX::ObjectOrNothing<unsigned int> Get_s_Attribute() override
    {
        return Some(static_cast<unsigned int>(m_cell.formatIndex < 0 ? 0 : m_cell.formatIndex));
    }
    ORX::ObjectOrNothing<ST_CellType::Values> Get_t_Attribute() override
    {
        ORX::ObjectOrNothing<ST_CellType::Values> v;
        switch (m_cell.value.type)
        {
        case TCellData::ENumber: v.set(ST_CellType::n); break;
        case TCellData::EBoolean: v.set(ST_CellType::b); break;
        // Strings are written in two ways: the result of a formula as its text with type "str",
        // and an entered one as its table position with type "s". The value's text has to follow
        // the same choice.
        case TCellData::EString: v.set(m_cell.HasFormula() ? ST_CellType::str : ST_CellType::s); break;
        case TCellData::EError: v.set(ST_CellType::e); break;
        default:
            // A cell without an engine value may still have the text of one the engine could not
            // read, and then its type from the file goes with it.
            if (keptValue() && m_extra->valueType != ST_CellType::n)
                v.set(static_cast<ST_CellType::Values>(m_extra->valueType));
            break;
        }
        return v;
    }
    ORX::ObjectOrNothing<unsigned int> Get_cm_Attribute() override { return extra(SheetOpaqueFilterData::kHasCm, m_extra ? m_extra->cm : 0); }
    ORX::ObjectOrNothing<unsigned int> Get_vm_Attribute() override { return extra(SheetOpaqueFilterData::kHasVm, m_extra ? m_extra->vm : 0); }
    ORX::ObjectOrNothing<bool> Get_ph_Attribute() override
    {
        ORX::ObjectOrNothing<bool> v;
        if (m_extra && (m_extra->flags & SheetOpaqueFilterData::kHasPh))
            v.set((m_extra->flags & SheetOpaqueFilterData::kPh) != 0);
        return v;
    }
    iCT_CellFormula_Generator* Get_f_Generator() override
    {
        if (m_keptFormula)
            return new OpaqueGenerator<iCT_CellFormula_Generator>(*m_keptFormula);
        return NewFormulaWriter();
    }
    // The element as the writer would write it from the getters below; a
    // kept formula element is a recorded node, which the writer writes.
    // What is plain ASCII (the tags, reference, style, type and plain values)
    // is gathered first and added in one piece.
    bool AppendMarkup(std::string& out) override
    {
        // Declining comes before anything is written. RowWriter then takes back the cells already
        // written for the row and leaves the whole row to the getters.
        if (m_keptFormula)
            return false;
        AsciiRun run;
        run.Put("\n<c r=\"");
        // The reference is written straight into the buffer. Where the engine has no ASCII form
        // for it, the buffer is emptied first and the text is escaped into the output.
        if (char* end = m_texts.refs.Write(run.at, m_cell.Row(), m_cell.Col()))
            run.at = end;
        else
        {
            run.Flush(out);
            AppendEscaped(out, *Get_r_Attribute().get(), true);
        }
        run.Put("\" s=\"");
        // A negative format index is written as 0, as in Get_s_Attribute.
        run.at = std::to_chars(run.at, run.end(),
                               static_cast<unsigned int>(m_cell.formatIndex < 0 ? 0 : m_cell.formatIndex))
                     .ptr;
        run.Put("\"");
        // "t" as Get_t_Attribute gives it.
        switch (m_cell.value.type)
        {
        case TCellData::ENumber: run.Put(" t=\"n\""); break;
        case TCellData::EBoolean: run.Put(" t=\"b\""); break;
        case TCellData::EString:
            if (m_cell.HasFormula())
                run.Put(" t=\"str\"");
            else
                run.Put(" t=\"s\"");
            break;
        case TCellData::EError: run.Put(" t=\"e\""); break;
        default:
        {
            const ORX::ObjectOrNothing<ST_CellType::Values> type = Get_t_Attribute();
            if (const ST_CellType::Values* t = type.get())
            {
                run.Flush(out);
                AppendAttribute(out, "t",
                                ORX::OfficeOpenXML::EnumTextFromValue(ST_CellType::Strings, static_cast<int32_t>(*t)));
            }
            break;
        }
        }
        // The kept attributes need the cell's kept entry.
        if (m_extra)
        {
            // These attributes go directly into the output, so what is waiting in the buffer has
            // to go ahead of them.
            run.Flush(out);
            AppendAttribute(out, "cm", Get_cm_Attribute());
            AppendAttribute(out, "vm", Get_vm_Attribute());
            AppendAttribute(out, "ph", Get_ph_Attribute());
        }
        // Started: "r" is always there.
        run.Put(">");
        const unsigned short* formula = nullptr;
        size_t length = 0;
        BlockFormula block;
        // A block is asked for first, since its formula is written with a range. If the cell
        // anchors none, its ordinary formula is tried, and if there is no usable text either, only
        // the value is written.
        if (BlockAnchor(block))
        {
            run.Flush(out);
            FormulaWriter::AppendElement(out, block.text.data(), block.text.size(), m_extra ? m_extra->flags : 0,
                                         &block);
        }
        else if (FormulaBody(formula, length))
        {
            // Written from the text where the engine left it.
            run.Flush(out);
            FormulaWriter::AppendElement(out, formula, length, m_extra ? m_extra->flags : 0);
        }
        AppendValue(run, out);
        run.Put("</c>");
        run.Flush(out);
        return true;
    }
    // The v element as Get_v_Leaf gives its text: numbers, string indices,
    // booleans and error texts are plain ASCII with no blank at either end,
    // written as they are; other texts are escaped.
    void AppendValue(AsciiRun& run, std::string& out)
    {
        // Must stay in step with Get_v_Leaf, which gives the same values to the other road.
        // Everything up to the break for formula strings is written into the fixed buffer, because
        // its length is bounded; longer texts take the way at the end.
        const TCellData& value = m_cell.value;
        switch (value.type)
        {
        case TCellData::ENumber:
            run.Put("\n<v>");
            run.at = WriteShortestNumber(run.at, value.GetNumber());
            run.Put("</v>");
            return;
        case TCellData::EBoolean:
            if (value.GetBoolean())
                run.Put("\n<v>1</v>");
            else
                run.Put("\n<v>0</v>");
            return;
        case TCellData::EString:
            if (m_cell.HasFormula())
                break;
            run.Put("\n<v>");
            run.at = std::to_chars(run.at, run.end(), static_cast<uint64_t>(static_cast<uint32_t>(value.GetStringIndex())))
                         .ptr;
            run.Put("</v>");
            return;
        case TCellData::EError:
        {
            const int kind = value.GetErrorKind();
            run.Put("\n<v>");
            // The value element is written even for an error kind outside the table, with nothing
            // in it.
            if (kind >= 0 && kind < 8)
                run.PutText(kErrorTexts[kind]);
            run.Put("</v>");
            return;
        }
        default: break;
        }
        const ORX::ObjectOrNothing<zvstring> leaf = Get_v_Leaf();
        if (const zvstring* t = leaf.get())
        {
            run.Flush(out);
            AppendLiteral(out, "\n<v");
            // Without the attribute a reader may drop blanks at the ends of the text.
            if (ORX::OfficeOpenXML::NeedsSpacePreserve(*t))
                AppendLiteral(out, " xml:space=\"preserve\"");
            out.push_back('>');
            AppendEscaped(out, *t);
            AppendLiteral(out, "</v>");
        }
    }
    // The text of the cell's generated formula, without its "=", in the
    // sheet's formula text storage (valid until the next cell's); false
    // without one.
    bool FormulaBody(const unsigned short*& units, size_t& count) const
    {
        // The result points into storage shared by the cells of this thread, so it has to be
        // written or copied before another formula is put into words.
        if (!m_cell.HasFormula())
            return false;
        const Formula* formula = m_sheet.Workbook().FormulaTable().GetL(m_cell.formulaIndex);
        CsString& text = m_texts.formula;
        m_texts.buffers.bookNumbers = true;
        formula->BuildStringForDisplayPurposes(m_sheet, m_cell.Ref(), text, &m_texts.buffers);
        units = text.m_pBuffer;
        count = units ? DropArrayConstantBlanks(text.m_pBuffer, text.m_ulCount) : 0;
        // The engine's text starts with "=", which a stored formula does not have. It is stepped
        // over before the comparison with the text for unsupported formulas, so that text must be
        // compared in its form without the sign.
        if (count && units[0] == '=')
        {
            ++units;
            --count;
        }
        // A formula the engine cannot put into words (a function it does
        // not know, read from an .xls) has no text a reader could compile:
        // the cell keeps its value only, never an "#UNSUPPORTED" formula.
        const zvstring& unsupported = m_unsupported;
        if (count == 0 || (count == unsupported.size() && std::equal(units, units + count, unsupported.begin())))
            return false;
        // A reference into another workbook is written as the file names
        // it, by the book's number among the package's external links
        // ([1]Sheet!A1): the save writes those links' parts.
        return true;
    }
    // The array formula or data table anchored at this cell, as an .xls
    // keeps it (its ARRAY or TABLE record; the other cells of the block
    // hold their values only); false for any other cell.
    bool BlockAnchor(BlockFormula& block) const
    {
        if (!m_cell.HasFormula())
            return false;
        const Formula* formula = m_sheet.Workbook().FormulaTable().GetL(m_cell.formulaIndex);
        // Only formulas that begin with one of the two block tokens can belong to a block, and
        // both need at least five bytes. The test spares ordinary formulas the two lookups below.
        if (!formula || formula->TokenByteLen() < 5 || (formula->TokenData()[0] != 0x01 && formula->TokenData()[0] != 0x02))
            return false;
        int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
        ORX::XlsFilter::ArrayBlock array;
        ORX::XlsFilter::TableBlock table;
        if (ORX::XlsFilter::GetArrayBlock(m_sheet, formula->TokenData(), formula->TokenByteLen(), array))
        {
            block.type = ST_CellFormulaType::array;
            block.text = EngineText(*array.text);
            block.text.resize(DropArrayConstantBlanks(&block.text[0], block.text.size()));
            if (block.text.empty())
                return false;
            firstRow = array.firstRow, firstColumn = array.firstColumn;
            lastRow = array.lastRow, lastColumn = array.lastColumn;
        }
        else if (ORX::XlsFilter::GetTableBlock(m_sheet, formula->TokenData(), formula->TokenByteLen(), table))
        {
            block.type = ST_CellFormulaType::dataTable;
            block.dt2D = table.twoInputs;
            // The direction is stated for one input cell only; with two inputs it has no meaning
            // and is written as false.
            block.dtr = !table.twoInputs && table.rowInput;
            block.r1 = CellRefToString(TCellRef(table.inputRow, table.inputColumn));
            if (table.twoInputs)
                block.r2 = CellRefToString(TCellRef(table.secondRow, table.secondColumn));
            firstRow = table.firstRow, firstColumn = table.firstColumn;
            lastRow = table.lastRow, lastColumn = table.lastColumn;
        }
        else
            return false;
        // Each cell of a block leads to the same block, but only the first one may carry its
        // element. The others return false here.
        if (firstRow != m_cell.Row() || firstColumn != m_cell.Col())
            return false;
        block.ref = CellRefToString(TCellRef(firstRow, firstColumn));
        // A block of one cell is written as "B2", a larger one as "B2:C5".
        if (lastRow != firstRow || lastColumn != firstColumn)
        {
            block.ref.push_back(':');
            block.ref += CellRefToString(TCellRef(lastRow, lastColumn));
        }
        return true;
    }
    // The generated formula of the cell (null without one).
    FormulaWriter* NewFormulaWriter() const
    {
        BlockFormula block;
        if (BlockAnchor(block))
            return new FormulaWriter(block.text, m_extra ? m_extra->flags : 0, &block);
        const unsigned short* units = nullptr;
        size_t count = 0;
        if (!FormulaBody(units, count))
            return nullptr;
        // The text is copied, since the generator lives on after this call while the shared
        // storage may be used by another cell.
        return new FormulaWriter(zvstring(units, count), m_extra ? m_extra->flags : 0);
    }
    ORX::ObjectOrNothing<zvstring> Get_v_Leaf() override
    {
        ORX::ObjectOrNothing<zvstring> v;
        const TCellData& value = m_cell.value;
        switch (value.type)
        {
        case TCellData::ENumber: v.set(NumberText(value.GetNumber())); break;
        case TCellData::EBoolean: v.set(Ascii(value.GetBoolean() ? "1" : "0")); break;
        case TCellData::EString:
            if (m_cell.HasFormula())
            {
                zvstring text = EngineText(*m_sheet.Workbook().StringTable().GetL(value.GetStringIndex()));
                // The text is escaped in the format's own way for control characters here. The
                // escaping of markup is a separate later step.
                EscapeXstring(text);
                v.set(text);
            }
            else
                v.set(Decimal(static_cast<uint32_t>(value.GetStringIndex())));
            break;
        case TCellData::EError:
        {
            const int kind = value.GetErrorKind();
            v.set(kind >= 0 && kind < 8 ? Ascii(kErrorTexts[kind]) : zvstring());
            break;
        }
        default:
            if (keptValue())
                v.set(m_extra->valueText);
            break;
        }
        return v;
    }

private:
    // Kept text counts only for cells whose engine value is of no written kind; the callers ask
    // for it in their default branch alone.
    bool keptValue() const { return m_extra && !m_extra->valueText.empty(); }
    ORX::ObjectOrNothing<unsigned int> extra(uint32_t flag, uint32_t value) const
    {
        ORX::ObjectOrNothing<unsigned int> v;
        if (m_extra && (m_extra->flags & flag))
            v.set(value);
        return v;
    }

    const TCell& m_cell;
    const ISpreadSheet& m_sheet;
    const SheetOpaqueFilterData::CellExtra* m_extra = nullptr;
    const XmlNode* m_keptFormula = nullptr;
    const zvstring& m_unsupported;
    CellTexts& m_texts; // the writing thread's, shared by the cells it writes
};

// A row and its stored cells (from `first` to `last`). It reads the sheet
// and the record only, so that rows can be written on other threads than
// the one that made them; progress is called on the thread that writes the
// cells.
class RowWriter : public iCT_Row_Generator
{
public:
    // Takes the range of its cells as iterators and refers to the sheet, the record, the
    // unsupported text and the progress function without copying them, so these must outlive the
    // writer, and the sheet must not change while rows are being written.
    RowWriter(uint32_t row, ISpreadSheet::const_iterator first, ISpreadSheet::const_iterator last,
              const ISpreadSheet& sheet, const SheetOpaqueFilterData* record, const zvstring& unsupported,
              const std::function<void()>& progress)
        : m_row(row), m_at(first), m_last(last), m_sheet(sheet), m_record(record), m_unsupported(unsupported),
          m_progress(progress), m_info(sheet.Rows().Find(static_cast<int>(row)))
    {
        if (record)
        {
            const auto extra = record->rows.find(row);
            if (extra != record->rows.end())
                m_extra = &extra->second;
            const auto beyond = record->cellsBeyond.find(row);
            if (beyond != record->cellsBeyond.end())
                m_beyond = &beyond->second;
        }
    }
    ORX::ObjectOrNothing<unsigned int> Get_r_Attribute() override { return Some(m_row + 1); }
    ORX::ObjectOrNothing<unsigned int> Get_s_Attribute() override
    {
        ORX::ObjectOrNothing<unsigned int> v;
        if (m_info && m_info->cellFormatIndex > 0)
            v.set(static_cast<unsigned int>(m_info->cellFormatIndex));
        return v;
    }
    ORX::ObjectOrNothing<bool> Get_customFormat_Attribute() override
    {
        ORX::ObjectOrNothing<bool> v;
        // Readers ignore a row's style without it.
        if (m_info && m_info->cellFormatIndex > 0)
            v.set(true);
        return v;
    }
    ORX::ObjectOrNothing<double> Get_ht_Attribute() override
    {
        ORX::ObjectOrNothing<double> v;
        if (m_info && m_info->size > 0)
            v.set(heightAsRead() ? m_extra->height : m_info->size / 20.0);
        return v;
    }
    ORX::ObjectOrNothing<bool> Get_hidden_Attribute() override
    {
        ORX::ObjectOrNothing<bool> v;
        if (m_info && m_info->hidden)
            v.set(true);
        return v;
    }
    ORX::ObjectOrNothing<bool> Get_customHeight_Attribute() override
    {
        ORX::ObjectOrNothing<bool> v;
        // The file's own mark stands while the height is the one read. Otherwise any height the
        // row has is marked as set, so that readers do not replace it with an automatic one.
        if (heightAsRead() && (m_extra->flags & SheetOpaqueFilterData::kHasCustomHeight))
            v.set((m_extra->flags & SheetOpaqueFilterData::kCustomHeight) != 0);
        else if (m_info && m_info->size > 0)
            v.set(true);
        return v;
    }
    ORX::ObjectOrNothing<unsigned int> Get_outlineLevel_Attribute() override
    {
        ORX::ObjectOrNothing<unsigned int> v;
        if (m_info && m_info->outlineLevel > 0)
            v.set(static_cast<unsigned int>(m_info->outlineLevel));
        return v;
    }
    ORX::ObjectOrNothing<bool> Get_collapsed_Attribute() override
    {
        return flag(SheetOpaqueFilterData::kHasCollapsed, SheetOpaqueFilterData::kCollapsed);
    }
    ORX::ObjectOrNothing<bool> Get_thickTop_Attribute() override
    {
        return flag(SheetOpaqueFilterData::kHasThickTop, SheetOpaqueFilterData::kThickTop);
    }
    ORX::ObjectOrNothing<bool> Get_thickBot_Attribute() override
    {
        return flag(SheetOpaqueFilterData::kHasThickBot, SheetOpaqueFilterData::kThickBot);
    }
    ORX::ObjectOrNothing<bool> Get_ph_Attribute() override
    {
        return flag(SheetOpaqueFilterData::kHasRowPh, SheetOpaqueFilterData::kRowPh);
    }
    iCT_Cell_Generator* Get_c_Generator() override
    {
        if (m_at != m_last)
        {
            // The generator is made before the cursor moves on.
            iCT_Cell_Generator* cell = new CellWriter(m_at->second, m_sheet, m_record, m_unsupported);
            ++m_at;
            if (m_progress)
                m_progress();
            return cell;
        }
        // Kept cells lie past column 255, so writing them after the engine's cells keeps the
        // columns in ascending order.
        if (m_beyond && m_nextBeyond < m_beyond->size())
            return new OpaqueGenerator<iCT_Cell_Generator>((*m_beyond)[m_nextBeyond++].second);
        return nullptr;
    }
    // The row as the writer would write it from the getters, its cells
    // included; a row with kept cells past the grid (recorded nodes), or with
    // a cell whose markup is left to the writer, goes through the writer.
    bool AppendMarkup(std::string& out) override
    {
        if (m_beyond && m_nextBeyond < m_beyond->size())
            return false;
        // The start and the cursor are remembered so that the row can be undone if one of its
        // cells declines.
        const size_t start = out.size();
        const ISpreadSheet::const_iterator first = m_at;
        // "r" as Get_r_Attribute gives it, its digits written here.
        AppendLiteral(out, "\n<row r=\"");
        char digits[16];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, static_cast<unsigned int>(m_row + 1)).ptr);
        out.push_back('"');
        AppendAttribute(out, "spans", Get_spans_Attribute());
        // The others come from the row's entry or its kept attributes: a
        // row with neither (most rows) has none of them.
        if (m_info || m_extra)
        {
            AppendAttribute(out, "s", Get_s_Attribute());
            AppendAttribute(out, "customFormat", Get_customFormat_Attribute());
            AppendAttribute(out, "ht", Get_ht_Attribute());
            AppendAttribute(out, "hidden", Get_hidden_Attribute());
            AppendAttribute(out, "customHeight", Get_customHeight_Attribute());
            AppendAttribute(out, "outlineLevel", Get_outlineLevel_Attribute());
            AppendAttribute(out, "collapsed", Get_collapsed_Attribute());
            AppendAttribute(out, "thickTop", Get_thickTop_Attribute());
            AppendAttribute(out, "thickBot", Get_thickBot_Attribute());
            AppendAttribute(out, "ph", Get_ph_Attribute());
        }
        // Started: "r" is always there.
        out.push_back('>');
        size_t cells = 0;
        while (m_at != m_last)
        {
            CellWriter cell(m_at->second, m_sheet, m_record, m_unsupported);
            // One cell with a recorded formula is enough to send the whole row to the getters. The
            // output is cut back to where the row began and the cursor returns to the first cell,
            // so the getters find everything as it was.
            if (!cell.AppendMarkup(out))
            {
                out.resize(start);
                m_at = first;
                return false;
            }
            ++m_at;
            ++cells;
        }
        AppendLiteral(out, "</row>");
        // Progress is reported only after the row has succeeded. A row that was undone reports its
        // cells through Get_c_Generator instead, and they are not counted twice.
        if (m_progress)
            for (size_t i = 0; i < cells; ++i)
                m_progress();
        return true;
    }

private:
    // True while the row's size in the engine equals the one that the height as read was turned
    // into. A missing row entry or a missing height makes it false, so callers may use both
    // pointers after it.
    bool heightAsRead() const { return m_extra && m_extra->hasHeight && m_info && m_info->size == m_extra->size; }
    ORX::ObjectOrNothing<bool> flag(uint32_t has, uint32_t bit) const
    {
        ORX::ObjectOrNothing<bool> v;
        if (m_extra && (m_extra->flags & has))
            v.set((m_extra->flags & bit) != 0);
        return v;
    }

    uint32_t m_row;
    ISpreadSheet::const_iterator m_at, m_last; // the cells not yet written
    const ISpreadSheet& m_sheet;
    const SheetOpaqueFilterData* m_record;
    const zvstring& m_unsupported;
    const std::function<void()>& m_progress;
    const TRowColInfo* m_info;
    const SheetOpaqueFilterData::RowExtra* m_extra = nullptr;
    const std::vector<XmlNode::Child>* m_beyond = nullptr;
    size_t m_nextBeyond = 0;
};

class SheetDataWriter : public iCT_SheetData_Generator
{
public:
    SheetDataWriter(const ISpreadSheet& sheet, const SheetOpaqueFilterData* record, const std::function<void()>& progress)
        : m_sheet(sheet), m_record(record), m_progress(progress), m_unsupported(UnsupportedFormulaText(sheet)),
          m_cursor(sheet.begin()), m_end(sheet.end())
    {
        // The row runs, the kept row attributes and the kept cells are each walked once with an
        // iterator of their own, beside the cells. All four are sorted by row, which
        // Get_row_Generator depends on.
        m_run = sheet.Rows().begin();
        if (record)
        {
            m_extra = record->rows.begin();
            m_beyond = record->cellsBeyond.begin();
        }
    }
    bool ForceStart() override { return true; }
    iCT_Row_Generator* Get_row_Generator() override
    {
        // The next row with cells, a row entry, kept attributes or kept
        // cells past column IV.
        const int64_t none = INT64_MAX;
        // Merges four sorted sources by taking the smallest next row. With cells in rows 0 and 9
        // and a row entry for 4 to 5, the rows come out as 0, 4, 5 and 9. The same row in several
        // sources is written once, because the next search starts behind it.
        int64_t next = none;
        if (m_cursor != m_end)
            next = m_cursor->second.Row();
        const auto& runs = m_sheet.Rows();
        while (m_run != runs.end() && m_run->last < m_nextRow)
            ++m_run;
        // A run covers several rows, so the part of it already written is cut off by taking the
        // larger of its first row and the next row due.
        if (m_run != runs.end())
            next = std::min<int64_t>(next, std::max<int64_t>(m_run->first, m_nextRow));
        if (m_record)
        {
            // Entries above the next row due belong to rows already written. They are stepped over
            // here and not when the row is made, since the row looks them up itself.
            while (m_extra != m_record->rows.end() && m_extra->first < m_nextRow)
                ++m_extra;
            if (m_extra != m_record->rows.end())
                next = std::min<int64_t>(next, m_extra->first);
            while (m_beyond != m_record->cellsBeyond.end() && m_beyond->first < m_nextRow)
                ++m_beyond;
            if (m_beyond != m_record->cellsBeyond.end())
                next = std::min<int64_t>(next, m_beyond->first);
        }
        if (next != none)
        {
            m_nextRow = next + 1;
            // The row takes its cells: the cursor moves past them here.
            const ISpreadSheet::const_iterator first = m_cursor;
            // The row gets its cells as a range before the cursor moves on, so that a row
            // generator can be used later, and on another thread, without touching this one.
            while (m_cursor != m_end && m_cursor->second.Row() == next)
                ++m_cursor;
            return new RowWriter(static_cast<uint32_t>(next), first, m_cursor, m_sheet, m_record, m_unsupported,
                                 m_progress);
        }
        // Then the rows past the grid, as read.
        if (m_record && m_nextBeyondRow < m_record->rowsBeyond.size())
            return new OpaqueGenerator<iCT_Row_Generator>(m_record->rowsBeyond[m_nextBeyondRow++].second);
        return nullptr;
    }

private:
    const ISpreadSheet& m_sheet;
    const SheetOpaqueFilterData* m_record;
    const std::function<void()>& m_progress;
    const zvstring m_unsupported; // read by the rows, on any thread
    ISpreadSheet::const_iterator m_cursor, m_end; // the cells of the rows not yet made
    int64_t m_nextRow = 0;
    ORX::TB_Engine::TRowColRuns::const_iterator m_run;
    std::map<uint32_t, SheetOpaqueFilterData::RowExtra>::const_iterator m_extra;
    std::map<uint32_t, std::vector<XmlNode::Child>>::const_iterator m_beyond;
    size_t m_nextBeyondRow = 0;
};

class ColumnWriter : public iCT_Col_Generator
{
public:
    ColumnWriter(const ORX::TB_Engine::TRowColRuns::Entry& run, const SheetOpaqueFilterData::ColumnExtra* extra,
                 const ColumnWidthUnits& units)
        : m_run(run), m_extra(extra), m_units(units) {}
    ORX::ObjectOrNothing<unsigned int> Get_min_Attribute() override { return Some(static_cast<unsigned int>(m_run.first + 1)); }
    ORX::ObjectOrNothing<unsigned int> Get_max_Attribute() override
    {
        // A run read past column IV ends where it ended in the file.
        if (m_extra && m_run.last == 255 && m_extra->last > 255)
            return Some(m_extra->last + 1);
        return Some(static_cast<unsigned int>(m_run.last + 1));
    }
    ORX::ObjectOrNothing<double> Get_width_Attribute() override
    {
        ORX::ObjectOrNothing<double> v;
        if (m_run.info.size > 0)
            v.set(widthAsRead() ? m_extra->width : m_units.XlsxWidthForTwips(m_run.info.size));
        return v;
    }
    ORX::ObjectOrNothing<unsigned int> Get_style_Attribute() override
    {
        ORX::ObjectOrNothing<unsigned int> v;
        if (m_run.info.cellFormatIndex > 0)
            v.set(static_cast<unsigned int>(m_run.info.cellFormatIndex));
        return v;
    }
    ORX::ObjectOrNothing<bool> Get_hidden_Attribute() override
    {
        ORX::ObjectOrNothing<bool> v;
        if (m_run.info.hidden)
            v.set(true);
        return v;
    }
    ORX::ObjectOrNothing<bool> Get_bestFit_Attribute() override
    {
        // Fitted to the contents while the width is the one read.
        return widthAsRead() ? flag(SheetOpaqueFilterData::kHasBestFit, SheetOpaqueFilterData::kBestFit)
                             : ORX::ObjectOrNothing<bool>();
    }
    ORX::ObjectOrNothing<bool> Get_customWidth_Attribute() override
    {
        ORX::ObjectOrNothing<bool> v;
        // The file's mark holds as long as the width does. A width that changed, or came from
        // elsewhere, is marked as set.
        if (widthAsRead() && (m_extra->flags & SheetOpaqueFilterData::kHasCustomWidth))
            v.set((m_extra->flags & SheetOpaqueFilterData::kCustomWidth) != 0);
        else if (m_run.info.size > 0)
            v.set(true);
        return v;
    }
    ORX::ObjectOrNothing<bool> Get_phonetic_Attribute() override
    {
        return flag(SheetOpaqueFilterData::kHasPhonetic, SheetOpaqueFilterData::kPhonetic);
    }
    ORX::ObjectOrNothing<unsigned int> Get_outlineLevel_Attribute() override
    {
        ORX::ObjectOrNothing<unsigned int> v;
        if (m_run.info.outlineLevel > 0)
            v.set(static_cast<unsigned int>(m_run.info.outlineLevel));
        return v;
    }
    ORX::ObjectOrNothing<bool> Get_collapsed_Attribute() override
    {
        return flag(SheetOpaqueFilterData::kHasColCollapsed, SheetOpaqueFilterData::kColCollapsed);
    }

private:
    // Compares the engine's size with the one the width as read produced. When true, the kept
    // entry exists and callers may read it.
    bool widthAsRead() const { return m_extra && m_extra->hasWidth && m_extra->size == m_run.info.size; }
    ORX::ObjectOrNothing<bool> flag(uint32_t has, uint32_t bit) const
    {
        ORX::ObjectOrNothing<bool> v;
        if (m_extra && (m_extra->flags & has))
            v.set((m_extra->flags & bit) != 0);
        return v;
    }
    ORX::TB_Engine::TRowColRuns::Entry m_run;
    const SheetOpaqueFilterData::ColumnExtra* m_extra;
    const ColumnWidthUnits m_units;
};

class ColumnsWriter : public iCT_Cols_Generator
{
public:
    ColumnsWriter(const ISpreadSheet& sheet, const SheetOpaqueFilterData* record)
        : m_at(sheet.Columns().begin()), m_end(sheet.Columns().end()), m_record(record), m_units(sheet.Workbook())
    {
    }
    iCT_Col_Generator* Get_col_Generator() override
    {
        if (m_at == m_end)
            return nullptr;
        const auto& run = *m_at++;
        const SheetOpaqueFilterData::ColumnExtra* extra = nullptr;
        if (m_record && !m_record->columns.empty())
        {
            // The run read that holds the run's first column: a run that a
            // change inside it split keeps what was read of it.
            auto found = m_record->columns.upper_bound(static_cast<uint32_t>(run.first));
            if (found != m_record->columns.begin())
            {
                --found;
                if (static_cast<uint32_t>(run.first) <= std::max(found->second.last, found->first))
                    extra = &found->second;
            }
        }
        return new ColumnWriter(run, extra, m_units);
    }

private:
    ORX::TB_Engine::TRowColRuns::const_iterator m_at, m_end;
    const SheetOpaqueFilterData* m_record;
    const ColumnWidthUnits m_units;
};

class DimensionWriter : public iCT_SheetDimension_Generator
{
public:
    explicit DimensionWriter(const ISpreadSheet& sheet) : m_sheet(sheet) {}
    ORX::ObjectOrNothing<zvstring> Get_ref_Attribute() override
    {
        // Goes through all cells to find the corners. It needs at least one cell, or the start
        // values would be written as a reference; Get_dimension_Generator makes this writer only
        // for sheets that have cells. A single cell comes out as "A1:A1".
        int top = INT32_MAX, left = INT32_MAX, bottom = -1, right = -1;
        for (const auto& entry : m_sheet)
        {
            const int row = entry.second.Row(), col = entry.second.Col();
            top = std::min(top, row);
            bottom = std::max(bottom, row);
            left = std::min(left, col);
            right = std::max(right, col);
        }
        zvstring text = CellRefToString(TCellRef(top, left));
        text.push_back(':');
        text += CellRefToString(TCellRef(bottom, right));
        return Some(text);
    }

private:
    const ISpreadSheet& m_sheet;
};

class PaneWriter : public iCT_Pane_Generator
{
public:
    PaneWriter(const TPane& pane, const TCellRef& scrolled) : m_pane(pane), m_scrolled(scrolled) {}
    // A direction without a split may be negative in the engine and is written as 0.
    ORX::ObjectOrNothing<double> Get_xSplit_Attribute() override { return Some(static_cast<double>(std::max(m_pane.xSplit, 0))); }
    ORX::ObjectOrNothing<double> Get_ySplit_Attribute() override { return Some(static_cast<double>(std::max(m_pane.ySplit, 0))); }
    ORX::ObjectOrNothing<zvstring> Get_topLeftCell_Attribute() override
    {
        // The first cell of the scrolled part.
        return Some(CellRefToString(m_scrolled));
    }
    ORX::ObjectOrNothing<ST_Pane::Values> Get_activePane_Attribute() override { return Some(PaneValue(m_pane.paneType)); }
    ORX::ObjectOrNothing<ST_PaneState::Values> Get_state_Attribute() override { return Some(ST_PaneState::frozen); }

private:
    TPane m_pane;
    TCellRef m_scrolled;
};

// A split pane (from an .xls): its offsets in twips, the first cell of
// the lower right part and the active part.
class SplitPaneWriter : public iCT_Pane_Generator
{
public:
    // Writes no state, and a pane without one is a split pane. The offsets are measures on the
    // sheet and not counts of rows and columns as for a frozen pane.
    explicit SplitPaneWriter(const SheetFeatures::View& view) : m_view(view) {}
    ORX::ObjectOrNothing<double> Get_xSplit_Attribute() override { return offset(m_view.splitX); }
    ORX::ObjectOrNothing<double> Get_ySplit_Attribute() override { return offset(m_view.splitY); }
    ORX::ObjectOrNothing<zvstring> Get_topLeftCell_Attribute() override
    {
        return Some(CellRefToString(TCellRef(std::max(m_view.splitTopRow, 0), std::max(m_view.splitLeftColumn, 0))));
    }
    ORX::ObjectOrNothing<ST_Pane::Values> Get_activePane_Attribute() override
    {
        return Some(PaneValue(m_view.splitActivePane));
    }

private:
    static ORX::ObjectOrNothing<double> offset(int twips)
    {
        return twips > 0 ? Some(static_cast<double>(twips)) : ORX::ObjectOrNothing<double>();
    }
    SheetFeatures::View m_view;
};

class SelectionWriter : public iCT_Selection_Generator
{
public:
    SelectionWriter(const TSelection& selection, int type) : m_active(selection.activeCell), m_type(type)
    {
        // The blocks as the engine holds them, the active one as the first
        // holding the active cell.
        for (uint32_t i = 0; i < selection.ranges.m_count; ++i)
        {
            const TCellRange& r = selection.ranges.at(i);
            // Blocks with a negative corner or a reversed range have no reference and are passed
            // over. They do not count for the active block's number either.
            if (r.topLeft.row < 0 || r.topLeft.col < 0 || r.bottomRight.row < r.topLeft.row ||
                r.bottomRight.col < r.topLeft.col)
                continue;
            // The number is the block's place among those written, so it is taken from the running
            // count and not from the loop. With blocks B2:C3 and E5 and the cursor in E5 it is 1.
            if (m_activeId < 0 && r.ContainsCell(m_active))
                m_activeId = m_count;
            zvstring ref = CellRefToString(TCellRef(r.topLeft));
            if (r.bottomRight != r.topLeft)
                ref += zvstring(L":") + CellRefToString(TCellRef(r.bottomRight));
            m_sqref += (m_count ? zvstring(L" ") : zvstring()) + ref;
            ++m_count;
        }
    }
    ORX::ObjectOrNothing<ST_Pane::Values> Get_pane_Attribute() override { return Some(PaneValue(m_type)); }
    ORX::ObjectOrNothing<zvstring> Get_activeCell_Attribute() override { return cell(); }
    ORX::ObjectOrNothing<unsigned int> Get_activeCellId_Attribute() override
    {
        // The first block is the default, so 0 is left out, as is the case where no block holds
        // the cursor.
        return m_activeId > 0 ? Some(static_cast<unsigned int>(m_activeId)) : ORX::ObjectOrNothing<unsigned int>();
    }
    ORX::ObjectOrNothing<zvstring> Get_sqref_Attribute() override
    {
        // A single block of the active cell alone is the default.
        if (m_count > 1 || (m_count == 1 && m_sqref != CellRefToString(TCellRef(m_active))))
            return Some(m_sqref);
        return cell();
    }

private:
    zvstring m_sqref;
    int m_count = 0, m_activeId = -1;
    ORX::ObjectOrNothing<zvstring> cell() const
    {
        ORX::ObjectOrNothing<zvstring> v;
        // A1 is what readers assume, so it is not written, and a negative position has no
        // reference.
        if (m_active != TCellRef(0, 0) && m_active.row >= 0 && m_active.col >= 0)
            v.set(CellRefToString(m_active));
        return v;
    }
    TCellRef m_active;
    int m_type;
};

class SheetViewWriter : public iCT_SheetView_Generator
{
public:
    explicit SheetViewWriter(const ISpreadSheet& sheet) : m_sheet(sheet) {}
    ORX::ObjectOrNothing<bool> Get_tabSelected_Attribute() override { return Some(m_sheet.IsSheetSelected()); }
    ORX::ObjectOrNothing<zvstring> Get_topLeftCell_Attribute() override
    {
        ORX::ObjectOrNothing<zvstring> v;
        const TCellRef t = m_sheet.GetTopLeftCell();
        // A sheet that starts at A1 needs no attribute.
        if (t != TCellRef(0, 0) && t.row >= 0 && t.col >= 0)
            v.set(CellRefToString(t));
        return v;
    }
    ORX::ObjectOrNothing<unsigned int> Get_workbookViewId_Attribute() override { return Some(0u); }
    // How the sheet is shown, where it is not the default (from an .xls).
    ORX::ObjectOrNothing<bool> Get_showFormulas_Attribute() override { return unlessDefault(shown().formulas, false); }
    ORX::ObjectOrNothing<bool> Get_showGridLines_Attribute() override { return unlessDefault(shown().gridlines, true); }
    ORX::ObjectOrNothing<bool> Get_showRowColHeaders_Attribute() override
    {
        return unlessDefault(shown().headings, true);
    }
    ORX::ObjectOrNothing<bool> Get_showZeros_Attribute() override { return unlessDefault(shown().zeros, true); }
    ORX::ObjectOrNothing<bool> Get_showOutlineSymbols_Attribute() override
    {
        return unlessDefault(m_sheet.Features().outline.symbols, true);
    }
    ORX::ObjectOrNothing<bool> Get_rightToLeft_Attribute() override { return unlessDefault(shown().rightToLeft, false); }
    ORX::ObjectOrNothing<unsigned int> Get_zoomScale_Attribute() override
    {
        ORX::ObjectOrNothing<unsigned int> v;
        const int zoom = shown().zoom;
        // 100 is the default and is left out. Values outside 10 to 400 are not written, as these
        // are the limits the format sets for a zoom.
        if (zoom != 100 && zoom >= 10 && zoom <= 400)
            v.set(static_cast<unsigned int>(zoom));
        return v;
    }
    ORX::ObjectOrNothing<ST_SheetViewType::Values> Get_view_Attribute() override
    {
        switch (shown().kind)
        {
        case SheetFeatures::View::EPageBreakPreview: return Some(ST_SheetViewType::pageBreakPreview);
        case SheetFeatures::View::EPageLayout: return Some(ST_SheetViewType::pageLayout);
        default: return ORX::ObjectOrNothing<ST_SheetViewType::Values>();
        }
    }
    // The page break preview's zoom where it shows in it, the page layout
    // view's where the file gave one.
    ORX::ObjectOrNothing<unsigned int> Get_zoomScaleSheetLayoutView_Attribute() override
    {
        const int zoom = shown().pageBreakZoom;
        if (shown().kind == SheetFeatures::View::EPageBreakPreview && zoom >= 10 && zoom <= 400)
            return Some(static_cast<unsigned int>(zoom));
        return ORX::ObjectOrNothing<unsigned int>();
    }
    ORX::ObjectOrNothing<unsigned int> Get_zoomScalePageLayoutView_Attribute() override
    {
        const int zoom = shown().pageLayoutZoom;
        if (zoom != 100 && zoom >= 10 && zoom <= 400)
            return Some(static_cast<unsigned int>(zoom));
        return ORX::ObjectOrNothing<unsigned int>();
    }
    iCT_Pane_Generator* Get_pane_Generator() override
    {
        const TPane pane = m_sheet.GetFreezePane();
        // The engine's frozen pane has precedence. Only without one that really splits something
        // is a split pane from the sheet's view written.
        if (pane.paneType == TPane::ENone || (pane.xSplit <= 0 && pane.ySplit <= 0))
        {
            if (shown().hasSplit && (shown().splitX > 0 || shown().splitY > 0))
                return new SplitPaneWriter(shown());
            return nullptr;
        }
        return new PaneWriter(pane, FirstScrolledCell(pane, m_sheet.GetFreezePanePosition()));
    }
    iCT_Selection_Generator* Get_selection_Generator() override
    {
        // One call gives the selection of the next pane that has one, and null ends the series.
        // The four pane types are tried in their numeric order.
        while (m_next < 4)
        {
            const int type = m_next++;
            if (const TSelection* s = m_sheet.GetSelection(static_cast<TPane::TPaneType>(type)))
                return new SelectionWriter(*s, type);
        }
        return nullptr;
    }

private:
    const SheetFeatures::View& shown() const { return m_sheet.Features().view; }
    // Leaves an attribute out when the value is the one readers assume without it, so a sheet with
    // default settings gets a short element.
    static ORX::ObjectOrNothing<bool> unlessDefault(bool value, bool byDefault)
    {
        return value != byDefault ? Some(value) : ORX::ObjectOrNothing<bool>();
    }
    const ISpreadSheet& m_sheet;
    int m_next = 0;
};

class SheetViewsWriter : public iCT_SheetViews_Generator
{
public:
    explicit SheetViewsWriter(const ISpreadSheet& sheet) : m_sheet(sheet) {}
    iCT_SheetView_Generator* Get_sheetView_Generator() override
    {
        if (m_done)
            return nullptr;
        m_done = true;
        return new SheetViewWriter(m_sheet);
    }

private:
    const ISpreadSheet& m_sheet;
    bool m_done = false;
};

class SheetFormatWriter : public iCT_SheetFormatPr_Generator
{
public:
    explicit SheetFormatWriter(const ISpreadSheet& sheet) : m_sheet(sheet) {}
    ORX::ObjectOrNothing<double> Get_defaultColWidth_Attribute() override
    {
        return Some(ColumnWidthUnits(m_sheet.Workbook()).XlsxWidthForTwips(m_sheet.DefaultColumnWidth()));
    }
    ORX::ObjectOrNothing<double> Get_defaultRowHeight_Attribute() override
    {
        // In points, as readers take it for every row of no height of its own.
        return Some(m_sheet.DefaultRowHeight() / 20.0);
    }

private:
    const ISpreadSheet& m_sheet;
};

// Whether the sheet's view state is still what was read with the kept views.
bool ViewsUnchanged(const ISpreadSheet& sheet, const SheetOpaqueFilterData::ViewState& state)
{
    // Compares the sheet with the state noted at the end of loading. While they are equal the kept
    // views go out untouched. Of a selection only the active cell is compared, as the noted state
    // holds nothing else of it.
    if (sheet.IsSheetSelected() != state.selected || sheet.GetTopLeftCell() != state.topLeft ||
        sheet.GetActiveCell() != state.active || !(sheet.GetFreezePane() == state.pane))
        return false;
    for (int t = 0; t < 4; ++t)
    {
        const TSelection* s = sheet.GetSelection(static_cast<TPane::TPaneType>(t));
        if ((s != nullptr) != state.hasSelection[t] || (s && s->activeCell != state.selection[t]))
            return false;
    }
    return true;
}

// The kept views with what the engine changed since the load written into
// them: the sheet's tab selection, its top-left cell, its frozen pane and the
// selection of each pane. Everything else the file set (grid lines, zoom,
// right to left, the view kind, a split pane, a selection's ranges, other
// views) stays as read. The engine takes its state from the last view.
XmlNode EditedSheetViews(const XmlNode& kept, const ISpreadSheet& sheet, const SheetOpaqueFilterData::ViewState& read)
{
    // Works on a copy, so the record stays as loaded and a second save starts from the same views.
    XmlNode views = kept;
    const unsigned viewName = PlainName(u"sheetView").GetLocalName();
    const unsigned paneName = PlainName(u"pane").GetLocalName();
    const unsigned selectionName = PlainName(u"selection").GetLocalName();
    XmlNode* view = nullptr;
    XmlName viewElement;
    for (XmlNode::Child& child : views.Children())
        if (child.first.GetLocalName() == viewName)
        {
            // The last view is chosen, since TakeSheetViews let the last one win. Its name is
            // remembered for the prefix and namespace of children that have to be added.
            view = &child.second;
            viewElement = child.first;
        }
    if (!view)
        return views;
    // New children in the view's own namespace and prefix.
    const XmlName paneElement(viewElement.GetPrefix(), paneName, viewElement.GetNamespace());
    const XmlName selectionElement(viewElement.GetPrefix(), selectionName, viewElement.GetNamespace());
    if (sheet.IsSheetSelected() != read.selected)
    {
        if (sheet.IsSheetSelected())
            SetAttribute(*view, u"tabSelected", zvstring(L"1"));
        else
            RemoveAttribute(*view, u"tabSelected");
    }
    const TCellRef topLeft = sheet.GetTopLeftCell();
    if (topLeft != read.topLeft)
    {
        if (topLeft != TCellRef(0, 0) && topLeft.row >= 0 && topLeft.col >= 0)
            SetAttribute(*view, u"topLeftCell", CellRefToString(topLeft));
        else
            RemoveAttribute(*view, u"topLeftCell");
    }
    XmlNode::ChildList& children = view->Children();
    const TPane pane = sheet.GetFreezePane();
    if (!(pane == read.pane))
    {
        // Only a frozen pane is the engine's: a split one stays unless a
        // frozen one takes its place.
        const bool frozen = pane.paneType != TPane::ENone && (pane.xSplit > 0 || pane.ySplit > 0);
        size_t at = 0;
        // The index moves on only when nothing was erased, because erasing brings the next child
        // to the same place. When a frozen pane is to be written, each old pane goes; when the
        // engine has none any more, only frozen ones go.
        for (size_t i = 0; i < children.size();)
        {
            if (children[i].first.GetLocalName() != paneName)
            {
                ++i;
                continue;
            }
            const uint32_t state = EnumOf(FindAttribute(children[i].second, u"state"), ST_PaneState::Strings, 3,
                                          ST_PaneState::split);
            if (frozen || state != ST_PaneState::split)
                children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
            else
                at = ++i;
        }
        if (frozen)
        {
            XmlNode node;
            const int x = std::max(pane.xSplit, 0), y = std::max(pane.ySplit, 0);
            if (x > 0)
                SetAttribute(node, u"xSplit", zvstring(std::to_wstring(x).c_str()));
            if (y > 0)
                SetAttribute(node, u"ySplit", zvstring(std::to_wstring(y).c_str()));
            SetAttribute(node, u"topLeftCell", CellRefToString(FirstScrolledCell(pane, sheet.GetFreezePanePosition())));
            SetAttribute(node, u"activePane", zvstring(ST_Pane::Strings[PaneValue(pane.paneType)]));
            SetAttribute(node, u"state", zvstring(L"frozen"));
            // With a frozen pane the loop above has removed the old ones, so the new pane goes in
            // at the front, before the selections, as the format orders them.
            children.insert(children.begin() + static_cast<std::ptrdiff_t>(at), XmlNode::Child(paneElement, node));
        }
    }
    for (int t = 0; t < 4; ++t)
    {
        const TSelection* s = sheet.GetSelection(static_cast<TPane::TPaneType>(t));
        // A pane's selection is rewritten only when it appeared, disappeared or its active cell
        // moved since the load. The others keep what the file said, including their ranges.
        if ((s != nullptr) == read.hasSelection[t] && (!s || s->activeCell == read.selection[t]))
            continue;
        // The pane's selection as the engine holds it now, where the old one
        // stood (else after the pane and the other selections).
        size_t after = 0;
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i].first.GetLocalName() == paneName || children[i].first.GetLocalName() == selectionName)
                after = i + 1;
        // One past the size means that no old selection was found. Erasing only shrinks the list,
        // so a real position stays within the size and the test below can tell the two apart.
        size_t first = children.size() + 1;
        for (size_t i = 0; i < children.size();)
        {
            const bool mine = children[i].first.GetLocalName() == selectionName &&
                              PaneType(EnumOf(FindAttribute(children[i].second, u"pane"), ST_Pane::Strings, 4,
                                              ST_Pane::topLeft)) == t;
            if (!mine)
            {
                ++i;
                continue;
            }
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
            first = std::min(first, i);
            // Removing a child before the remembered place shifts that place down by one.
            if (i < after)
                --after;
        }
        const size_t at = std::min(first <= children.size() ? first : after, children.size());
        // The engine has no selection for this pane any more. The old element is gone already, and
        // none is put in its place.
        if (!s)
            continue;
        XmlNode node;
        SetAttribute(node, u"pane", zvstring(ST_Pane::Strings[PaneValue(t)]));
        if (s->activeCell.row >= 0 && s->activeCell.col >= 0)
        {
            SetAttribute(node, u"activeCell", CellRefToString(s->activeCell));
            SetAttribute(node, u"sqref", CellRefToString(s->activeCell));
        }
        children.insert(children.begin() + static_cast<std::ptrdiff_t>(at), XmlNode::Child(selectionElement, node));
    }
    // A moved cursor goes into the selection of the active pane (the frozen
    // pane's, else a kept split pane's, else the only pane), made when
    // missing.
    const TCellRef active = sheet.GetActiveCell();
    if (active != read.active && active.row >= 0 && active.col >= 0)
    {
        // Without a frozen pane the type comes from a pane element that is still among the
        // children, so a kept split pane decides which selection gets the cursor.
        int type = pane.paneType == TPane::ENone ? TPane::ETopLeft : pane.paneType;
        for (const XmlNode::Child& child : children)
            if (pane.paneType == TPane::ENone && child.first.GetLocalName() == paneName)
                type = PaneType(EnumOf(FindAttribute(child.second, u"activePane"), ST_Pane::Strings, 4,
                                       ST_Pane::topLeft));
        XmlNode* selection = nullptr;
        size_t after = 0;
        for (size_t i = 0; i < children.size(); ++i)
        {
            const unsigned local = children[i].first.GetLocalName();
            if (local == paneName || local == selectionName)
                after = i + 1;
            if (local == selectionName &&
                PaneType(EnumOf(FindAttribute(children[i].second, u"pane"), ST_Pane::Strings, 4, ST_Pane::topLeft)) ==
                    type)
                selection = &children[i].second;
        }
        if (!selection)
        {
            XmlNode node;
            if (type != TPane::ETopLeft)
                SetAttribute(node, u"pane", zvstring(ST_Pane::Strings[PaneValue(type)]));
            children.insert(children.begin() + static_cast<std::ptrdiff_t>(after),
                            XmlNode::Child(selectionElement, node));
            // The node was copied in at this position, so the pointer is taken from the list and
            // not from the local node.
            selection = &children[after].second;
        }
        SetAttribute(*selection, u"activeCell", CellRefToString(active));
        SetAttribute(*selection, u"sqref", CellRefToString(active));
        // The selection is now a single cell, and a block number from the file could point past
        // it.
        RemoveAttribute(*selection, u"activeCellId");
    }
    return views;
}

// Every prefix a kept element (named name) uses, with its namespace, into
// out; the prefixes its markup-compatibility attributes name in their values
// into named.
void CollectPrefixes(const XmlName& name, const XmlNode& node, std::map<unsigned, unsigned>& out,
                     std::vector<zvstring>& named)
{
    // A name without a prefix needs no declaration. The first namespace met for a prefix stays,
    // because emplace does not overwrite.
    if (name.GetPrefix() != 0)
        out.emplace(name.GetPrefix(), name.GetNamespace());
    for (const auto& a : node.Attributes())
    {
        if (a.first.GetPrefix() != 0)
            out.emplace(a.first.GetPrefix(), a.first.GetNamespace());
        ORX::OfficeOpenXML::AppendPrefixesNamedInValue(name, a, named);
    }
    // Goes through the whole subtree, since a prefix may occur only deep inside a kept element
    // while its declaration has to stand at the root.
    for (const XmlNode::Child& c : node.Children())
        CollectPrefixes(c.first, c.second, out, named);
}

class WorksheetWriter : public iCT_Worksheet_Generator
{
public:
    // Prepares what the getters hand out: which elements come from the record, which from moved or
    // renamed copies, and which prefixes the root must declare. This has to be complete before the
    // first getter runs, because the declarations are written with the start tag.
    WorksheetWriter(const ISpreadSheet& sheet, const SheetOpaqueFilterData* record, std::function<void()> progress)
        : m_sheet(sheet), m_record(record), m_progress(std::move(progress))
    {
        m_declarations.emplace_back(zvstring(L"r"),
                                    zvstring(L"http://schemas.openxmlformats.org/officeDocument/2006/relationships"));
        if (!record)
        {
            // A sheet read from an .xls file: its merged cells and page
            // layout become the part's elements.
            m_fromLayout.reset(new SheetOpaqueFilterData);
            XlsxSheetFeatures::Write(sheet.Features(), *m_fromLayout,
                                     XlsxSheetFeatures::FirstDifferentialFormat(sheet.Workbook(), sheet));
            return;
        }
        const XlsxSheetFeatures::Renames renames = XlsxSheetFeatures::SheetRenames(sheet.Workbook());
        if (!sheet.Features().edits.empty())
        {
            // Rows or columns were inserted or deleted since the load: the
            // kept merges, links, checks and breaks go out moved. Their
            // formulas name the sheet as the file did, before a rename.
            m_moved.reset(new SheetOpaqueFilterData);
            const CsString& name = sheet.Name();
            zvstring named = name.m_pBuffer ? zvstring(name.m_pBuffer, name.m_ulCount) : zvstring();
            // Looks for the rename that led to the present name and takes the name before it. The
            // kept formulas still use that one, so a comparison with the new name would miss them.
            for (const auto& r : renames)
                if (!r.second.empty() && r.second == std::u16string(named.begin(), named.end()))
                    named.assign(r.first.begin(), r.first.end());
            XlsxSheetFeatures::Move(*record, sheet.Features().edits, named, *m_moved);
        }
        // The kept formulas and the attributes of cells and rows move with
        // their cells.
        m_movedCells = XlsxSheetFeatures::MoveCells(*record, sheet);
        // The links' places in the workbook, and the references of the checks
        // and rules to other sheets, name the sheets renamed since the load as
        // they are now (those removed broken), then move with the edits of any
        // sheet, which know the sheets by their names now; the references to
        // the tables and table columns the edits took break.
        const bool edited = ORX::TB_Engine::AnySheetEdited(sheet);
        if (edited || !renames.empty())
        {
            const SheetOpaqueFilterData& from = m_moved ? *m_moved : *record;
            const std::vector<XlsxNotes::TableLoss> losses =
                edited ? XlsxSheetFeatures::TableLosses(sheet.Workbook()) : std::vector<XlsxNotes::TableLoss>();
            // The changes are made on a copy, which is held only if something really changed.
            // Otherwise the getter falls back to the element the copy was taken from.
            if (const XmlNode* links = from.sheet[kSheetHyperlinks].get())
            {
                std::unique_ptr<XmlNode> copy(new XmlNode(*links));
                bool changed = XlsxSheetFeatures::RenameSheetsIn(*copy, renames);
                // The call stands before the "or", so it runs even when the rename already changed
                // something. Written the other way round, the move would be skipped after a
                // successful rename.
                changed = (edited && XlsxSheetFeatures::MoveLinkPlaces(*copy, sheet)) || changed;
                if (changed)
                    m_movedLinks = std::move(copy);
            }
            if (const XmlNode* checks = from.sheet[kSheetDataValidations].get())
            {
                std::unique_ptr<XmlNode> copy(new XmlNode(*checks));
                bool changed = XlsxSheetFeatures::RenameSheetsIn(*copy, renames);
                changed = (edited && XlsxSheetFeatures::MoveOtherSheetReferences(*copy, sheet, losses)) || changed;
                if (changed)
                    m_movedChecks = std::move(copy);
            }
            // The formats are copied as a whole list and replaced as a whole if one of them
            // changed, so that the getter can walk a single list by position.
            std::unique_ptr<std::vector<XmlNode>> formats(new std::vector<XmlNode>(from.conditionalFormatting));
            bool changed = false;
            for (XmlNode& format : *formats)
            {
                changed = XlsxSheetFeatures::RenameSheetsIn(format, renames) || changed;
                changed = (edited && XlsxSheetFeatures::MoveOtherSheetReferences(format, sheet, losses)) || changed;
            }
            if (changed)
                m_movedFormats = std::move(formats);
        }
        // Namespaces are gathered from every kept element of the record. The map holds each prefix
        // once, with the code of its namespace.
        std::map<unsigned, unsigned> prefixes;
        std::vector<zvstring> named;
        for (const auto& slot : record->sheet)
            if (slot)
                CollectPrefixes(XmlName(), *slot, prefixes, named);
        for (const XmlNode& cf : record->conditionalFormatting)
            CollectPrefixes(XmlName(), cf, prefixes, named);
        for (const auto& u : record->unknown)
            CollectPrefixes(u.element.first, u.element.second, prefixes, named);
        for (const auto& p : prefixes)
        {
            // Prefixes and namespaces are held as codes here, and a code without a known text
            // cannot be declared. The "r" prefix is declared already, and "xml" needs no
            // declaration.
            const wchar_t* prefix = ORX::OfficeOpenXML::Literals::CrcToString(p.first);
            const wchar_t* uri = p.second ? ORX::OfficeOpenXML::Literals::CrcToString(p.second) : nullptr;
            if (!prefix || !uri || zvstring(prefix) == zvstring(L"r") || zvstring(prefix) == zvstring(L"xml"))
                continue;
            m_declarations.emplace_back(zvstring(prefix), zvstring(uri));
        }
        // A prefix named only in a value (a choice's Requires, an
        // mc:Ignorable list) keeps the declaration the part's root read
        // gave it: without it the kept value names an undeclared prefix.
        const std::vector<zvstring>& read = record->rootNamespaces;
        for (const zvstring& prefix : named)
        {
            bool declared = prefix == zvstring(L"r") || prefix == zvstring(L"xml");
            for (const auto& d : m_declarations)
                declared = declared || d.first == prefix;
            // The list from the part's root alternates between a prefix and its namespace, hence
            // the step of 2. An empty namespace is not taken.
            for (size_t i = 0; !declared && i + 1 < read.size(); i += 2)
                if (read[i] == prefix && !read[i + 1].empty())
                {
                    m_declarations.emplace_back(prefix, read[i + 1]);
                    declared = true;
                }
        }
    }

    ORX::ObjectOrNothing<::ORX::OfficeOpenXML::NamespaceDecl> getNamespaceDecl() override
    {
        ORX::ObjectOrNothing<::ORX::OfficeOpenXML::NamespaceDecl> decl;
        // Gives one declaration per call, and an empty result ends the series.
        if (m_declared < m_declarations.size())
        {
            const auto& d = m_declarations[m_declared++];
            decl.set(::ORX::OfficeOpenXML::NamespaceDecl(d.first.c_str(), d.second.c_str()));
        }
        return decl;
    }

    iCT_SheetPr_Generator* Get_sheetPr_Generator() override { return kept<iCT_SheetPr_Generator>(kSheetPr); }
    iCT_SheetDimension_Generator* Get_dimension_Generator() override
    {
        return m_sheet.GetCellCount() > 0 ? new DimensionWriter(m_sheet) : nullptr;
    }
    iCT_SheetViews_Generator* Get_sheetViews_Generator() override
    {
        const XmlNode* views = node(kSheetViews);
        if (views && m_record && !ViewsUnchanged(m_sheet, m_record->views))
        {
            // Kept views without a view of their own: the engine's state is
            // all there is to write.
            const unsigned viewName = PlainName(u"sheetView").GetLocalName();
            bool any = false;
            for (const XmlNode::Child& child : views->Children())
                any = any || child.first.GetLocalName() == viewName;
            // With kept views that hold no view there is nothing to edit, so the element is made
            // from the engine's state.
            if (!any)
                return new SheetViewsWriter(m_sheet);
            // The edited copy is a member because the generator made below is given a reference to
            // it and works after this getter has returned.
            m_editedViews.reset(new XmlNode(EditedSheetViews(*views, m_sheet, m_record->views)));
            views = m_editedViews.get();
        }
        if (views)
            return new OpaqueGenerator<iCT_SheetViews_Generator>(*views);
        return new SheetViewsWriter(m_sheet);
    }
    iCT_SheetFormatPr_Generator* Get_sheetFormatPr_Generator() override
    {
        if (const XmlNode* n = node(kSheetFormatPr))
        {
            // A default the sheet no longer has (the whole sheet resized)
            // is written over the kept one; the rest stays as read.
            const SheetOpaqueFilterData::FormatState* read = m_record ? &m_record->format : nullptr;
            // The present defaults are compared with those noted at load. Only the one that
            // differs is written over, and a changed height is also marked as set by hand.
            const int height = m_sheet.DefaultRowHeight(), width = m_sheet.DefaultColumnWidth();
            if (read && (read->rowHeight != height || read->columnWidth != width))
            {
                typedef ORX::OfficeOpenXML::DescriptorConverter<double> Number;
                m_editedFormat.reset(new XmlNode(*n));
                if (read->rowHeight != height)
                {
                    SetAttribute(*m_editedFormat, u"defaultRowHeight", Number::convertToDescriptor(height / 20.0));
                    SetAttribute(*m_editedFormat, u"customHeight", zvstring(L"1"));
                }
                if (read->columnWidth != width)
                    SetAttribute(*m_editedFormat, u"defaultColWidth",
                                 Number::convertToDescriptor(ColumnWidthUnits(m_sheet.Workbook()).XlsxWidthForTwips(width)));
                n = m_editedFormat.get();
            }
            return new OpaqueGenerator<iCT_SheetFormatPr_Generator>(*n);
        }
        // A sheet read without one gets none while its defaults are those
        // it was read with: each reader then applies its own, as it did.
        if (m_record && m_record->format.rowHeight == m_sheet.DefaultRowHeight() &&
            m_record->format.columnWidth == m_sheet.DefaultColumnWidth())
            return nullptr;
        return new SheetFormatWriter(m_sheet);
    }
    iCT_Cols_Generator* Get_cols_Generator() override
    {
        return m_sheet.Columns().Count() > 0 ? new ColumnsWriter(m_sheet, m_movedCells ? m_movedCells.get() : m_record)
                                             : nullptr;
    }
    iCT_SheetData_Generator* Get_sheetData_Generator() override
    {
        return new SheetDataWriter(m_sheet, m_movedCells ? m_movedCells.get() : m_record, m_progress);
    }
    iCT_SheetCalcPr_Generator* Get_sheetCalcPr_Generator() override { return kept<iCT_SheetCalcPr_Generator>(kSheetCalcPr); }
    iCT_SheetProtection_Generator* Get_sheetProtection_Generator() override
    {
        return kept<iCT_SheetProtection_Generator>(kSheetProtection);
    }
    iCT_ProtectedRanges_Generator* Get_protectedRanges_Generator() override
    {
        return kept<iCT_ProtectedRanges_Generator>(kSheetProtectedRanges);
    }
    iCT_Scenarios_Generator* Get_scenarios_Generator() override { return kept<iCT_Scenarios_Generator>(kSheetScenarios); }
    iCT_AutoFilter_Generator* Get_autoFilter_Generator() override { return kept<iCT_AutoFilter_Generator>(kSheetAutoFilter); }
    iCT_SortState_Generator* Get_sortState_Generator() override { return kept<iCT_SortState_Generator>(kSheetSortState); }
    iCT_DataConsolidate_Generator* Get_dataConsolidate_Generator() override
    {
        return kept<iCT_DataConsolidate_Generator>(kSheetDataConsolidate);
    }
    iCT_CustomSheetViews_Generator* Get_customSheetViews_Generator() override
    {
        return kept<iCT_CustomSheetViews_Generator>(kSheetCustomSheetViews);
    }
    iCT_MergeCells_Generator* Get_mergeCells_Generator() override { return kept<iCT_MergeCells_Generator>(kSheetMergeCells); }
    iCT_PhoneticPr_Generator* Get_phoneticPr_Generator() override { return kept<iCT_PhoneticPr_Generator>(kSheetPhoneticPr); }
    iCT_ConditionalFormatting_Generator* Get_conditionalFormatting_Generator() override
    {
        // Three sources are possible, the most processed one first: the renamed or moved list,
        // then the copy moved with row and column edits, then the record or, for a sheet without
        // one, what was made from the engine's features.
        if (m_movedFormats)
            return m_conditional < m_movedFormats->size()
                       ? new OpaqueGenerator<iCT_ConditionalFormatting_Generator>((*m_movedFormats)[m_conditional++])
                       : nullptr;
        const SheetOpaqueFilterData* from = m_moved ? m_moved.get() : m_record ? m_record : m_fromLayout.get();
        if (!from || m_conditional >= from->conditionalFormatting.size())
            return nullptr;
        return new OpaqueGenerator<iCT_ConditionalFormatting_Generator>(from->conditionalFormatting[m_conditional++]);
    }
    iCT_DataValidations_Generator* Get_dataValidations_Generator() override
    {
        return kept<iCT_DataValidations_Generator>(kSheetDataValidations);
    }
    iCT_Hyperlinks_Generator* Get_hyperlinks_Generator() override { return kept<iCT_Hyperlinks_Generator>(kSheetHyperlinks); }
    iCT_PrintOptions_Generator* Get_printOptions_Generator() override
    {
        return kept<iCT_PrintOptions_Generator>(kSheetPrintOptions);
    }
    iCT_PageMargins_Generator* Get_pageMargins_Generator() override { return kept<iCT_PageMargins_Generator>(kSheetPageMargins); }
    iCT_PageSetup_Generator* Get_pageSetup_Generator() override { return kept<iCT_PageSetup_Generator>(kSheetPageSetup); }
    iCT_HeaderFooter_Generator* Get_headerFooter_Generator() override
    {
        return kept<iCT_HeaderFooter_Generator>(kSheetHeaderFooter);
    }
    iCT_PageBreak_Generator* Get_rowBreaks_Generator() override { return kept<iCT_PageBreak_Generator>(kSheetRowBreaks); }
    iCT_PageBreak_Generator* Get_colBreaks_Generator() override { return kept<iCT_PageBreak_Generator>(kSheetColBreaks); }
    iCT_CustomProperties_Generator* Get_customProperties_Generator() override
    {
        return kept<iCT_CustomProperties_Generator>(kSheetCustomProperties);
    }
    iCT_CellWatches_Generator* Get_cellWatches_Generator() override { return kept<iCT_CellWatches_Generator>(kSheetCellWatches); }
    iCT_IgnoredErrors_Generator* Get_ignoredErrors_Generator() override
    {
        return kept<iCT_IgnoredErrors_Generator>(kSheetIgnoredErrors);
    }
    iCT_SmartTags_Generator* Get_smartTags_Generator() override { return kept<iCT_SmartTags_Generator>(kSheetSmartTags); }
    iCT_Drawing_Generator* Get_drawing_Generator() override { return kept<iCT_Drawing_Generator>(kSheetDrawing); }
    iCT_LegacyDrawing_Generator* Get_legacyDrawing_Generator() override
    {
        return kept<iCT_LegacyDrawing_Generator>(kSheetLegacyDrawing);
    }
    iCT_LegacyDrawing_Generator* Get_legacyDrawingHF_Generator() override
    {
        return kept<iCT_LegacyDrawing_Generator>(kSheetLegacyDrawingHF);
    }
    iCT_SheetBackgroundPicture_Generator* Get_picture_Generator() override
    {
        return kept<iCT_SheetBackgroundPicture_Generator>(kSheetPicture);
    }
    iCT_OleObjects_Generator* Get_oleObjects_Generator() override { return kept<iCT_OleObjects_Generator>(kSheetOleObjects); }
    iCT_Controls_Generator* Get_controls_Generator() override { return kept<iCT_Controls_Generator>(kSheetControls); }
    iCT_WebPublishItems_Generator* Get_webPublishItems_Generator() override
    {
        return kept<iCT_WebPublishItems_Generator>(kSheetWebPublishItems);
    }
    iCT_TableParts_Generator* Get_tableParts_Generator() override { return kept<iCT_TableParts_Generator>(kSheetTableParts); }
    iCT_ExtensionList_Generator* Get_extLst_Generator() override { return kept<iCT_ExtensionList_Generator>(kSheetExtLst); }
    const ::ORX::OfficeOpenXML::NamedNode* Get_unknown_Node(int after) override
    {
        if (!m_record)
            return nullptr;
        // A negative place means before the first known element and is stored as the slot count,
        // the value WorksheetReader starts with.
        const uint32_t place = after < 0 ? static_cast<uint32_t>(kSheetSlotCount) : static_cast<uint32_t>(after);
        // The writer asks for one place after another and repeats the question until it gets null.
        // A new place starts the search from the beginning, the same one goes on where it stopped.
        if (place != m_unknownPlace)
        {
            m_unknownPlace = place;
            m_unknownAt = 0;
        }
        // Moved with the cells when rows or columns were edited.
        const std::vector<SheetOpaqueFilterData::Unknown>& unknown = m_moved ? m_moved->unknown : m_record->unknown;
        // The elements of one place come out in the order they were read, with those of other
        // places skipped.
        while (m_unknownAt < unknown.size())
        {
            const SheetOpaqueFilterData::Unknown& u = unknown[m_unknownAt++];
            if (u.after == place)
                return &u.element;
        }
        return nullptr;
    }

private:
    // Finds the element to write for a slot. The changed links and checks come first, because they
    // were made from the moved copies and contain both changes; asking in another order would lose
    // the second one.
    const XmlNode* node(SheetSlot slot) const
    {
        if (slot == kSheetHyperlinks && m_movedLinks)
            return m_movedLinks.get();
        if (slot == kSheetDataValidations && m_movedChecks)
            return m_movedChecks.get();
        // For slots that move with the cells the moved copy decides alone. A null there means that
        // nothing is left of the element, and the record's old one must not come back.
        if (m_moved && XlsxSheetFeatures::MovesSlot(slot))
            return m_moved->sheet[slot].get();
        return m_record ? m_record->sheet[slot].get() : m_fromLayout ? m_fromLayout->sheet[slot].get() : nullptr;
    }
    template <class G>
    G* kept(SheetSlot slot)
    {
        const XmlNode* n = node(slot);
        return n ? new OpaqueGenerator<G>(*n) : nullptr;
    }

    // The copies below are owned here because the generators handed out refer to their nodes. The
    // writer must therefore outlive the generators it made.
    const ISpreadSheet& m_sheet;
    const SheetOpaqueFilterData* m_record;
    std::unique_ptr<SheetOpaqueFilterData> m_fromLayout;
    std::unique_ptr<SheetOpaqueFilterData> m_moved;
    std::unique_ptr<SheetOpaqueFilterData> m_movedCells;
    std::unique_ptr<XmlNode> m_movedLinks;
    std::unique_ptr<XmlNode> m_movedChecks;
    std::unique_ptr<XmlNode> m_editedViews;
    std::unique_ptr<XmlNode> m_editedFormat;
    std::unique_ptr<std::vector<XmlNode>> m_movedFormats;
    std::function<void()> m_progress;
    std::vector<std::pair<zvstring, zvstring>> m_declarations;
    size_t m_declared = 0;
    size_t m_conditional = 0;
    uint32_t m_unknownPlace = 0xFFFFFFFFu;
    size_t m_unknownAt = 0;
};

class WorksheetRootWriter : public iworksheet_Generator
{
public:
    WorksheetRootWriter(const ISpreadSheet& sheet, const SheetOpaqueFilterData* record, std::function<void()> progress)
        : m_sheet(sheet), m_record(record), m_progress(std::move(progress)) {}
    iCT_Worksheet_Generator* Get_worksheet_Generator() override
    {
        return new WorksheetWriter(m_sheet, m_record, m_progress);
    }

private:
    const ISpreadSheet& m_sheet;
    const SheetOpaqueFilterData* m_record;
    std::function<void()> m_progress;
};

} // namespace

void SetDirectSheetDataReading(bool direct)
{
    // The switch is read when a sheetData element begins, so a sheet already being read stays on
    // its road. Relaxed order is enough because no other data depends on the flag.
    g_directSheetData.store(direct, std::memory_order_relaxed);
}

XlsX::SML::iworksheet_Builder* NewWorksheetRootBuilder(ISpreadSheet& sheet, CWorkbook& workbook,
                                                       const FileIndices& indices, SheetOpaqueFilterData& record,
                                                       SheetLoadNotes& notes, std::function<void(double)> progress,
                                                       SheetTableWrites* writes)
{
    return new WorksheetRootReader(sheet, workbook, indices, record, notes, std::move(progress), writes);
}

XlsX::SML::iworksheet_Generator* NewWorksheetRootGenerator(const ISpreadSheet& sheet,
                                                           const SheetOpaqueFilterData* record,
                                                           std::function<void()> progress)
{
    return new WorksheetRootWriter(sheet, record, std::move(progress));
}

XlsX::SML::isst_Builder* NewSharedStringsRootBuilder(CWorkbook& workbook, FileIndices& indices,
                                                     BookOpaqueFilterData* record)
{
    return new SstRoot(workbook, indices, record);
}

XlsX::SML::isst_Generator* NewSharedStringsRootGenerator(const CWorkbook& workbook, const BookOpaqueFilterData* record)
{
    return new SstRootWriter(workbook, record);
}

bool KeepsFormulaText(const ISpreadSheet& sheet)
{
    // The sheet may hold filter data of another kind, such as that of an .xls, or none. The cast
    // gives null in both cases and the answer is no.
    const SheetOpaqueFilterData* record = dynamic_cast<const SheetOpaqueFilterData*>(sheet.GetOpaqueFilterData(0));
    return record && !record->formulas.empty();
}

size_t KeptFormulaCount(const ISpreadSheet& sheet)
{
    const SheetOpaqueFilterData* record = dynamic_cast<const SheetOpaqueFilterData*>(sheet.GetOpaqueFilterData(0));
    return record ? record->formulas.size() : 0;
}

namespace {

// An array formula a sheet's record keeps as text, compiled for an .xls.
struct KeptArrayBlock
{
    // The corners count from 0 and both belong to the block. The bytes hold the whole compiled
    // formula, and cce tells how many of them are tokens.
    TCellRef first, last;
    std::vector<unsigned char> tokens;
    unsigned cce;
};

// The sheet's kept array formulas whose text the engine compiles, at their
// cells' places now and naming the sheets as they are now.
std::vector<KeptArrayBlock> keptArrayBlocks(ISpreadSheet& sheet)
{
    std::vector<KeptArrayBlock> blocks;
    const SheetOpaqueFilterData* record = dynamic_cast<const SheetOpaqueFilterData*>(sheet.GetOpaqueFilterData(0));
    if (!record || record->formulas.empty())
        return blocks;
    // The moved copy must stay alive for the whole function, since the record pointer refers to it
    // from here on.
    const std::unique_ptr<SheetOpaqueFilterData> moved = XlsxSheetFeatures::MoveCells(*record, sheet);
    if (moved)
        record = moved.get();
    FileFormulaSyntax syntax;
    FormulaShapes shapes;
    for (const auto& kept : record->formulas)
    {
        const XmlNode& f = kept.second.f;
        const zvstring* type = FindAttribute(f, u"t");
        const zvstring* ref = FindAttribute(f, u"ref");
        // Only array formulas with a range and a text can be compiled. Data tables, shared
        // formulas and plain ones are passed over.
        if (!kept.second.block || !type || *type != zvstring(L"array") || !ref || f.Text().empty())
            continue;
        const size_t colon = ref->find(':');
        const TCellRef first = CellRefFromText(ref->substr(0, colon));
        const TCellRef last = colon == zvstring::npos ? first : CellRefFromText(ref->substr(colon + 1));
        // A cell's key holds the column in its low eight bits and the row above them: 0x0203 is
        // row 2, column 3. The range has to start at that very cell.
        const int row = kept.first >> 8, column = kept.first & 0xFF;
        if (first.row != row || first.col != column || last.row < first.row || last.col < first.col ||
            last.row > ORX::TB_Engine::kMaxRow || last.col > ORX::TB_Engine::kMaxCol)
            continue;
        Formula formula;
        try
        {
            shapes.Parse(f.Text(), sheet, formula);
        }
        catch (const CsException&)
        {
            // A formula that does not compile is left out and the rest go on, so the result may
            // hold fewer blocks than the record.
            continue;
        }
        const unsigned total = formula.TotalByteStreamLen();
        // The token count ends up in a signed 16-bit field of the array record, so larger formulas
        // are left out here and not cut off there.
        if (total == 0 || formula.TokenByteLen() > 0x7FFF)
            continue;
        KeptArrayBlock block{first, last, std::vector<unsigned char>(total), formula.TokenByteLen()};
        formula.CopyFormulaBytes(block.tokens.data(), total);
        blocks.push_back(std::move(block));
    }
    return blocks;
}

// A formula the sheet's record keeps as text because it names cells past
// the engine's grid, compiled for an .xls with those references as #REF!
// (as the spreadsheet programs write such a formula into the smaller grid),
// at its cell's place now.
struct PastGridFormula
{
    // The position is the cell's place after any inserted or deleted rows and columns, taken from
    // the moved record.
    TCellRef at;
    std::unique_ptr<Formula> formula;
};

std::vector<PastGridFormula> keptPastGridFormulas(ISpreadSheet& sheet)
{
    std::vector<PastGridFormula> made;
    const SheetOpaqueFilterData* record = dynamic_cast<const SheetOpaqueFilterData*>(sheet.GetOpaqueFilterData(0));
    if (!record || record->formulas.empty())
        return made;
    const std::unique_ptr<SheetOpaqueFilterData> moved = XlsxSheetFeatures::MoveCells(*record, sheet);
    if (moved)
        record = moved.get();
    FileFormulaSyntax syntax;
    FormulaShapes shapes;
    // Shared formulas: each master compiled, for the cells that follow it.
    std::map<zvstring, std::pair<TCellRef, const Formula*>> masters;
    for (const auto& kept : record->formulas)
    {
        const XmlNode& f = kept.second.f;
        // Blocks are the business of keptArrayBlocks. What is left are formulas of one cell, plain
        // or shared.
        if (kept.second.block)
            continue;
        const zvstring* type = FindAttribute(f, u"t");
        const bool shared = type && *type == zvstring(L"shared");
        if (type && !shared && *type != zvstring(L"normal"))
            continue;
        const TCellRef here(kept.first >> 8, kept.first & 0xFF);
        const zvstring* si = shared ? FindAttribute(f, u"si") : nullptr;
        std::unique_ptr<Formula> formula;
        if (!f.Text().empty())
        {
            std::u16string text(f.Text().begin(), f.Text().end());
            std::vector<unsigned char> past;
            // The text is changed in a copy, with the references past the engine's grid replaced
            // by placeholders that can be parsed. A formula for which this returns false is passed
            // over and does not become one of the results.
            if (!TB_Engine::PastGridReferencesToPlaceholders(text, ORX::TB_Engine::kMaxRow, ORX::TB_Engine::kMaxCol, 1048575, 16383,
                                                  past))
                continue;
            Formula placed;
            try
            {
                // Two steps are needed because the parser cannot take the references themselves:
                // the text is compiled with placeholders, and the placeholders in the compiled
                // formula are then turned into reference errors.
                shapes.Parse(zvstring(zvstring::base_type(text.begin(), text.end())), sheet, placed);
                formula.reset(TB_Engine::FormulaEvaluation::PlaceholdersToReferenceErrors(placed, past, sheet.Workbook().Functions()));
            }
            catch (const CsException&)
            {
                formula.reset();
            }
            if (!formula)
                continue;
            if (si)
                masters[*si] = std::make_pair(here, formula.get());
        }
        else if (si)
        {
            // A follower has no text, so its formula comes from the master compiled earlier in
            // this loop. The record is walked in the order of its cells, and a follower whose
            // master was not compiled is passed over.
            const auto master = masters.find(*si);
            if (master == masters.end())
                continue;
            try
            {
                formula.reset(master->second.second->RewriteFormulaForCell(master->second.first, here,
                                                                          sheet.Workbook().Functions()));
            }
            catch (const CsException&)
            {
                continue;
            }
        }
        else
            continue;
        if (formula && formula->TokenByteLen() <= 0x7FFF)
            made.push_back(PastGridFormula{here, std::move(formula)});
    }
    return made;
}

// The formulas in the sheet's cells, the cells as they were before going
// into before when given; the cell's place in the sheet, named, into
// places.
void installPastGridFormulas(ISpreadSheet& sheet, std::vector<PastGridFormula>& formulas,
                             std::vector<TCell>* before, std::vector<zvstring>* places)
{
    for (PastGridFormula& p : formulas)
    {
        TCell cell(p.at.row, p.at.col);
        // The copy brings the value and format of the cell as it is. A cell the sheet does not
        // hold starts from the position alone.
        sheet.GetCellCopy(cell);
        // The cell is saved before its formula index is changed, or giving back would restore the
        // new formula.
        if (before)
            before->push_back(cell);
        cell.formulaIndex = sheet.Workbook().FormulaTable().AddL(p.formula.release());
        sheet.SetCellL(cell);
        if (places)
        {
            const CsString& name = sheet.Name();
            zvstring place(name.m_pBuffer ? zvstring::base_type(name.m_pBuffer, name.m_pBuffer + name.m_ulCount)
                                          : zvstring::base_type());
            place += u'!';
            place += CellRefToString(p.at);
            places->push_back(place);
        }
    }
}

// The blocks in the form the .xls filter keeps, in place of the sheet's
// record; the cells as they were before go into before when given.
void installArrayBlocks(ISpreadSheet& sheet, const std::vector<KeptArrayBlock>& blocks, std::vector<TCell>* before)
{
    // Builds the array records an .xls save expects and makes the cells of each block point at
    // them. The sheet's filter data is replaced at the very end, so whatever is needed from the
    // old record must have been read before this call.
    std::unique_ptr<ORX::XlsFilter::XlsSheetData> data(new ORX::XlsFilter::XlsSheetData);
    for (const KeptArrayBlock& block : blocks)
    {
        XlHeader header(0x0221, 0, 0);
        XlArray* array = new XlArray(header);
        data->keep(block.first.row, block.first.col, array);
        // The bytes go into a plain array because the record takes them over together with their
        // size.
        unsigned char* bytes = new unsigned char[block.tokens.size()];
        std::copy(block.tokens.begin(), block.tokens.end(), bytes);
        array->setFormula(bytes, block.tokens.size());
        array->cce = static_cast<int16_t>(block.cce);
        XlRef* range = new XlRef(true);
        range->firstRow = static_cast<int16_t>(block.first.row);
        range->lastRow = static_cast<int16_t>(block.last.row);
        range->firstColumn = static_cast<int16_t>(block.first.col);
        range->lastColumn = static_cast<int16_t>(block.last.col);
        array->setCellRange(range);
        // Each cell of the block refers to the anchor by a tExp.
        const std::vector<unsigned char> exp = {
            0x01, static_cast<unsigned char>(block.first.row & 0xFF), static_cast<unsigned char>(block.first.row >> 8),
            static_cast<unsigned char>(block.first.col & 0xFF), static_cast<unsigned char>(block.first.col >> 8)};
        // The anchor gets the token too, as in a sheet read from an .xls. The cells keep their
        // values and formats, since only the formula index is changed on a copy of the stored
        // cell.
        for (int r = block.first.row; r <= block.last.row; ++r)
            for (int c = block.first.col; c <= block.last.col; ++c)
            {
                TCell cell(r, c);
                sheet.GetCellCopy(cell);
                if (before)
                    before->push_back(cell);
                cell.formulaIndex = sheet.Workbook().FormulaTable().AddL(Formula(exp, std::vector<unsigned char>()));
                sheet.SetCellL(cell);
            }
    }
    // Done even when there are no blocks, so a sheet that had only past-grid formulas changes to
    // this kind of data as well.
    sheet.SetOpaqueFilterData(data.release());
}

} // namespace

size_t KeptArraysForXls(CWorkbook& workbook, std::vector<zvstring>* pastGrid)
{
    // Every sheet's blocks are compiled before any sheet's record is
    // replaced: a replaced record no longer tells which sheet was renamed
    // since the load, and the later sheets' formulas named it by its old
    // name.
    const size_t sheets = static_cast<size_t>(std::max(0, workbook.SheetCount()));
    // Indexed by sheet number. A place without a sheet keeps empty lists, which is why the second
    // loop can use the sheet without testing the pointer again.
    std::vector<std::vector<KeptArrayBlock>> blocks(sheets);
    std::vector<std::vector<PastGridFormula>> formulas(sheets);
    for (int s = 0; s < workbook.SheetCount(); ++s)
        if (ISpreadSheet* sheet = workbook.Sheet(s))
        {
            blocks[static_cast<size_t>(s)] = keptArrayBlocks(*sheet);
            formulas[static_cast<size_t>(s)] = keptPastGridFormulas(*sheet);
        }
    size_t made = 0;
    for (int s = 0; s < workbook.SheetCount(); ++s)
        if (!blocks[static_cast<size_t>(s)].empty() || !formulas[static_cast<size_t>(s)].empty())
        {
            // The formulas go in before the blocks, because installing the blocks replaces the
            // sheet's record. No cells are saved here: this change is meant to stay, unlike the
            // one KeptArraysLentToXls makes.
            installPastGridFormulas(*workbook.Sheet(s), formulas[static_cast<size_t>(s)], nullptr, pastGrid);
            installArrayBlocks(*workbook.Sheet(s), blocks[static_cast<size_t>(s)], nullptr);
            made += blocks[static_cast<size_t>(s)].size() + formulas[static_cast<size_t>(s)].size();
        }
    return made;
}

KeptArraysLentToXls::KeptArraysLentToXls(CWorkbook& workbook)
{
    // Compiles everything first and changes the sheets afterwards, so a failure while compiling
    // leaves the workbook as it was. From the second loop on, each change is noted so that it can
    // be taken back.
    const size_t sheets = static_cast<size_t>(std::max(0, workbook.SheetCount()));
    std::vector<std::vector<KeptArrayBlock>> blocks(sheets);
    std::vector<std::vector<PastGridFormula>> formulas(sheets);
    for (int s = 0; s < workbook.SheetCount(); ++s)
        if (ISpreadSheet* sheet = workbook.Sheet(s))
        {
            blocks[static_cast<size_t>(s)] = keptArrayBlocks(*sheet);
            formulas[static_cast<size_t>(s)] = keptPastGridFormulas(*sheet);
        }
    try
    {
        for (int s = 0; s < workbook.SheetCount(); ++s)
            if (!blocks[static_cast<size_t>(s)].empty() || !formulas[static_cast<size_t>(s)].empty())
            {
                ISpreadSheet& sheet = *workbook.Sheet(s);
                // The record is taken out of the sheet and stored before anything is installed,
                // for two reasons: installing puts other data in its place, and an exception
                // halfway must find this sheet in the list to restore it.
                m_lent.push_back(Lent{&sheet, std::unique_ptr<TB_Engine::OpaqueFilterData>(sheet.ReleaseOpaqueFilterData()), {}});
                installPastGridFormulas(sheet, formulas[static_cast<size_t>(s)], &m_lent.back().cells, &m_pastGrid);
                installArrayBlocks(sheet, blocks[static_cast<size_t>(s)], &m_lent.back().cells);
                // Counts the array blocks alone. The past-grid formulas are reported by their
                // places in m_pastGrid.
                m_count += blocks[static_cast<size_t>(s)].size();
            }
    }
    catch (...)
    {
        // The destructor does not run for an object whose constructor throws, so the changes have
        // to be taken back here before the exception goes on.
        giveBack();
        throw;
    }
}

KeptArraysLentToXls::~KeptArraysLentToXls()
{
    // An exception must not leave a destructor, so a failure while giving back ends here.
    try
    {
        giveBack();
    }
    catch (...)
    {
    }
}

void KeptArraysLentToXls::giveBack()
{
    // Sheets and cells are restored in the reverse order of the changes. A cell saved twice, once
    // for a formula and once for a block, then ends with the state saved first, which is the
    // original one.
    for (auto lent = m_lent.rbegin(); lent != m_lent.rend(); ++lent)
    {
        for (auto cell = lent->cells.rbegin(); cell != lent->cells.rend(); ++cell)
            lent->sheet->SetCellL(*cell);
        lent->sheet->SetOpaqueFilterData(lent->record.release());
    }
    // With the list empty a further call does nothing.
    m_lent.clear();
}

// Answers for the anchor cell of an array formula that compileArray has compiled; any other cell,
// a block kept as text and a data table all give false. The block starts as one cell and is
// widened if the list of ranges has an entry for the anchor.
bool SheetOpaqueFilterData::ArrayFormulaAt(const ISpreadSheet& sheet, int row, int column,
                                           ORX::TB_Engine::ArrayFormulaBlock& block) const
{
    // The position is tested before the key is made, because a key has only eight bits for the
    // column and a larger one would run into the row.
    if (row < 0 || column < 0 || row > ORX::TB_Engine::kMaxRow || column > ORX::TB_Engine::kMaxCol)
        return false;
    const int32_t key = TCell::MakeKey(row, column);
    const auto kept = formulas.find(key);
    if (kept == formulas.end() || !kept->second.block || kept->second.arrayTokens == 0)
        return false;
    block.anchorRow = block.firstRow = block.lastRow = row;
    block.anchorColumn = block.firstColumn = block.lastColumn = column;
    // A binary search over the list that keepArrayRange keeps sorted by anchor. Blocks of one cell
    // are not in it, so finding nothing is normal.
    const auto range = std::lower_bound(arrays.begin(), arrays.end(), key,
                                        [](const ArrayRange& r, int32_t k) { return r.anchor < k; });
    if (range != arrays.end() && range->anchor == key)
    {
        block.lastRow = range->lastRow;
        block.lastColumn = range->lastColumn;
    }
    block.formula = kept->second.arrayFormula;
    block.formulaTokens = kept->second.arrayTokens;
    return ORX::XlsFilter::MoveArrayFormula(sheet, block);
}

// Gives the text to show for a cell whose formula exists only in the record. It starts with "=",
// and the formula of a block stands in braces. On false the caller's text is left as it was.
bool KeptFormulaText(const ISpreadSheet& sheet, int row, int column, zvstring& text)
{
    const SheetOpaqueFilterData* record = dynamic_cast<const SheetOpaqueFilterData*>(sheet.GetOpaqueFilterData(0));
    if (!record || record->formulas.empty())
        return false;
    // Where rows or columns were inserted or deleted since the load, the
    // kept formulas stand at their cells' new places.
    const std::unique_ptr<SheetOpaqueFilterData> moved = XlsxSheetFeatures::MoveCells(*record, sheet);
    if (moved)
        record = moved.get();
    auto found = record->formulas.find(TCell::MakeKey(row, column));
    if (found == record->formulas.end())
    {
        // A cell of an array formula or data table shows its block's
        // formula: the blocks anchored up to the tallest one's height above.
        const std::vector<SheetOpaqueFilterData::ArrayRange>& arrays = record->arrays;
        // Only blocks that begin at most as many rows above as the tallest block extends can reach
        // this row. For row 10 and a tallest extent of 3 the search starts at row 7.
        const int32_t from = TCell::MakeKey(std::max(0, row - record->tallestArray), 0);
        auto a = std::lower_bound(arrays.begin(), arrays.end(), from,
                                  [](const SheetOpaqueFilterData::ArrayRange& r, int32_t key) { return r.anchor < key; });
        // The anchors are sorted by row first, so the loop can stop at the first one below the
        // cell's row.
        for (; a != arrays.end() && (a->anchor >> 8) <= row; ++a)
        {
            const int left = a->anchor & 0xFF;
            // The anchor's row is known to be at or above this row, so only the last row and the
            // two columns remain to be tested.
            if (row <= a->lastRow && column >= left && column <= a->lastColumn)
            {
                found = record->formulas.find(a->anchor);
                break;
            }
        }
        if (found == record->formulas.end())
            return false;
    }
    const XmlNode& f = found->second.f;
    text.clear();
    if (found->second.block)
        text.push_back('{');
    text.push_back('=');
    if (!f.Text().empty())
        text += f.Text();
    else
    {
        // A data table: TABLE(row input, column input).
        const zvstring* r1 = FindAttribute(f, u"r1");
        const zvstring* r2 = FindAttribute(f, u"r2");
        const zvstring* twoD = FindAttribute(f, u"dt2D");
        const zvstring* dtr = FindAttribute(f, u"dtr");
        text += zvstring(L"TABLE(");
        // With two inputs both cells are given, as in TABLE(B1,B2). One input stands before the
        // comma when it is the row input, TABLE(B1,), and after it when it is the column input,
        // TABLE(,B1).
        if (twoD && TrueText(*twoD))
        {
            if (r1)
                text += *r1;
            text.push_back(',');
            if (r2)
                text += *r2;
        }
        else if (dtr && TrueText(*dtr))
        {
            if (r1)
                text += *r1;
            text.push_back(',');
        }
        else
        {
            text.push_back(',');
            if (r1)
                text += *r1;
        }
        text.push_back(')');
    }
    // Closes the brace opened at the start, under the same condition.
    if (found->second.block)
        text.push_back('}');
    return true;
}

} } // namespace ORX::XlsXFilter
