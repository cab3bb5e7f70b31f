/*
 * Boils a text reading down to one flag, for callers that need to know whether there is content
 * but not what it is. Text, slide-number positions and links can raise it, Reset alone lowers it,
 * and the emptiness and length queries are all answered from it.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "engines/presentation/text/PZ_RichText.h"

namespace ORX {
namespace PZEngine {

// Tells whether a text reading yields anything: characters or fields. It
// keeps no text; its lengths answer 0 or 1 and formatting is ignored.
class RichTextSizeCalculator : public PZ_RichTextBase
{
public:
    RichTextSizeCalculator() : m_hasContent(false) {}

    void Insert(const CsString& text) override;
    void Insert(const char* text) override;
    void Insert(int position, const char* text) override;
    void Insert(int position, const CsString& text) override;
    void Reset() override { m_hasContent = false; }
    bool IsRichTextEmpty() const override { return !m_hasContent; }
    // After "abc" this is 1, not 3: fit for a test against zero, not as a position or a size.
    uint32_t DocumentLength() const override { return m_hasContent ? 1u : 0u; }
    uint32_t LdDocumentLength() const override { return m_hasContent ? 1u : 0u; }
    void ApplyParaFormat(int, const PptStyleTextPropertyAtom&, const PptColorSchemeAtom&, TTextMode) override {}
    void ApplyCharFormat(int, const PptStyleTextPropertyAtom&, const PZ_FontTable&, const PptColorSchemeAtom&,
                         TTextMode) override
    {
    }
    void AdjustFormat(int, bool) override {}
    void InsertSlideNumberFields(const std::vector<int>& positions, int slideNumber, uint32_t offset) override;
    void InsertUrlFields(const std::vector<UrlInfoT>& links, uint32_t offset) override;

private:
    // Must be lowered with Reset before the same object measures a second text.
    bool m_hasContent;
};

} // namespace PZEngine
} // namespace ORX
