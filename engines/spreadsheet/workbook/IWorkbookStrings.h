#pragma once

class CsString;

namespace ORX {
namespace TB_Engine {

// The engine's source of every user-visible word, implemented by the
// application. Each Create* call returns a new string that the caller owns.
class IWorkbookStrings
{
public:
    // 0-50: boolean and error names, sheet base name, style names, clipboard
    // name, operators, punctuation, patterns, default font, date-time codes.
    typedef int StringID;
    // 0-121: worksheet functions in the engine's numbering.
    typedef int FormulaFunction;
    // 0-35: built-in number formats.
    typedef int FormatID;
    // 0-4: dollar, pound, euro, yen, yuan.
    typedef int CurrencyID;

    enum
    {
        ETrue = 0,
        EFalse = 1,
        EGenericError = 2,
        EUnsupported = 10,
        ESheet = 11,
        EFirstStyleName = 12,
        EClipboard = 21,
        EArial = 48,
        ELastStringID = 50,
        ELastFormulaFunction = 143,
        ELastFormatID = 35,
        ELastCurrencyID = 4
    };

    virtual ~IWorkbookStrings() {}
    virtual CsString* CreateWorkbookString(StringID id) const = 0;
    // Appends CreateWorkbookString(id)'s text (nothing for none): a provider
    // that holds its texts appends them without making a string each time.
    virtual void AppendWorkbookString(StringID id, CsString& text) const;
    virtual CsString* CreateFunctionNameString(FormulaFunction function) const = 0;
    virtual CsString* CreateContentFormatString(FormatID id) const = 0;
    virtual CsString* CreateCurrencyString(CurrencyID id) const = 0;
};

// The default (English) texts, for the tests and the host; the application
// brings its own localised provider. An id outside the ranges gives an empty
// string.
class DefaultWorkbookStrings : public IWorkbookStrings
{
public:
    CsString* CreateWorkbookString(StringID id) const override;
    void AppendWorkbookString(StringID id, CsString& text) const override;
    CsString* CreateFunctionNameString(FormulaFunction function) const override;
    CsString* CreateContentFormatString(FormatID id) const override;
    CsString* CreateCurrencyString(CurrencyID id) const override;
};

// Whether text equals the provider's string of id as a whole: ignoring case
// when caseSensitive is false, exactly otherwise.
bool MatchTheString(const IWorkbookStrings& strings, IWorkbookStrings::StringID id, const CsString& text,
                    bool caseSensitive);
bool IsLocalizedTrueString(const CsString& text, const IWorkbookStrings& strings, bool caseSensitive);
bool IsLocalizedFalseString(const CsString& text, const IWorkbookStrings& strings, bool caseSensitive);

} // namespace TB_Engine
} // namespace ORX
