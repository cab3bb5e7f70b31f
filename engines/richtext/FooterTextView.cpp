/*
 * Draws a page's footer through the drawing shared with headers, passing the footer rectangle from
 * the page's properties; an index without a page draws nothing and returns false.
 */
#include "engines/richtext/FooterTextView.h"

#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/richtext/ZV_RichTextPaginator.h"

namespace ORX {
namespace RTEngine {

bool FooterTextView::DrawPage(ZV_iDevice& device, unsigned index)
{
    ORX::Smart_ptr<ZV_RichTextPage> page = m_layout->paginator().getPage(static_cast<int>(index));
    if (!page)
        return false;
    DrawText(device, *page);
    return true;
}

void FooterTextView::DrawText(ZV_iDevice& device, const ZV_RichTextPage& page)
{
    DrawHeaderFooterText(device, page, page.pageProperties().GetFooterTextDrawAreaRectangle());
}

} // namespace RTEngine
} // namespace ORX
