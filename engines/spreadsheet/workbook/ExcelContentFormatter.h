#pragma once
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/IPhoneFormattingProxy.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {

class ExcelContentFormat;
class TB_StringTable;
class TCellData;

// The text a value shows under a number format; the caller owns it.
class FormattedContent
{
public:
    FormattedContent() : m_text(nullptr) {}
    FormattedContent(const FormattedContent&) = delete;
    FormattedContent& operator=(const FormattedContent&) = delete;
    ~FormattedContent() { delete m_text; }

    void Init() { m_text = new CsString; }
    CsString& Text() { return *m_text; }
    const CsString& Text() const { return *m_text; }

private:
    CsString* m_text;
};

// Renders a cell value under a number-format code to plain text: the section
// that applies is read character by character, numbers and date parts are
// written by the formatting proxy. Fill and width directives ("*x", "_x")
// produce nothing (for TEXT "_x" a blank) and section colours are not
// applied.
class ExcelContentFormatterBase
{
public:
    ExcelContentFormatterBase(CWorkbook::TDateSystem system, const TB_StringTable* strings)
        : m_dateSystem(system), m_strings(strings)
    {
    }

    FormattedContent* CreateNoContent() const;
    // Placeholders: callers show booleans and errors themselves.
    FormattedContent* CreateBoolContent(const TCellData& value) const;
    FormattedContent* CreateErrorContent(const TCellData& value) const;
    // "###": the format cannot show the value.
    FormattedContent* CreateFormatErrorString() const;
    // The section code holds AM/PM or A/P outside quotes (either case).
    static bool HasAMPMDirective(const CsString& code);
    // The stored text of a string value that the format shows as it is (it
    // has no text section), else null: the text formatting would copy.
    const CsString* ShownAsStored(const TCellData& value, const ExcelContentFormat* format) const;
    // The format (not null) shows the number as AppendNum writes it: its
    // section for the number is "General" alone.
    bool ShownAsSimpleNumber(double number, const ExcelContentFormat& format) const;
    // The text the worksheet function TEXT gives: fraction codes ("# ?/?",
    // "?/8") write the number as a fraction and "_x" writes a blank; off,
    // the grid's way, they write the plain number and nothing.
    void FormatForTextFunction(bool on) { m_forText = on; }

protected:
    FormattedContent* format(const TCellData& value, const ExcelContentFormat* format, bool keepSign) const;
    // The same text into out, which is emptied first; a caller that formats
    // many values reuses one string.
    void formatInto(const TCellData& value, const ExcelContentFormat* format, bool keepSign, CsString& out) const;

    CWorkbook::TDateSystem m_dateSystem;
    IPhoneFormattingProxy m_proxy;
    const TB_StringTable* m_strings;
    bool m_forText = false;
};

// Policies of the grid's formatter: no fill, no spacing, strings from the
// workbook's shared-string table.
struct NoSpacingPolicy
{
};
struct StringTableLookup
{
};

template <typename FillPolicy, typename SpacePolicy, typename StringPolicy>
class ExcelContentFormatterWithPolicy : public ExcelContentFormatterBase
{
public:
    ExcelContentFormatterWithPolicy(CWorkbook::TDateSystem system, const TB_StringTable* strings)
        : ExcelContentFormatterBase(system, strings)
    {
    }

    FormattedContent* operator()(const TCellData& value, const ExcelContentFormat* fmt, bool keepSign) const
    {
        return format(value, fmt, keepSign);
    }
    void operator()(const TCellData& value, const ExcelContentFormat* fmt, bool keepSign, CsString& out) const
    {
        formatInto(value, fmt, keepSign, out);
    }
};

typedef ExcelContentFormatterWithPolicy<NoSpacingPolicy, NoSpacingPolicy, StringTableLookup> GridContentFormatter;

} // namespace TB_Engine
} // namespace ORX
