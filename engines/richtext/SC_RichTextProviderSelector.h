#pragma once
#include <memory>
#include <vector>

#include "engines/richtext/SC_RichTextHeadersFootersProvider.h"
#include "engines/richtext/ZV_iRichTextProviderSelector.h"

namespace ORX {
namespace RTEngine {

// Chooses the header or footer shown for a section and page kind, and owns
// the providers it made (one per section and kind, made on first request,
// kept until the selector dies).
class SC_RichTextProviderSelector : public ZV_iRichTextProviderSelector
{
public:
    class ProviderContainer
    {
    public:
        // The provider at index, made over getter and section when missing.
        SC_RichTextHeadersFootersProvider* Get(size_t index, ORX::SCEngine::Scribent_DOM& document,
                                               SC_RichTextHeadersFootersProvider::Getter getter, unsigned section);
        size_t size() const { return m_providers.size(); }

    private:
        std::vector<std::unique_ptr<SC_RichTextHeadersFootersProvider>> m_providers;
    };

    explicit SC_RichTextProviderSelector(ORX::SCEngine::Scribent_DOM& document);
    virtual ~SC_RichTextProviderSelector() {}

    unsigned GetNumberOfSectionsForHeadersAndFooters() const override;
    ZV_iRichTextProvider* GetHeaderProvider(PageType requested, unsigned section, PageType& usedType,
                                            unsigned& usedSection) override;
    ZV_iRichTextProvider* GetFooterProvider(PageType requested, unsigned section, PageType& usedType,
                                            unsigned& usedSection) override;

private:
    ZV_iRichTextProvider* select(const SC_RichTextHeadersFootersProvider::Getter* getters,
                                 ProviderContainer& container, PageType requested, unsigned section,
                                 PageType& usedType, unsigned& usedSection);

    SC_RichTextHeadersFootersProvider::Getter m_headers[3];
    SC_RichTextHeadersFootersProvider::Getter m_footers[3];
    ProviderContainer m_headerProviders;
    ProviderContainer m_footerProviders;
    ORX::SCEngine::Scribent_DOM& m_document;
};

} // namespace RTEngine
} // namespace ORX
