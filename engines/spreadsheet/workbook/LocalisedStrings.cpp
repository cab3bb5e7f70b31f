/*
 * Fetches words from the provider to append or compare them; each call gets its own new word and
 * frees it afterwards, so no text is cached here.
 */
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"

#include <memory>

#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {

void IWorkbookStrings::AppendWorkbookString(StringID id, CsString& text) const
{
    // The provider hands over ownership, so the word is freed even if append throws; a null word
    // leaves text as it was.
    const std::unique_ptr<CsString> word(CreateWorkbookString(id));
    if (word)
        text.append(*word);
}

bool MatchTheString(const IWorkbookStrings& strings, IWorkbookStrings::StringID id, const CsString& text,
                    bool caseSensitive)
{
    // Deleted on every way out, the comparison throwing included.
    const std::unique_ptr<CsString> word(strings.CreateWorkbookString(id));
    // A provider without a word for id matches nothing, not even an empty text.
    if (!word)
        return false;
    return CompareText(caseSensitive, word->m_pBuffer, word->m_ulCount, text.m_pBuffer, text.m_ulCount) == 0;
}

bool IsLocalizedTrueString(const CsString& text, const IWorkbookStrings& strings, bool caseSensitive)
{
    return MatchTheString(strings, IWorkbookStrings::ETrue, text, caseSensitive);
}

bool IsLocalizedFalseString(const CsString& text, const IWorkbookStrings& strings, bool caseSensitive)
{
    return MatchTheString(strings, IWorkbookStrings::EFalse, text, caseSensitive);
}

} // namespace TB_Engine
} // namespace ORX
