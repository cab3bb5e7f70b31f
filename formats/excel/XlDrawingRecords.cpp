/*
 * Gives the drawing and image records one way to own their raw bytes: each setter passes its
 * buffer and length fields to replace(), and each destructor calls that setter with null and 0.
 * The bytes are held as they are, without being parsed, and each accept passes the record to the
 * visitor. XlSheetBackgroundInfo differs in holding an offset and a length, so its clear() frees
 * nothing.
 */
#include "formats/excel/XlDrawingRecords.h"

#include "formats/excel/XlDataModelVisitor.h"

namespace {

// Takes over p, which must come from new[] or be null. When p is the buffer already held it is
// kept and only the length changes, since deleting it would leave held dangling.
void replace(unsigned char*& held, uint32_t& heldLength, unsigned char* p, unsigned long n)
{
    if (held != p)
        delete[] held;
    held = p;
    // Only the held length changes; the record header keeps the length it had.
    heldLength = static_cast<uint32_t>(n);
}

} // namespace

XlMsoDrawingGroup::XlMsoDrawingGroup() : XlRecord(0x00EB, 0, 9), drawing(nullptr), drawingLength(0), skipContents(0)
{
}

XlMsoDrawingGroup::XlMsoDrawingGroup(XlHeader& header)
    : XlRecord(header), drawing(nullptr), drawingLength(0), skipContents(0)
{
}

XlMsoDrawingGroup::~XlMsoDrawingGroup()
{
    setDrawingGroup(nullptr, 0);
}

bool XlMsoDrawingGroup::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}

void XlMsoDrawingGroup::setDrawingGroup(unsigned char* p, unsigned long n)
{
    replace(drawing, drawingLength, p, n);
}

XlMsoDrawing::XlMsoDrawing() : XlRecord(0x00EC, 0, 9), drawing(nullptr), drawingLength(0), skipContents(0) {}

XlMsoDrawing::XlMsoDrawing(XlHeader& header) : XlRecord(header), drawing(nullptr), drawingLength(0), skipContents(0)
{
}

XlMsoDrawing::~XlMsoDrawing()
{
    setDrawing(nullptr, 0);
}

bool XlMsoDrawing::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}

void XlMsoDrawing::setDrawing(unsigned char* p, unsigned long n)
{
    replace(drawing, drawingLength, p, n);
}

XlMsoDrawingSelection::XlMsoDrawingSelection()
    : XlRecord(0x00ED, 0, 9), drawing(nullptr), drawingLength(0), skipContents(0)
{
}

XlMsoDrawingSelection::XlMsoDrawingSelection(XlHeader& header)
    : XlRecord(header), drawing(nullptr), drawingLength(0), skipContents(0)
{
}

XlMsoDrawingSelection::~XlMsoDrawingSelection()
{
    setMsoSelection(nullptr, 0);
}

bool XlMsoDrawingSelection::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}

void XlMsoDrawingSelection::setMsoSelection(unsigned char* p, unsigned long n)
{
    replace(drawing, drawingLength, p, n);
}

// The body length starts at 14 although no picture bytes are held yet; drawingLength counts those
// separately and begins at 0.
XlHdrFooterDrawing::XlHdrFooterDrawing()
    : XlRecord(0x0866, 14, 9), pictureFlags(0), drawing(nullptr), drawingLength(0), skipContents(0)
{
}

XlHdrFooterDrawing::XlHdrFooterDrawing(XlHeader& header)
    : XlRecord(header), pictureFlags(0), drawing(nullptr), drawingLength(0), skipContents(0)
{
}

XlHdrFooterDrawing::~XlHdrFooterDrawing()
{
    setDrawing(nullptr, 0);
}

bool XlHdrFooterDrawing::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}

void XlHdrFooterDrawing::setDrawing(unsigned char* p, unsigned long n)
{
    replace(drawing, drawingLength, p, n);
}

XlImData::XlImData()
    : XlRecord(0x007F, 8, 9), image(nullptr), imageLength(0), format(0), environment(1), skipContents(0)
{
}

XlImData::XlImData(XlHeader& header)
    : XlRecord(header), image(nullptr), imageLength(0), format(0), environment(1), skipContents(0)
{
}

XlImData::~XlImData()
{
    setImageData(nullptr, 0);
}

bool XlImData::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}

void XlImData::setImageData(unsigned char* p, unsigned long n)
{
    replace(image, imageLength, p, n);
}

void XlSheetBackgroundInfo::clear()
{
    pictureOffset = 0;
    pictureLength = 0;
    format = 0;
    // Back to 1, not 0, the value XlImData also starts with.
    environment = 1;
}
