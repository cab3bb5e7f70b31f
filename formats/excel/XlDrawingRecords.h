#pragma once
// The records that carry drawing bytes: the OfficeArt bytes of the drawing
// group, a sheet's drawing, the shape selection and the header/footer
// pictures, each joined over its continuation records, and the older picture
// records IMDATA and BKHIM with their image bytes. Nothing here looks inside
// the bytes.
#include <cstdint>

#include "formats/excel/XlRecord.h"

// MSODRAWINGGROUP (0x00EB).
class XlMsoDrawingGroup : public XlRecord
{
public:
    XlMsoDrawingGroup();
    explicit XlMsoDrawingGroup(XlHeader& header);
    ~XlMsoDrawingGroup() override;

    bool accept(XlDataModelVisitor& visitor) override;
    // Frees the previous bytes and owns p (array new) of n bytes.
    void setDrawingGroup(unsigned char* p, unsigned long n);

    unsigned char* drawing;
    uint32_t drawingLength;
    // Set: the parser measures the record and its continuations only.
    uint8_t skipContents;
};

// MSODRAWING (0x00EC).
class XlMsoDrawing : public XlRecord
{
public:
    XlMsoDrawing();
    explicit XlMsoDrawing(XlHeader& header);
    ~XlMsoDrawing() override;

    bool accept(XlDataModelVisitor& visitor) override;
    void setDrawing(unsigned char* p, unsigned long n);

    unsigned char* drawing;
    uint32_t drawingLength;
    uint8_t skipContents;
};

// MSODRAWINGSELECTION (0x00ED); always read whole.
class XlMsoDrawingSelection : public XlRecord
{
public:
    XlMsoDrawingSelection();
    explicit XlMsoDrawingSelection(XlHeader& header);
    ~XlMsoDrawingSelection() override;

    bool accept(XlDataModelVisitor& visitor) override;
    void setMsoSelection(unsigned char* p, unsigned long n);

    unsigned char* drawing;
    uint32_t drawingLength;
    uint8_t skipContents;
};

// HFPICTURE (0x0866): the header and footer pictures, joined over
// consecutive HFPICTURE records without their 14-byte prefixes.
class XlHdrFooterDrawing : public XlRecord
{
public:
    enum : uint32_t { PrefixSize = 14, MaxDrawingPerRecord = 8210 };

    XlHdrFooterDrawing();
    explicit XlHdrFooterDrawing(XlHeader& header);
    ~XlHdrFooterDrawing() override;

    bool accept(XlDataModelVisitor& visitor) override;
    void setDrawing(unsigned char* p, unsigned long n);

    // Bit 0: the bytes are a drawing; bit 1: a drawing group.
    uint16_t pictureFlags;
    unsigned char* drawing;
    uint32_t drawingLength;
    uint8_t skipContents;
};

// IMDATA (0x007F) and BKHIM (0x00E9): format, environment, image length and
// the image bytes. The held length always equals the bytes held.
class XlImData : public XlRecord
{
public:
    XlImData();
    explicit XlImData(XlHeader& header);
    ~XlImData() override;

    bool accept(XlDataModelVisitor& visitor) override;
    void setImageData(unsigned char* p, unsigned long n);

    unsigned char* image;
    uint32_t imageLength;
    // 0x0009 bitmap, 0x0002 Windows metafile, 0x000E native.
    int32_t format;
    // 1 Windows, 2 Macintosh.
    int32_t environment;
    // Set: the parser reads format, environment and length only.
    uint8_t skipContents;
};

// Where a sheet's background picture lies in the stream that was read.
class XlSheetBackgroundInfo : public XlObject
{
public:
    XlSheetBackgroundInfo() { clear(); }
    ~XlSheetBackgroundInfo() override {}

    void clear();

    int32_t pictureOffset;
    uint32_t pictureLength;
    int32_t format;
    int32_t environment;
};
