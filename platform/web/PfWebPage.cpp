/*
 * Lays out plain text, pictures, PDF documents and a "cannot be shown" notice, and draws,
 * hit-tests and lists the words of a laid-out page. Each layout function returns a WebPage, a flat
 * set of items already placed in page points. Drawing, link lookup and word listing only read that
 * set, so a new width needs a new layout. PDF sheets are the exception in content: the page keeps
 * the shared document and asks it to draw each visible sheet.
 */
#include "platform/web/PfWebPage.h"

#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfTextDrawing.h"
#include "platform/web/PfPdfDocument.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace pf {

namespace {

// Rectangles that merely touch do not intersect: one ending at y 100 and one starting there give
// false.
bool intersects(const pg::Rect& a, const pg::Rect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Points between two PDF sheets; layoutPdf takes the one after the last sheet off the height.
const double kPageGap = 8;

} // namespace

void WebPage::draw(pg::Context& c, const pg::Rect& visible) const
{
    c.save();
    // Grey lies around the white PDF sheets and behind the notice; the other kinds use their own
    // background.
    c.setFillColor(kind == Kind::Pdf || kind == Kind::CannotShow ? pg::Rgba{0.85, 0.85, 0.87, 1}
                                                                 : background.rgba());
    c.fillRect(visible);
    for (const WebFill& f : fills)
        if (intersects(f.rect, visible))
        {
            c.setFillColor(f.color.rgba());
            c.fillRect(f.rect);
        }
    for (const WebPdfPage& p : pages)
    {
        // Sheets out of view are skipped before drawPage, so a long document costs only what is
        // visible.
        if (!intersects(p.rect, visible) || !pdf)
            continue;
        c.save();
        // The clip is set while coordinates are still the page's. The restore below undoes clip,
        // move and scale together, so the next sheet starts from page coordinates again.
        c.clipToRect(p.rect);
        c.setFillColor(pg::Rgba{1, 1, 1, 1});
        c.fillRect(p.rect);
        // The move comes before the scale because the sheet's corner is in page points. Scaling
        // first at 0.5 would put a sheet meant for y 408 at y 204.
        c.translateCTM(p.rect.x, p.rect.y);
        c.scaleCTM(p.scale, p.scale);
        pdf->drawPage(p.index, c);
        c.restore();
    }
    for (const WebPicture& p : pictures)
        if (intersects(p.rect, visible) && p.image)
            Image::withBitmap(p.image)->drawInRect(c, p.rect);
    c.setFillColor(pg::Rgba{0.6, 0.6, 0.6, 1});
    for (const pg::Rect& r : rules)
        if (intersects(r, visible))
            c.fillRect(r);
    for (const WebRun& r : runs)
    {
        // A run without a font is skipped, since its face is dereferenced below.
        if (!intersects(r.rect, visible) || r.font.isNull())
            continue;
        // The run's rectangle starts at the top of the line, so the ascender is added to reach the
        // baseline. The underline lies 1.5 points below that.
        c.drawText(*r.font.face(), reinterpret_cast<const uint16_t*>(r.text.data()), r.text.size(), r.rect.x,
                   r.rect.y + r.font.ascender(), r.color.rgba());
        if (r.underline)
        {
            c.setFillColor(r.color.rgba());
            c.fillRect(pg::Rect{r.rect.x, r.rect.y + r.font.ascender() + 1.5, r.rect.w, 1});
        }
    }
    c.restore();
}

// The first matching run wins. Left and top edges count as inside, right and bottom do not, so
// neighbouring runs cannot both claim their shared edge.
std::u16string WebPage::linkAt(pg::Point p) const
{
    for (const WebRun& r : runs)
        if (!r.link.empty() && p.x >= r.rect.x && p.x < r.rect.x + r.rect.w && p.y >= r.rect.y &&
            p.y < r.rect.y + r.rect.h)
            return r.link;
    return std::u16string();
}

// A word may span runs: "web", a joined "site", then an unjoined "a b" give "website", "a" and
// "b".
std::vector<std::u16string> WebPage::words() const
{
    // The runs' text as one string, split where blanks or separate runs
    // part words.
    std::vector<std::u16string> out;
    std::u16string current;
    // Does nothing while current is empty, so several blanks in a row add no empty words.
    auto finish = [&] {
        if (!current.empty())
            out.push_back(current);
        current.clear();
    };
    for (const WebRun& r : runs)
    {
        if (!r.word)
            continue;
        if (!r.joined)
            finish();
        for (char16_t ch : r.text)
        {
            if (ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\f')
                finish();
            else
                current += ch;
        }
    }
    finish();
    return out;
}

namespace web_render {

// The last dot counts, and only after the last slash: "/a.b/readme" has no extension,
// "/a/Page.HTML" gives "text/html".
std::string mimeTypeForPath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string ext = path.substr(dot + 1);
    for (char& ch : ext)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    static const struct
    {
        const char* ext;
        const char* mime;
    } types[] = {{"html", "text/html"},       {"htm", "text/html"},        {"xhtml", "application/xhtml+xml"},
                 {"xht", "application/xhtml+xml"}, {"txt", "text/plain"}, {"text", "text/plain"},
                 {"pdf", "application/pdf"},  {"png", "image/png"},        {"jpg", "image/jpeg"},
                 {"jpeg", "image/jpeg"},      {"gif", "image/gif"},        {"tif", "image/tiff"},
                 {"tiff", "image/tiff"},      {"bmp", "image/bmp"},        {"ico", "image/x-icon"},
                 {"webarchive", "application/x-webarchive"}};
    for (const auto& t : types)
        if (ext == t.ext)
            return t.mime;
    return std::string();
}

// Decodes the bytes to UTF-16, splits them at line feeds, wraps each paragraph to the width and
// makes one run of each piece that has text. Tabs become single blanks, and a carriage return is
// dropped only at a paragraph's end.
WebPage layoutText(const unsigned char* data, size_t length, double width)
{
    WebPage page;
    page.kind = WebPage::Kind::Text;
    page.width = width;
    const Font font = Font::fontWithName("LiberationMono", 13);
    // The fallback of 15 keeps lines from piling up at one y when the font reports no height.
    const double margin = 8, line = font.lineHeight() > 0 ? font.lineHeight() : 15;
    // UTF-8 as far as it is valid; other bytes stand for themselves.
    std::u16string text;
    text.reserve(length);
    for (size_t i = 0; i < length;)
    {
        const unsigned char b = data[i];
        uint32_t cp = b;
        size_t n = 1;
        // Each branch first checks that the whole sequence lies within length. C3 A9 gives 3 << 6
        // | 0x29, which is U+00E9, and uses two bytes; a lone E9 fails the checks and becomes
        // U+00E9 by its own value.
        if (b >= 0xC2 && b <= 0xDF && i + 1 < length && (data[i + 1] & 0xC0) == 0x80)
            cp = (b & 0x1F) << 6 | (data[i + 1] & 0x3F), n = 2;
        else if (b >= 0xE0 && b <= 0xEF && i + 2 < length && (data[i + 1] & 0xC0) == 0x80 &&
                 (data[i + 2] & 0xC0) == 0x80)
            cp = (b & 0x0F) << 12 | (data[i + 1] & 0x3F) << 6 | (data[i + 2] & 0x3F), n = 3;
        else if (b >= 0xF0 && b <= 0xF4 && i + 3 < length && (data[i + 1] & 0xC0) == 0x80 &&
                 (data[i + 2] & 0xC0) == 0x80 && (data[i + 3] & 0xC0) == 0x80)
            cp = (b & 0x07) << 18 | (data[i + 1] & 0x3F) << 12 | (data[i + 2] & 0x3F) << 6 | (data[i + 3] & 0x3F),
            n = 4;
        i += n;
        // Code points above U+FFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving
        // D83D and DE00. Surrogate values and numbers beyond U+10FFFF become U+FFFD.
        if (cp >= 0x10000 && cp <= 0x10FFFF)
        {
            text += char16_t(0xD800 + ((cp - 0x10000) >> 10));
            text += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
        else if (cp < 0x10000 && !(cp >= 0xD800 && cp <= 0xDFFF))
            text += char16_t(cp);
        else
            text += u'\uFFFD';
    }
    double y = margin;
    size_t from = 0;
    // from may equal the size, so empty text, or text ending in a line feed, still has a last,
    // empty paragraph. The break below ends the loop.
    while (from <= text.size())
    {
        size_t end = text.find(u'\n', from);
        if (end == std::u16string::npos)
            end = text.size();
        std::u16string paragraph = text.substr(from, end - from);
        if (!paragraph.empty() && paragraph.back() == u'\r')
            paragraph.pop_back();
        for (char16_t& ch : paragraph)
            if (ch == u'\t')
                ch = u' ';
        // A piece is a start and an end offset in the paragraph, not a length. An empty piece
        // makes no run but still moves y down a line.
        for (const auto& piece : TextDrawing::wrapParagraph(paragraph, font, std::max(1.0, width - 2 * margin)))
        {
            const std::u16string t = paragraph.substr(piece.first, piece.second - piece.first);
            if (!t.empty())
            {
                WebRun run;
                run.text = t;
                run.font = font;
                run.rect = pg::Rect{margin, y, TextDrawing::width(t, font), line};
                page.runs.push_back(std::move(run));
            }
            y += line;
        }
        if (end == text.size())
            break;
        from = end + 1;
    }
    page.height = y + margin;
    return page;
}

// When the bytes do not decode, the result is a default page, whose kind is CannotShow.
// WebView::render tests the kind to tell.
WebPage layoutPicture(const unsigned char* data, size_t length, double width, bool fitWidth)
{
    pg::ImageRef image = pg::Image::fromData(data, length);
    if (!image)
        return WebPage{};
    WebPage page;
    page.kind = WebPage::Kind::Picture;
    double w = image->width(), h = image->height();
    // Only shrinks, never enlarges: 1000 by 500 at width 400 becomes 400 by 200. The height is
    // worked out first because it needs the old w. A picture 100 wide stays so and is centred at x
    // 150.
    if (fitWidth && w > width && width > 0)
    {
        h = h * width / w;
        w = width;
    }
    page.width = std::max(width, w);
    page.height = h;
    page.pictures.push_back(WebPicture{pg::Rect{std::max(0.0, (width - w) / 2), 0, w, h}, image});
    return page;
}

// Stacks the sheets from the top down. A null document gives a page without sheets and with height
// 0.
WebPage layoutPdf(const std::shared_ptr<PdfDocument>& pdf, double width, bool fitWidth)
{
    WebPage page;
    page.kind = WebPage::Kind::Pdf;
    page.pdf = pdf;
    page.pdfLocked = pdf && pdf->isLocked();
    page.width = width;
    double y = 0;
    const int count = pdf ? pdf->pageCount() : 0;
    for (int i = 0; i < count; ++i)
    {
        const pg::Rect box = pdf->mediaBox(i);
        // A box without area is left out, which also keeps the division below from a zero width.
        // The index still counts it, so later sheets keep their numbers in the document.
        if (!(box.w > 0 && box.h > 0))
            continue;
        // At width 300 a 600 by 800 box gets scale 0.5 and a 300 by 400 rectangle, and the next
        // sheet starts at y 408.
        const double scale = fitWidth && width > 0 ? width / box.w : 1;
        WebPdfPage p;
        p.index = i;
        p.scale = scale;
        p.rect = pg::Rect{0, y, box.w * scale, box.h * scale};
        page.width = std::max(page.width, p.rect.w);
        y += p.rect.h + kPageGap;
        page.pages.push_back(p);
    }
    page.height = page.pages.empty() ? 0 : y - kPageGap;
    return page;
}

WebPage layoutCannotShow(double width, double height)
{
    WebPage page;
    page.kind = WebPage::Kind::CannotShow;
    page.width = width;
    page.height = height;
    const Font font = Font::systemFontOfSize(15);
    const std::u16string text = u"This kind of file cannot be shown here.";
    const std::vector<TextDrawing::Line> lines =
        TextDrawing::layout(text, font, std::max(1.0, width - 40), LineBreakMode::WordWrap, 0);
    const double line = font.lineHeight();
    // Centres the lines vertically; in a view too low for them they start at the top.
    double y = std::max(0.0, (height - line * lines.size()) / 2);
    for (const TextDrawing::Line& l : lines)
    {
        // Each word a run of its own, on the centred line.
        double x = (width - l.width) / 2;
        size_t from = 0;
        while (from < l.text.size())
        {
            size_t end = l.text.find(u' ', from);
            if (end == std::u16string::npos)
                end = l.text.size();
            const std::u16string word = l.text.substr(from, end - from);
            if (!word.empty())
            {
                WebRun run;
                run.text = word;
                run.font = font;
                run.color = Color{0.3, 0.3, 0.33, 1};
                run.rect = pg::Rect{x, y, TextDrawing::width(word, font), line};
                page.runs.push_back(run);
            }
            // Steps over the word and the blank after it, measured together. The last word has no
            // blank, so the end is held to the text's size.
            x += TextDrawing::width(l.text.substr(from, std::min(end + 1, l.text.size()) - from), font);
            from = end + 1;
        }
        y += line;
    }
    return page;
}

} // namespace web_render

} // namespace pf
