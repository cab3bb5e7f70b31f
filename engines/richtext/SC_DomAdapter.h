#pragma once
#include "engines/richtext/SC_RichTextMainTextProvider.h"
#include "engines/richtext/SC_RichTextProviderSelector.h"
#include "engines/richtext/ZV_DomAdapter.h"

namespace ORX {
namespace RTEngine {

// The adapter over an open document: its main text, sections, default tab
// width and header/footer selector. The document must outlive it.
class SC_DomAdapter : public ZV_DomAdapter, public SC_RichTextMainTextProvider
{
public:
    explicit SC_DomAdapter(ORX::SCEngine::Scribent_DOM& document);

    int GetDefaultTabWidth() const override;
    ZV_iRichTextProviderSelector& RichTextProviderSelector() override { return m_selector; }

private:
    SC_RichTextProviderSelector m_selector;
};

} // namespace RTEngine
} // namespace ORX
