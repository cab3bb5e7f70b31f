#pragma once
// Pictures of a loaded document's pages, shared by the host verb, doc-edit
// and the tests: the main text laid out through the layout facade and drawn
// on the platform device, one PNG per page (print layout) or per
// screen-high slice of the continuous view.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace SCEngine {
class Scribent_DOM;
}
namespace RTEngine {

class SC_DomAdapter;
class ZV_RichTextViewSCAdapter;
class ZV_iPhoneFontFactory;
class ZV_iTwipsPixelsMapper;

struct DocRenderOptions
{
    // Pixels are twips / 20 x scale.
    float scale = 1.0f;
    bool continuous = false;
    // When set, told of every piece of text drawn: the picture's number
    // (from 1), the text as UTF-8, its left edge and baseline in pixels.
    std::function<void(int picture, const std::string& text, int left, int baseline)> textSink;
};

// A view of the document kept alive across edits (attach an observer to its
// facade to have every edit reach it), rendered on demand.
class DocRenderer
{
public:
    DocRenderer(SCEngine::Scribent_DOM& document, const DocRenderOptions& options);
    ~DocRenderer();
    DocRenderer(const DocRenderer&) = delete;
    DocRenderer& operator=(const DocRenderer&) = delete;

    ZV_RichTextViewSCAdapter& facade() { return *m_facade; }
    // Writes OUT_DIR/page-N.png (N from 1) for every page or slice; false
    // with a reason when a picture cannot be made or written. The names
    // written are appended to `written`.
    bool render(const std::string& outDir, std::vector<std::string>& written, std::string& error);
    // Page index (print layout) drawn and written to path (not written when
    // path is empty); false with a reason when it cannot be.
    bool renderPage(int index, const std::string& path, std::string& error);
    // The view where it stands (the continuous view's screen, as scrolled)
    // drawn and written to path (not written when path is empty).
    bool renderView(const std::string& path, std::string& error);
    // The size in pixels of page i (print layout); false past the last page.
    bool pageSize(int index, int& width, int& height) const;
    int pageCount() const;

private:
    bool renderPages(const std::string& outDir, std::vector<std::string>& written, std::string& error);
    bool renderSlices(const std::string& outDir, std::vector<std::string>& written, std::string& error);
    bool drawInto(int width, int height, const std::string& path, std::string& error);

    DocRenderOptions m_options;
    int m_picture = 0;
    std::unique_ptr<SC_DomAdapter> m_adapter;
    ORX::Smart_ptr<ZV_iTwipsPixelsMapper> m_mapper;
    ORX::Smart_ptr<ZV_iPhoneFontFactory> m_fonts;
    std::unique_ptr<ZV_RichTextViewSCAdapter> m_facade;
};

// The document rendered into OUT_DIR in one call.
bool DocRender(SCEngine::Scribent_DOM& document, const std::string& outDir, const DocRenderOptions& options,
               std::vector<std::string>& written, std::string& error);

} // namespace RTEngine
} // namespace ORX
