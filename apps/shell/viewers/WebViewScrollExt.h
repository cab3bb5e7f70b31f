#pragma once
#include "platform/graphics/PgTypes.h"

namespace pf {
class WebView;
}

// The web view's content offset as the preview saves and restores it: the
// view's own scroll offset (no script is evaluated). With no page loaded it
// reads (0, 0) and setting it does nothing.
namespace WebViewScrollExt {
pg::Point contentOffset(const pf::WebView& view);
void setContentOffset(pf::WebView& view, pg::Point offset);
} // namespace WebViewScrollExt
