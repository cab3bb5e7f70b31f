/*
 * Answers the engine's requests for words from two sources: the engine's own constant tables and,
 * for currency symbols, the viewer's bundle, asked anew on each call. Each method checks its id
 * first, then passes it on or uses it as an index.
 */
#include "apps/spreadsheet/core/WorkbookStrings.h"

#include "apps/shell/helpers/ZVAssert.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "foundation/base/CsString.h"

#include <memory>

namespace {

// The engine's own English tables are the application's: one shared,
// read-only provider holds them.
const ORX::TB_Engine::DefaultWorkbookStrings& fixedTables()
{
    // Built on the first call and shared by all WorkbookStrings objects; C++ runs this once even
    // when threads race here.
    static const ORX::TB_Engine::DefaultWorkbookStrings tables;
    return tables;
}

// Indexed by CurrencyID, so the order must match the ids: 2 gives the euro key.
const char16_t* const kCurrencyKeys[] = {u"SymbolDirectiveDollar", u"SymbolDirectivePound", u"SymbolDirectiveEuro",
                                         u"SymbolDirectiveYen", u"SymbolDirectiveYuan"};

} // namespace

CsString* WorkbookStrings::CreateWorkbookString(StringID id) const
{
    ZV_ASSERT(id >= 0 && id <= ELastStringID, "Wrong string id received");
    return fixedTables().CreateWorkbookString(id);
}

void WorkbookStrings::AppendWorkbookString(StringID id, CsString& text) const
{
    ZV_ASSERT(id >= 0 && id <= ELastStringID, "Wrong string id received");
    fixedTables().AppendWorkbookString(id, text);
}

CsString* WorkbookStrings::CreateFunctionNameString(FormulaFunction function) const
{
    ZV_ASSERT(function >= 0 && function <= ELastFormulaFunction, "Wrong function id received");
    return fixedTables().CreateFunctionNameString(function);
}

CsString* WorkbookStrings::CreateContentFormatString(FormatID id) const
{
    ZV_ASSERT(id >= 0 && id <= ELastFormatID, "Wrong format id received");
    return fixedTables().CreateContentFormatString(id);
}

CsString* WorkbookStrings::CreateCurrencyString(CurrencyID id) const
{
    ZV_ASSERT(id >= 0 && id <= ELastCurrencyID, "Wrong currency id received");
    const std::u16string symbol = TabulorLocalizedString(kCurrencyKeys[id]);
    // The unique_ptr frees the string if append throws; release then hands it to the caller.
    std::unique_ptr<CsString> s(new CsString());
    s->append(reinterpret_cast<const unsigned short*>(symbol.data()), static_cast<uint32_t>(symbol.size()));
    return s.release();
}
