/*
 * Draws a document into PNG pictures, one for each page in print layout or one for each screenful
 * in continuous layout. The constructor sets up the view at the size of the first section's page
 * and formats the text; a picture is then made by scrolling that view into place and drawing it
 * into a new bitmap. The view's drawing area and scroll offsets and the current picture number
 * carry over from one picture to the next, so each drawing path sets what it depends on. The first
 * failure ends a run, and the paths written until then stay in the caller's list.
 */
#include "engines/richtext/DocRender.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engines/richtext/DocumentView.h"
#include "engines/richtext/MainTextView.h"
#include "engines/richtext/SC_DomAdapter.h"
#include "engines/richtext/ZV_RichTextLeafRectangle.h"
#include "engines/richtext/ZV_RichTextPage.h"
#include "engines/richtext/ZV_RichTextViewSCAdapter.h"
#include "engines/richtext/ZV_SectionProperties.h"
#include "engines/richtext/ZV_iPhoneDevice.h"
#include "engines/richtext/ZV_iPhoneFontFactory.h"
#include "engines/richtext/ZV_iPhoneTwipsPixelsMapper.h"
#include "foundation/engine/SaveBeside.h"
#include "foundation/engine/Utf8.h"
#include "platform/graphics/PgContext.h"

namespace ORX {
namespace RTEngine {

namespace {

// twips / 20 x scale, rounded to the nearest pixel.
int pixelsOf(int twips, float scale)
{
    // 12240 twips give 612 pixels at scale 1 and 918 at 1.5. Doubles keep the fraction that
    // integer division would lose: 30 twips are 1.5 and round to 2.
    return static_cast<int>(std::lround(static_cast<double>(twips) / 20.0 * static_cast<double>(scale)));
}

// The platform device, telling the options' sink of each piece of text.
class TextTellingDevice : public ZV_iPhoneDevice
{
public:
    // The options are held by reference, so the device must not outlive them; drawInto makes one
    // for each picture and drops it on return.
    TextTellingDevice(pg::Context* context, const ORX::Smart_ptr<ZV_iPhoneFontFactory>& fonts,
                      const DocRenderOptions& options, int picture)
        : ZV_iPhoneDevice(context, nullptr, fonts), m_options(options), m_picture(picture)
    {
    }
    int DrawText(const unsigned short* text, unsigned length, bool rightToLeft, const ZV_CharFormat& format, int left,
                 int right, int baseline, int bottom, int height, bool lastPiece, bool selected,
                 bool highlighted) override
    {
        // The sink gets the text as the leaf rectangle says it is drawn, not the raw characters,
        // with its left edge and baseline in the picture. It is told before the drawing, which
        // goes on unchanged.
        if (m_options.textSink)
            m_options.textSink(m_picture, ZV_RichTextLeafRectangle::drawnText(text, length, format), left, baseline);
        return ZV_iPhoneDevice::DrawText(text, length, rightToLeft, format, left, right, baseline, bottom, height,
                                         lastPiece, selected, highlighted);
    }

private:
    const DocRenderOptions& m_options;
    int m_picture;
};

// The page view halves the mapper's scale: give it twice the scale asked.
const float kPageViewScale = 2.0f;

} // namespace

// The font factory is built from m_mapper, so m_mapper has to be declared before m_fonts in the
// class: members are initialised in the order of declaration, not in the order written here.
DocRenderer::DocRenderer(SCEngine::Scribent_DOM& document, const DocRenderOptions& options)
    : m_options(options), m_adapter(new SC_DomAdapter(document)), m_mapper(new ZV_iPhoneTwipsPixelsMapper()),
      m_fonts(new ZV_iPhoneFontFactory(m_mapper))
{
    int width = 0;
    int height = 0;
    ZV_SectionProperties section;
    m_adapter->GetSectionProperties(0, section);
    const Rectangle<kPageSpace> page = section.pageProperties.GetPageRectangle();
    // A very small scale could round a side to 0, so each is kept at 1 pixel or more.
    width = std::max(1, pixelsOf(page.Width(), options.scale));
    height = std::max(1, pixelsOf(page.Height(), options.scale));
    const Rectangle<kViewSpace> area(0, 0, width, height);
    m_facade.reset(new ZV_RichTextViewSCAdapter(*m_adapter, m_mapper, m_fonts, area));
    if (options.continuous)
    {
        m_facade->SetDrawingArea(area);
        m_facade->SetScaleFactor(options.scale);
    }
    else
    {
        m_facade->SetPrintLayoutMode(true);
        m_facade->SetDrawingArea(area);
        // The doubled value is for the view alone; picture sizes are worked out with the plain
        // scale, so a scale of 1 sets 2 here and still gives a 612 pixel width for 12240 twips.
        m_facade->SetScaleFactor(options.scale * kPageViewScale);
    }
    // The formatting waits until mode, area and scale are set, as the layout depends on them.
    m_facade->Update_ReformatAll();
}

DocRenderer::~DocRenderer() {}

// Counts the pages the paginator holds at the time of the call, which is why renderPages has the
// view paginate before it asks.
int DocRenderer::pageCount() const
{
    return m_facade->documentView().paginator().page_count();
}

// Sizes come from the page's own properties, so pages of different sections may differ. For an
// index without a page width and height are left untouched.
bool DocRenderer::pageSize(int index, int& width, int& height) const
{
    ORX::Smart_ptr<ZV_RichTextPage> page = m_facade->documentView().paginator().getPage(index);
    if (!page)
        return false;
    const Rectangle<kPageSpace> r = page->pageProperties().GetPageRectangle();
    width = pixelsOf(r.Width(), m_options.scale);
    height = pixelsOf(r.Height(), m_options.scale);
    return true;
}

bool DocRenderer::drawInto(int width, int height, const std::string& path, std::string& error)
{
    std::unique_ptr<pg::Context> context = pg::Context::createBitmap(width, height);
    if (!context)
    {
        error = "cannot make a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return false;
    }
    TextTellingDevice device(context.get(), m_fonts, m_options, m_picture);
    const Rectangle<kViewSpace> all(0, 0, width, height);
    // The white ground goes in first, as everything else is drawn over it.
    device.DrawShade(all, ZV_Color(255, 255, 255));
    // The caret is switched off before the drawing so that it does not show in the picture.
    m_facade->SetCursorVisibility(device, false);
    m_facade->Draw(device);
    ORX::SaveFailure failure;
    // With an empty path the page is drawn but not saved, which is enough to feed the text sink.
    if (!path.empty() && !context->savePng(path, &failure))
    {
        error = ORX::saveFailureLine(path, failure);
        return false;
    }
    return true;
}

bool DocRenderer::renderPage(int index, const std::string& path, std::string& error)
{
    DocumentView& view = m_facade->documentView();
    MainTextView& main = view.mainText();
    int width = 0;
    int height = 0;
    if (!pageSize(index, width, height))
    {
        error = "no page " + std::to_string(index + 1);
        return false;
    }
    width = std::max(1, width);
    height = std::max(1, height);
    // The view takes this page's size, not the first section's that the constructor used, so the
    // picture and the view match.
    m_facade->SetDrawingArea(Rectangle<kViewSpace>(0, 0, width, height));
    // The page's top at the view's top: the pages before it and their gaps
    // scrolled away.
    const int before = main.layout().context()->VerticalTwipsToPixels(
        view.paginator().PageSequenceBoundingBoxNoGaps(index).Height(), false);
    // The offset is negative because the content moves up. With 800 pixels of pages before and one
    // gap counted, it is 800 plus two gaps: one between the pages and the one added for every
    // page, the first included.
    const int target = -(before + ZV_RichTextPaginator::kPageGap * view.paginator().countGaps(index) +
                         ZV_RichTextPaginator::kPageGap);
    // Scroll takes a distance, not a place, so the current offsets are subtracted from the wanted
    // ones.
    m_facade->Scroll(-main.transformation().screenOffsetX, target - main.transformation().screenOffsetY);
    // Scrolling clamps at the ends of the page sequence; a page must still
    // be drawn where it lies.
    main.transformation().screenOffsetX = 0;
    main.transformation().screenOffsetY = target;
    // Set before drawInto, where the device takes the number over when it is constructed. Pictures
    // are counted from 1, pages here from 0.
    m_picture = index + 1;
    return drawInto(width, height, path, error);
}

// Draws the view as it stands, at its present scroll position and area, and under the picture
// number set last.
bool DocRenderer::renderView(const std::string& path, std::string& error)
{
    const Rectangle<kViewSpace>& area = m_facade->documentView().view_rect();
    return drawInto(std::max(1, area.Width()), std::max(1, area.Height()), path, error);
}

bool DocRenderer::renderPages(const std::string& outDir, std::vector<std::string>& written, std::string& error)
{
    m_facade->documentView().paginate();
    const int count = pageCount();
    for (int i = 0; i < count; ++i)
    {
        const std::string path = outDir + "/page-" + std::to_string(i + 1) + ".png";
        if (!renderPage(i, path, error))
            return false;
        written.push_back(path);
    }
    return true;
}

bool DocRenderer::renderSlices(const std::string& outDir, std::vector<std::string>& written, std::string& error)
{
    DocumentView& view = m_facade->documentView();
    const int width = std::max(1, view.ViewWidth());
    const int height = std::max(1, view.ViewHeight());
    // Back to the top by undoing the current offset, so the slices start at the first line even if
    // something was drawn before.
    m_facade->Scroll(0, -view.mainText().transformation().screenOffsetY);
    // The check comes at the end of a round, so even an empty document gives one picture.
    for (int n = 1;; ++n)
    {
        const std::string path = outDir + "/page-" + std::to_string(n) + ".png";
        m_picture = n;
        if (!drawInto(width, height, path, error))
            return false;
        written.push_back(path);
        // The next screen; none when the view cannot move further down (and
        // never more slices than characters).
        if (m_facade->Scroll(0, -height).y == 0 || n > m_adapter->GetDocumentLength())
            break;
    }
    return true;
}

bool DocRenderer::render(const std::string& outDir, std::vector<std::string>& written, std::string& error)
{
    return m_options.continuous ? renderSlices(outDir, written, error) : renderPages(outDir, written, error);
}

bool DocRender(SCEngine::Scribent_DOM& document, const std::string& outDir, const DocRenderOptions& options,
               std::vector<std::string>& written, std::string& error)
{
    DocRenderer renderer(document, options);
    return renderer.render(outDir, written, error);
}

} // namespace RTEngine
} // namespace ORX
