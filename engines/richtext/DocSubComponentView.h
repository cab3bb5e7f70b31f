#pragma once
#include <vector>
#include "engines/richtext/ZV_Geometry.h"
#include "engines/richtext/ZV_RichTextLayout.h"
#include "engines/richtext/ZV_RichTextPaginator.h"
#include "engines/richtext/ZV_Transformation.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace RTEngine {

class DocumentView;
class ZV_DomAdapter;
class ZV_FontFactory;
class ZV_iBorderSet;
class ZV_iDevice;
class ZV_iRichTextProvider;
class ZV_iTwipsPixelsMapper;
class ZV_RichTextBulletRectangle;
class ZV_RichTextLayoutSegment;
class ZV_RichTextLineRectangle;
class ZV_RichTextParagraph;
class ZV_ParagraphFormat;
class ZV_PictureBase;
class ZV_RichTextPictureRectangle;
class ZV_RichTextTabRectangle;
class ZV_RichTextTableCell;
class ZV_RichTextPage;
struct ZV_Color;
struct ZV_ShapeAnchor;

// What the main-text view and the header and footer views share: the
// transformation (its screen offsets are the view's scroll position), the
// layout of one story, the conversion of layout rectangles into view
// rectangles and the drawing of bullets, shading and borders.
class DocSubComponentView : public ORX::RefCount
{
public:
    DocSubComponentView(DocumentView& owner, ZV_DomAdapter& adapter, ZV_iRichTextProvider& provider,
                        ZV_RichTextPaginator& paginator, const ORX::Smart_ptr<ZV_iTwipsPixelsMapper>& mapper,
                        const ORX::Smart_ptr<ZV_FontFactory>& fonts, ZV_RichTextLayout::TextStoryEnum story);
    virtual ~DocSubComponentView();
    DocSubComponentView(const DocSubComponentView&) = delete;
    DocSubComponentView& operator=(const DocSubComponentView&) = delete;

    virtual void LayoutPageHeaderFooter() = 0;
    virtual void DrawNormal(ZV_iDevice& device) = 0;
    virtual bool DrawPage(ZV_iDevice& device, unsigned index) = 0;
    virtual Point<kViewSpace> convertToView(const Point<kLayoutSpace>& p) const = 0;
    virtual Rectangle<kViewSpace> convertToView(const Rectangle<kLayoutSpace>& r) const = 0;
    // The flag says the leaf lies in a table (the table offset applies).
    virtual void Draw(ZV_iDevice& device, ZV_RichTextLineRectangle& leaf, bool inTable) = 0;
    virtual void Draw(ZV_iDevice& device, ZV_RichTextTabRectangle& leaf, bool inTable) = 0;
    virtual int FormattedDocumentHeight() const = 0;
    virtual bool IsEditMode() const = 0;
    virtual void Draw(ZV_iDevice& device, ZV_RichTextPictureRectangle& leaf, bool inTable) = 0;
    virtual bool isSelected(int) const { return false; }

    const Rectangle<kViewSpace>& view_rect() const;
    ZV_DomAdapter& dom() const { return m_adapter; }
    int ViewWidth() const { return view_rect().Width(); }
    int ViewHeight() const { return view_rect().Height(); }

    int getTableHorizontalOffset() const { return m_tableOffset; }
    void SetHScroll(int offset) { m_tableOffset = offset; }
    int getTableScrollLimitLeft();
    int getTableScrollLimitRight();

    // Only y is looked at, edges included.
    static bool IsPointInAvailView(const Point<kViewSpace>& p, const Rectangle<kViewSpace>& avail);
    // r with its top raised to avail's and its bottom lowered to avail's.
    static Rectangle<kViewSpace> GetBorderedRectInAvailView(const Rectangle<kViewSpace>& r,
                                                            const Rectangle<kViewSpace>& avail);

    // The segment's view rectangle: its layout box moved down by the
    // vertical drawing offset, converted, and moved right by the table
    // offset when inTable.
    Rectangle<kViewSpace> segmentViewRect(const ZV_RichTextLayoutSegment& segment, bool inTable) const;
    // As segmentViewRect, one rectangle per page the segment crosses in
    // print layout (a table cell of a row split across pages).
    std::vector<Rectangle<kViewSpace>> segmentViewRectsByPage(const ZV_RichTextLayoutSegment& segment,
                                                              bool inTable) const;
    // The same for a box of the layout (before the vertical drawing offset).
    // The box of a cell whose row goes on past a page or column ends there
    // below the row's lowest line and the cell's bottom padding and line,
    // as LibreOffice draws a split row.
    std::vector<Rectangle<kViewSpace>> boxViewRectsByPage(const Rectangle<kLayoutSpace>& box, bool inTable,
                                                          const ZV_RichTextTableCell* cell = nullptr) const;
    void Draw(ZV_iDevice& device, ZV_RichTextBulletRectangle& leaf, bool inTable);
    void DrawShading(ZV_iDevice& device, const ZV_RichTextLayoutSegment& segment, const ZV_Color& color,
                     const Rectangle<kViewSpace>& avail, bool inTable);
    void DrawBorders(ZV_iDevice& device, const ZV_RichTextLayoutSegment& segment, const ZV_iBorderSet& borders,
                     const Rectangle<kViewSpace>& avail, bool inTable);
    // The borders of a paragraph: around its text (between its space before
    // and after, from its leading indent to the end of its lines), each at its
    // distance from the text.
    void DrawParagraphBorders(ZV_iDevice& device, const ZV_RichTextParagraph& paragraph,
                              const ZV_ParagraphFormat& format, const Rectangle<kViewSpace>& avail, bool inTable);
    // A paragraph's shading: the box its borders enclose (the text's when
    // it has none), under its text.
    void DrawParagraphShading(ZV_iDevice& device, const ZV_RichTextParagraph& paragraph,
                              const ZV_ParagraphFormat& format, const Rectangle<kViewSpace>& avail, bool inTable);

