#pragma once
#include "engines/richtext/ZV_iRichTextProvider.h"
#include "engines/richtext/ZV_iRichTextSectionProperties.h"

namespace ORX {
namespace RTEngine {

class ZV_iRichTextProviderSelector;

// The one object the application hands to the layout: the main text with its
// sections, the default tab width and the header/footer selector.
class ZV_DomAdapter : public virtual ZV_iRichTextProvider, public virtual ZV_iRichTextSectionProperties
{
public:
    virtual int GetDefaultTabWidth() const = 0;
    virtual ZV_iRichTextProviderSelector& RichTextProviderSelector() = 0;

protected:
    ~ZV_DomAdapter() {}
};

} // namespace RTEngine
} // namespace ORX
