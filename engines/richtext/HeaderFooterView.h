#pragma once
#include <vector>

#include "engines/richtext/DocSubComponentView.h"
#include "engines/richtext/ZV_WrapArea.h"

namespace ORX {
namespace RTEngine {

class ZV_RichTextPage;

// The view of one header or footer story part: laid out once, whole, in its
// own layout space at the wrap width of its section's main text, and drawn
// into the header or footer area of every page that shows it. Its text is
// not paginated.
class HeaderFooterView : public DocSubComponentView
{
public:
    HeaderFooterView(DocumentView& owner, ZV_DomAdapter& adapter, ZV_iRichTextProvider& provider,
                     ZV_RichTextPaginator& paginator, const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper,
                     const ORX::Smart_ptr<ZV_FontFactory>& fonts, unsigned sectionIndex);

    void LayoutPageHeaderFooter() override;
    // No headers in continuous layout.
    void DrawNormal(ZV_iDevice&) override {}
    Point<kViewSpace> convertToView(const Point<kLayoutSpace>& p) const override;
    Rectangle<kViewSpace> convertToView(const Rectangle<kLayoutSpace>& r) const override;
    void Draw(ZV_iDevice& device, ZV_RichTextLineRectangle& leaf, bool inTable) override;
    void Draw(ZV_iDevice& device, ZV_RichTextTabRectangle& leaf, bool inTable) override;
    // The whole laid-out height, twips.
    int FormattedDocumentHeight() const override;
    bool IsEditMode() const override { return false; }
    void Draw(ZV_iDevice& device, ZV_RichTextPictureRectangle& leaf, bool inTable) override;

    // The width of the main-text area of the view's section (twips).
    int GetWrapWidth() const;
    // Draws the whole layout into area (page space) of page; from skip
    // twips of the layout on at the area's top, what lies outside the area
    // left out. whole: area holds whole lines only (a part of a note cut at
    // its line bottoms), so that a line beside it that only touches it once
    // rounded to pixels is left out too.
    void DrawHeaderFooterText(ZV_iDevice& device, const ZV_RichTextPage& page, const Rectangle<kPageSpace>& area,
                              int skip = 0, bool whole = false);

    // The areas (page space) of the part's shapes that the main text of
    // page flows round, the part drawn into area (page space) there: fixed
    // on the page, at no position of the main text.
    void WrapAreasOn(const ZV_RichTextPage& page, const Rectangle<kPageSpace>& area,
                     std::vector<ZV_WrapArea>& out) const;

    unsigned sectionNumber() const { return m_sectionNumber; }
    int pageIndex() const { return m_pageIndex; }

private:
    // 1-based, as the section properties count.
    unsigned m_sectionNumber;
    // The page being drawn.
    int m_pageIndex;
};

} // namespace RTEngine
} // namespace ORX
