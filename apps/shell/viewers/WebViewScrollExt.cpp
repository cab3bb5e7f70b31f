/*
 * Passes the preview's scroll offset straight through to the web view's own accessors, in both
 * directions.
 */
#include "apps/shell/viewers/WebViewScrollExt.h"

#include "platform/web/PfWebView.h"

namespace WebViewScrollExt {

pg::Point contentOffset(const pf::WebView& view)
{
    return view.contentOffset();
}

void setContentOffset(pf::WebView& view, pg::Point offset)
{
    view.setContentOffset(offset);
}

} // namespace WebViewScrollExt
