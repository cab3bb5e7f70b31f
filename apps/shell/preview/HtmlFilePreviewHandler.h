#pragma once
#include <memory>
#include <mutex>
#include <optional>

#include "apps/shell/preview/LocalFilePreviewHandler.h"
#include "platform/web/PfWebView.h"

namespace pf {
class ConditionLock;
}

// Previews of web documents (HTML, XHTML, web archives): an off-screen web
// view of the preview's size loads the file on the main thread and is
// captured when it has finished, while the generating thread waits on a
// condition lock (condition 1: the view is done). Only the first finish
// report counts. A cancellation is recorded and releases the waiting thread
// at once; the view's teardown follows on the main thread. A load still
// running after kLoadTimeout seconds of the run loop's clock is stopped and
// ends as "Cannot capture webpage preview" (1003).
class HtmlFilePreviewHandler : public LocalFilePreviewHandler, public pf::WebViewDelegate
{
public:
    static constexpr double kLoadTimeout = 30;
    static LocalFilePreviewHandlerClassRef handlerClass();
    static pf::Ref<LocalFilePreviewHandler> createInstance();
    ~HtmlFilePreviewHandler() override;

    void cancelIfPossible() override;
    pf::ImageRef generatePreviewForFileOfSizeError(const std::string& path, float width, float height,
                                                   ZVError* error) override;

    // Main thread.
    void initWebView();
    void shutdownWebView();
    void cancelWebView();
    bool webViewShouldStartLoad(pf::WebView&, const std::u16string&, pf::WebViewNavigationType) override
    {
        return true;
    }
    void webViewDidStartLoad(pf::WebView&) override {}
    void webViewDidFinishLoad(pf::WebView& view) override;
    void webViewDidFailLoad(pf::WebView& view, const pf::WebError& error) override;

    // The off-screen view while it loads (main thread).
    const pf::Ref<pf::WebView>& webview() const { return m_webview; }
    std::optional<ZVError> error() const;
    pf::ImageRef image() const;

private:
    std::shared_ptr<HtmlFilePreviewHandler> self();
    // Sets the outcome error unless one is recorded.
    void recordError(const ZVError& e);
    // Wakes the generating thread (condition 1), once per generation.
    void releaseWaiter();

    mutable std::mutex m_mutex; // guards the fields below it
    std::string m_filePath;
    float m_width = 0, m_height = 0;
    std::optional<ZVError> m_error;
    pf::ImageRef m_image;
    std::shared_ptr<pf::ConditionLock> m_webViewLock;
    bool m_released = true;
    // A cancellation that came before the generation started: it ends at once.
    bool m_cancelRequested = false;
    unsigned m_generation = 0;
    // Main thread only.
    pf::Ref<pf::WebView> m_webview;
};
