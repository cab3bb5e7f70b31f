#pragma once
#include "engines/richtext/HeaderFooterView.h"

namespace ORX {
namespace RTEngine {

// A header: drawn into the page's header text area.
class HeaderTextView : public HeaderFooterView
{
public:
    using HeaderFooterView::HeaderFooterView;
    // False when the paginator has no page of that index.
    bool DrawPage(ZV_iDevice& device, unsigned index) override;
    void DrawText(ZV_iDevice& device, const ZV_RichTextPage& page);
};

} // namespace RTEngine
} // namespace ORX
