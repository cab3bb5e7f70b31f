/*
 * Draws a header by asking the layout's paginator for the page and taking the area from that
 * page's own properties, so one layout can stand at different places on different pages.
 */
#include "engines/richtext/HeaderTextView.h"

#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/richtext/ZV_RichTextPaginator.h"

namespace ORX {
namespace RTEngine {

bool HeaderTextView::DrawPage(ZV_iDevice& device, unsigned index)
{
    ORX::Smart_ptr<ZV_RichTextPage> page = m_layout->paginator().getPage(static_cast<int>(index));
    if (!page)
        return false;
    DrawText(device, *page);
    return true;
}

void HeaderTextView::DrawText(ZV_iDevice& device, const ZV_RichTextPage& page)
{
    DrawHeaderFooterText(device, page, page.pageProperties().GetHeaderTextDrawAreaRectangle());
}

} // namespace RTEngine
} // namespace ORX
