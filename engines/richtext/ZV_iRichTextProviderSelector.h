#pragma once
#include <cstdint>

namespace ORX {
namespace RTEngine {

class ZV_iRichTextProvider;

// Hands out the provider of the header or footer shown for a section and a
// kind of page. The providers stay owned by the selector and valid for its life.
class ZV_iRichTextHeadersFootersProviderSelector
{
public:
    enum PageType : int32_t
    {
        kOddPage = 0,
        kEvenPage = 1,
        kFirstPage = 2
    };

    virtual unsigned GetNumberOfSectionsForHeadersAndFooters() const = 0;
    // Null when section is not below the section count; usedType and
    // usedSection tell whose text is actually shown.
    virtual ZV_iRichTextProvider* GetHeaderProvider(PageType requested, unsigned section, PageType& usedType,
                                                    unsigned& usedSection) = 0;
    virtual ZV_iRichTextProvider* GetFooterProvider(PageType requested, unsigned section, PageType& usedType,
                                                    unsigned& usedSection) = 0;

protected:
    ~ZV_iRichTextHeadersFootersProviderSelector() {}
};

class ZV_iRichTextProviderSelector : public ZV_iRichTextHeadersFootersProviderSelector
{
protected:
    ~ZV_iRichTextProviderSelector() {}
};

} // namespace RTEngine
} // namespace ORX
