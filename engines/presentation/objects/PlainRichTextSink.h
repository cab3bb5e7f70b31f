#pragma once
#include <cstdint>
#include <vector>

#include "engines/presentation/text/PZ_RichText.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace PZEngine {

// Collects what a text reading hands over: the characters (8-bit text read
// in code page 1252), the slide-number field positions with the number they
// show, and the hyperlinks. Formatting is ignored. Unlike the editor's rich
// text it keeps no terminator: DocumentLength is the whole text, so every
// insert without a position appends.
class PlainRichTextSink : public PZ_RichTextBase
{
public:
    PlainRichTextSink() : m_slideNumber(0) {}

    void Insert(const CsString& text) override;
    void Insert(const char* text) override;
    void Insert(int position, const char* text) override;
    void Insert(int position, const CsString& text) override;
    void Reset() override;
    bool IsRichTextEmpty() const override;
    uint32_t DocumentLength() const override { return m_text.m_ulCount; }
    uint32_t LdDocumentLength() const override { return m_text.m_ulCount; }
    void ApplyParaFormat(int, const PptStyleTextPropertyAtom&, const PptColorSchemeAtom&, TTextMode) override {}
    void ApplyCharFormat(int, const PptStyleTextPropertyAtom&, const PZ_FontTable&, const PptColorSchemeAtom&,
                         TTextMode) override
    {
    }
    void AdjustFormat(int, bool) override {}
    // Positions and ranges are kept as given, moved by offset.
    void InsertSlideNumberFields(const std::vector<int>& positions, int slideNumber, uint32_t offset) override;
    void InsertUrlFields(const std::vector<UrlInfoT>& links, uint32_t offset) override;

    const CsString& text() const { return m_text; }
    const std::vector<int>& slideNumberFields() const { return m_slideNumbers; }
    int slideNumber() const { return m_slideNumber; }
    const std::vector<UrlInfoT>& links() const { return m_links; }

private:
    CsString m_text;
    std::vector<int> m_slideNumbers;
    int m_slideNumber;
    std::vector<UrlInfoT> m_links;
};

} // namespace PZEngine
} // namespace ORX
