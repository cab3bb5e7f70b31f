#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/PgTypes.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfFont.h"

namespace pg {
class Context;
}

namespace pf {

class PdfDocument;
class WebArchive;

// What a document looks like in the web view, laid out for a width: runs
// of text, pictures, rules and PDF pages at their places (points, from the
// page's top-left, y down), and the page's size.
struct WebRun
{
    std::u16string text;
    pg::Rect rect;
    Font font;
    Color color{0, 0, 0, 1};
    bool underline = false;
    std::u16string link; // the address a tap on it follows
    bool word = true;    // false for list marks
    bool joined = false; // continues the previous run's word (no space between)
};

struct WebPicture
{
    pg::Rect rect;
    pg::ImageRef image;
};

// A colour laid behind a block, a table, a row, a cell or a word.
struct WebFill
{
    pg::Rect rect;
    Color color;
};

struct WebPdfPage
{
    pg::Rect rect;
    int index = 0;
    double scale = 1;
};

class WebPage
{
public:
    enum class Kind
    {
        Html,
        Text,
        Pdf,
        Picture,
        CannotShow,
    };

    Kind kind = Kind::CannotShow;
    double width = 0;
    double height = 0;
    // The page's own colour (an HTML body's), under everything.
    Color background{1, 1, 1, 1};
    // Drawn in order over the background, under everything else.
    std::vector<WebFill> fills;
    std::vector<WebRun> runs;
    std::vector<WebPicture> pictures;
    std::vector<pg::Rect> rules;
    std::vector<WebPdfPage> pages;
    std::shared_ptr<PdfDocument> pdf;
    bool pdfLocked = false;

    // Draws the part of the page inside `visible` (page coordinates) into
    // a context whose y points down, translated so that the page's origin
    // is at the context's origin.
    void draw(pg::Context& context, const pg::Rect& visible) const;
    // The link under a point of the page; empty where there is none.
    std::u16string linkAt(pg::Point p) const;
    // The words drawn, in order (the text of the runs that are words).
    std::vector<std::u16string> words() const;
};

// The renderers by content, each for the width it lays out in.
namespace web_render {

// The MIME type a file name's extension stands for ("" for kinds the view
// does not know).
std::string mimeTypeForPath(const std::string& path);
// The one entry of the HTML reader: HTML or XHTML bytes (libxml2's lenient
// HTML parser, no network, no entities from outside), pictures read from
// the folder (empty: none).
WebPage layoutHtml(const unsigned char* data, size_t length, const std::string& folder, double width);
// Where an HTML page's pictures come from: files of its folder, or the
// archive it was saved in; and the text encoding the archive names.
struct HtmlResources
{
    std::string folder;
    const WebArchive* archive = nullptr;
    std::string encoding;
};
WebPage layoutHtml(const unsigned char* data, size_t length, const HtmlResources& sources, double width);
WebPage layoutText(const unsigned char* data, size_t length, double width);
WebPage layoutPicture(const unsigned char* data, size_t length, double width, bool fitWidth);
WebPage layoutPdf(const std::shared_ptr<PdfDocument>& pdf, double width, bool fitWidth);
// "This kind of file cannot be shown here." in the middle of the view.
WebPage layoutCannotShow(double width, double height);

} // namespace web_render

} // namespace pf