    // The box of a paragraph's borders and shading, in the layout: between
    // the space the layout put before and after its text, from its leading
    // indent to the end of its lines, out to its borders' lines.
    static Rectangle<kLayoutSpace> paragraphBox(const ZV_RichTextParagraph& paragraph,
                                                const ZV_ParagraphFormat& format);

    ZV_Transformation& transformation() { return m_transformation; }
    const ZV_Transformation& transformation() const { return m_transformation; }
    ZV_RichTextLayout& layout() const { return *m_layout; }
    const ZV_RichTextPaginator::ZV_PageGraphics& pageGraphics() const { return m_graphics; }
    const ZV_iRichTextProvider& provider() const { return m_provider; }
    int verticalDrawingOffset() const { return m_verticalOffset; }
    void setVerticalDrawingOffset(int offset) { m_verticalOffset = offset; }
    const DocumentView& owner() const { return m_owner; }
    // Places one side of a shape placed by alignment (an SC_ShapeAlign
    // value) in an area extent twips long from 0: low and high hold its
    // extent from 0 and get its edges.
    static void alignSide(int32_t& low, int32_t& high, int64_t extent, int32_t align);
    // Places a shape aligned in the page or its margin (across unless it
    // is placed by its character, down only against the page or the
    // margin) on that page, whose text area is margins; true when it was
    // placed down.
    static bool alignOnPage(ZV_ShapeAnchor& anchor, const ZV_RichTextPage& page, int64_t marginsWidth,
                            int64_t marginsHeight);

protected:
    // Draws the pictures anchored at the positions [first, end) of this
    // view's text that lie behind the text (or over it) onto the page: page
    // space goes through outer, the laid-out paragraphs through the view's
    // own conversion. On pages the lines were laid out round those the text
    // flows round (ZV_WrapArea); in a view without pages the text does not
    // flow round them. Without paged, the
    // view has no pages (the continuous view): page stands for the anchor's
    // section, each shape laid out stands by its anchor (placeWithoutPage)
    // and within the view's width, or moves with its table's scroll.
    void DrawAnchoredPictures(ZV_iDevice& device, const ZV_RichTextPage& page, const ZV_Transformation& outer,
                              const std::vector<ZV_ShapeAnchor>& anchors, int first, int end, bool behindText,
                              bool paged = true);
    // Where a shape goes in a view without pages: one placed down the page
    // or its margin stands at its anchor paragraph's top, one placed across
    // the page keeps its place beside the text (measured from the margin
    // marginLeft twips in); the rest as on the page.
    static void placeWithoutPage(ZV_ShapeAnchor& anchor, int marginLeft);
    // A shape drawn from its own properties over the target, its outline
    // free to reach past the target's edges; the picture is deleted.
    void DrawShapeDrawing(ZV_iDevice& device, ZV_PictureBase& picture, const Rectangle<kViewSpace>& target);
    // One anchored shape's picture into target, cropped by crop (fractions
    // of each side); the picture is deleted.
    void DrawShapePicture(ZV_iDevice& device, ZV_PictureBase& picture, const Rectangle<kViewSpace>& target,
                          const double crop[4]);
    // The paragraphs of a text box laid out in its shape's rectangle (left
    // to bottom, twips in the space outer converts, moved by dx, dy pixels
    // as the anchor moved it) inside its insets, as the document's other
    // paragraphs are; the box grows down to hold them.
    void DrawTextBox(ZV_iDevice& device, const ZV_RichTextPage& page, const ZV_Transformation& outer,
                     const ZV_ShapeAnchor& anchor, int64_t left, int64_t top, int64_t right, int64_t bottom, int dx,
                     int dy);
    // The width in pixels of an anchor's outline drawn round box (0: none).
    static int outlineWidth(const ZV_Transformation& outer, const ZV_ShapeAnchor& anchor,
                            const Rectangle<kViewSpace>& box);
    // A floating picture's outline over box's edges, inside or outside.
    void DrawPictureOutline(ZV_iDevice& device, const ZV_Transformation& outer, const ZV_ShapeAnchor& anchor,
                            const Rectangle<kViewSpace>& box);
    // A text box's solid fill over box and its outline centred on box's
    // edges, as the shape sets them (outer gives the line's width in pixels).
    void DrawTextBoxLook(ZV_iDevice& device, const ZV_Transformation& outer, const ZV_ShapeAnchor& anchor,
                         const Rectangle<kViewSpace>& box);

    ZV_Transformation m_transformation;
    ZV_RichTextLayout* m_layout;
    ZV_RichTextPaginator::ZV_PageGraphics m_graphics;
    const ZV_iRichTextProvider& m_provider;
    int m_tableOffset;
    int m_verticalOffset;
    DocumentView& m_owner;
    ZV_DomAdapter& m_adapter;
};

} // namespace RTEngine
} // namespace ORX
