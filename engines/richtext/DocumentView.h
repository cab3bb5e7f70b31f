#pragma once
#include "engines/richtext/HeaderFooterManager.h"
#include "engines/richtext/WindowDeviceAdapter.h"
#include "engines/richtext/ZV_Geometry.h"
#include "engines/richtext/ZV_RichTextPaginator.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace RTEngine {

class DocSubComponentView;
class MainTextView;
class ZV_DomAdapter;
class ZV_FontFactory;
class ZV_RichTextPage;
class ZV_iDevice;
class ZV_iTwipsPixelsMapper;

// The view of one whole document: continuous (one column of main text) or
// print layout (pages one below the other with gaps and shadows). Owns the
// paginator, the main-text view and the header and footer views; all drawing
// goes through its window-device adapter into the drawing area.
class DocumentView : public ZV_RichTextPaginator::HeaderFooterHeights
{
public:
    // The largest page index, for the box of every page.
    static const int kAllPages = 0x8FFFFF;

    DocumentView(ZV_DomAdapter& adapter, const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper,
                 const ORX::Smart_ptr<ZV_FontFactory>& fonts, const Rectangle<kViewSpace>& area);
    virtual ~DocumentView();
    DocumentView(const DocumentView&) = delete;
    DocumentView& operator=(const DocumentView&) = delete;

    void SetDrawingArea(const Rectangle<kViewSpace>& area);
    const Rectangle<kViewSpace>& view_rect() const { return m_viewRect; }
    int ViewWidth() const { return m_viewRect.Width(); }
    int ViewHeight() const { return m_viewRect.Height(); }
    bool IsPrintLayout() const { return m_printLayout != 0; }
    void SetPrintLayoutMode(bool on);
    void paginate();
    void CreateHeaderFooterViews();
    int GetHeaderTextHeight(unsigned section, int pageType) const;
    int GetFooterTextHeight(unsigned section, int pageType) const;
    int GetHeaderHeight(unsigned section, int pageType) const override { return GetHeaderTextHeight(section, pageType); }
    int GetFooterHeight(unsigned section, int pageType) const override { return GetFooterTextHeight(section, pageType); }
    void GetHeaderFooterWrapAreas(const ZV_RichTextPage& page, std::vector<ZV_WrapArea>& out) const override;
    bool HasHeaderFooterWrapAreas() const override { return m_headerFooterWraps; }

    void SetScaleFactor(float scale);
    float GetScaleFactor() const;
    void GetHScrollSpanAndFocus(int& span, int& focus);
    ORX::Smart_ptr<ZV_RichTextPage> CurrentPage() const;
    int FirstVisibleChar();
    int LastVisibleChar();

    void Draw(ZV_iDevice& device);
    void DrawPages(ZV_iDevice& device);
    bool DrawPage(ZV_iDevice& device, int index, bool layoutIt);
    // The page border of the page's section, when it has one for this
    // page and is drawn at this depth (behind the text or over it).
    void DrawPageBorder(ZV_iDevice& device, const ZV_RichTextPage& page, bool behindText);
    bool DrawPageDesign(ZV_iDevice& device, const ZV_RichTextPage& page);
    int GetNormalizeOffsetX(const ZV_RichTextPage& page) const;
    void DrawHeader(ZV_iDevice& device, const ZV_RichTextPage& page);
    void DrawFooter(ZV_iDevice& device, const ZV_RichTextPage& page);
    void scroll_to_pos();
    // How many pages one Draw may walk at most: the view height over the
    // smallest page height, plus 2.
    int maxPagesPerDraw() const;

    MainTextView& mainText() const { return *m_mainText; }
    ZV_RichTextPaginator& paginator() { return m_paginator; }
    const ZV_RichTextPaginator& paginator() const { return m_paginator; }
    HeaderFooterManager& headersFooters() { return m_manager; }
    WindowDeviceAdapter& windowDevice() { return m_window; }
    const ZV_RichTextPaginator::ZV_PageGraphics& pageGraphics() const { return m_graphics; }
    ZV_DomAdapter& adapter() const { return m_adapter; }
    const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper() const { return m_mapper; }

private:
    ZV_DomAdapter& m_adapter;
    WindowDeviceAdapter m_window;
    Rectangle<kViewSpace> m_viewRect;
    uint8_t m_printLayout;
    ZV_RichTextPaginator m_paginator;
    MainTextView* m_mainText;
    HeaderFooterManager m_manager;
    // Whether a header or footer view has a shape the main text flows round.
    bool m_headerFooterWraps = false;
    ZV_RichTextPaginator::ZV_PageGraphics m_graphics;
    ORX::Smart_ptr<ZV_iTwipsPixelsMapper> m_mapper;
    ORX::Smart_ptr<ZV_FontFactory> m_fonts;
};

} // namespace RTEngine
} // namespace ORX
