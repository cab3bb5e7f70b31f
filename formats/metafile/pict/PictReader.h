#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/containers/ChVector.h"
#include "foundation/geometry/CsColour.h"
#include "foundation/geometry/CsPoint.h"
#include "foundation/geometry/CsRect.h"

class ChIStream;
class CsString;
class MfGdiDeviceContext;
class MfGdiIDeviceDriver;

// A font of the picture's font list: QuickDraw number and name.
class PctFontStruct
{
public:
    PctFontStruct(int16_t number, const std::string& name) : m_number(number), m_name(name) {}
    virtual ~PctFontStruct() {}
    int16_t m_number;
    std::string m_name;
};

// The header of one bitmap or pixel map and its colour table.
class PictRasterStruct
{
public:
    virtual ~PictRasterStruct() {}

    int16_t m_version = 0;
    // 1: rows as they stand, 2: 24-bit pixels without their pad byte, else PackBits.
    int16_t m_packType = 0;
    int32_t m_packSize = 0;
    int16_t m_hRes = 0, m_vRes = 0;
    int32_t m_rowBytes = 0; // flag bit 15 removed
    int32_t m_bitsPerPixel = 1;
    CsRect<int16_t> m_source, m_destination, m_bounds;
    int16_t m_mode = 0;
    int16_t m_pixelType = 0, m_pixelSize = 0, m_componentCount = 1, m_componentSize = 1;
    std::vector<uint32_t> m_colourTable; // 0x00RRGGBB
};

// Plays a QuickDraw picture (versions 1 and 2) onto a drawing device through
// a device context: a bounding pass for pictures without a frame, then the
// drawing pass. Bitmaps and pixel maps become device-dependent bitmaps drawn
// with StretchBlt; shapes, lines and text become the device's drawing calls.
class PictReader
{
public:
    // size: the bytes the stream holds from its current start.
    PictReader(ChIStream& stream, MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, uint32_t size);
    virtual ~PictReader();
    PictReader(const PictReader&) = delete;
    PictReader& operator=(const PictReader&) = delete;

    // Plays the whole picture; the callback gets the percentage read and
    // stops the picture by returning true. Throws CsException on failure.
    void Process(bool (*callback)(long));

    // Big-endian stream access; 6005 for a byte past the end, 6002 for a
    // read or seek that cannot be done, 6006 for a bad string length.
    uint8_t GetByte();
    int16_t GetShort();
    int32_t GetLong();
    void GetString(char* buffer, int16_t n);
    void ReadFile(void* buffer, int64_t n);
    // Forward only: a negative count is a malformed length (6002).
    void SeekCur(int64_t n);

    int16_t GetOpCode();
    void ParseFileHeader();
    void CheckViewBox(const CsRect<int16_t>& r);
    void HandleDefault(int16_t op);
    void HandlePctClip();
    void HandlePctClipMain();
    void HandlePctShortComment();
    void HandlePctLongComment();

    // Rasters and patterns (PictPixMap.cpp).
    void GetPackBitsRectHeader(PictRasterStruct& r);
    void GetPixMap(PictRasterStruct& r);
    void GetColorTable(PictRasterStruct& r);
    // Unpacks one row of n units (bytes, or 16-bit pixels in word mode) into
    // out, which holds capacity bytes; keeps the stream at the row's end.
    void ReadPackBits(int64_t n, bool wordMode, int32_t rowBytes, unsigned char* out, int64_t capacity);
    void HandlePctPackBitsRect(int16_t op);
    void HandlePctDirectBitsRect(int16_t op);
    void HandlePctBits(int16_t op);
    void ReadPnPixPat();
    void HandlePctPattern(int16_t op, bool draw);

    // Shapes and lines (PictShapes.cpp). verb: 0 frame, 1 paint, 2 erase,
    // 3 invert, 4 fill.
    void SetFillAtributes(int32_t verb);
    void SetBrush(bool colourSet, const CsColour& colour, const unsigned char* pattern);
    void SetLineAttributes();
    // Clips the segment from the line start to the line end: 0 nothing
    // inside, 1 unchanged, above 1 a point moved.
    int32_t CheckWithClipRect();
    static bool IsPatternSolid(const unsigned char* pattern);
    void GetPatternColour(const unsigned char* pattern, CsColour& colour) const;
    void GetBkPatternColour(const unsigned char* pattern, CsColour& colour) const;
    static uint32_t QuickDrawColour(int32_t constant);
    void HandlePctRect(int16_t op);
    void HandlePctRRect(int16_t op);
    void HandlePctOval(int16_t op);
    void HandlePctArc(int16_t op);
    void HandlePctLine(int16_t op);
    // Polygons 0x70 to 0x7C: 6002 when the points do not fit the size field
    // or the bytes left.
    void HandlePctfillPoly(int16_t op);
    void OutputPolygon(ChVector<CsPoint<double> >& points);

    // Text and fonts (PictText.cpp).
    void HandlePctLongText();
    // 0x29 (dh), 0x2A (dv), 0x2B (dh, dv).
    void HandlePctDHDVText(int16_t op);
    void HandlePctFontName();
    void OutText();
    void SetPictFont();
    void FillFonts();
    // Mac Roman letters and marks the device fonts may lack become plain ones.
    static void CheckSpecialSymbols(unsigned char* text);
    // The symbol font drawn from built-in outlines; the glyphs drawn.
    int32_t CheckSymbols(const unsigned char* text);
    int32_t CheckSymbolsTextNotRotated(const unsigned char* text);
    int32_t CheckSymbolsTextRotated(const unsigned char* text);
    // The bytes of the picture's text (Mac Roman) as Unicode.
    static CsString MacRomanToUnicode(const unsigned char* text, uint32_t n);

    bool m_normaliseOrigin;

    const CsRect<int16_t>& ViewBox() const { return m_viewBox; }
    int32_t Rotation() const { return m_textRotation; }
    const CsPoint<int32_t>& PenLocation() const { return m_penLocation; }
    int16_t TextAdvance() const { return m_textAdvance; }
    int16_t TextHeight() const { return m_textHeight; }
    const ChVector<PctFontStruct*>& Fonts() const { return m_fonts; }
    const CsRect<int16_t>& ClipRect() const { return m_clip; }
    bool EmptyClip() const { return m_empty; }
    int16_t OpcodeWidth() const { return m_opWidth; }
    // The last pattern read (index 0 back, 1 pen, 2 fill).
    const unsigned char* Pattern(int i) const { return m_patterns[i]; }
    bool PatternHasColour(int i) const { return m_patternColourSet[i]; }
    const CsColour& PatternColour(int i) const { return m_patternColour[i]; }
    const std::vector<unsigned char>& PatternPixels() const { return m_patternPixels; }
    int32_t PatternPixelSize() const { return m_patternPixelSize; }

private:
    void resetDrawingState();
    void skipRegion();
    // The rows of the raster into buf (row bytes x height), by its pack type.
    void readPixelData(PictRasterStruct& r, std::vector<unsigned char>& buf, bool planes);
    // 6002 unless the raster of that many bytes can be real.
    void checkRasterSize(uint64_t bytes) const;
    void readRasterHeader(int16_t op, PictRasterStruct& r);
    void setTextSize(int16_t size, bool drawing);
    void setTextRatio();
    void draw(PictRasterStruct& r, std::vector<unsigned char>& buf, bool indexed);
    CsRect<int16_t> readRect();
    bool clipSet() const;
    bool outsideClip(const CsRect<double>& r) const;
    CsColour penColour() const;
    void setWorldTranslation(double x, double y);

    ChIStream& m_stream;
    MfGdiIDeviceDriver& m_driver;
    MfGdiDeviceContext& m_dc;
    uint32_t m_size;
    uint32_t m_offset; // where the stream stands

    int32_t m_error;
    bool (*m_callback)(long);
    uint32_t m_position;
    int16_t m_opWidth;
    int32_t m_pictureSize;
    CsRect<int16_t> m_viewBox;
    // Whether the picture's header gave a frame of some size.
    bool m_framed;
    bool m_empty;
    CsRect<int16_t> m_clip;
    CsRect<int16_t> m_firstClip;
    bool m_haveFirstClip;
    bool m_bounding;

    CsColour m_foreColour, m_backColour;
    unsigned char m_patterns[3][8];
    bool m_patternColourSet[3];
    CsColour m_patternColour[3];
    bool m_pixelPattern[3];
    std::vector<unsigned char> m_patternPixels;
    std::vector<uint32_t> m_patternTable;
    int32_t m_patternPixelSize;
    int16_t m_penWidth, m_penHeight, m_penMode;
    int16_t m_ovalWidth, m_ovalHeight;
    CsPoint<int32_t> m_penLocation, m_lineStart, m_lineEnd, m_textLocation;
    CsRect<double> m_lastRect;

    int16_t m_textHeight, m_textAdvance, m_baseSize, m_baseAdvance, m_charExtra;
    int16_t m_ratioNumV, m_ratioNumH, m_ratioDenV, m_ratioDenH;
    int16_t m_textFont, m_deviceFont, m_textMode;
    uint8_t m_textFace;
    int32_t m_textRotation;
    int16_t m_rotationX, m_rotationY;
    bool m_textBlock;
    ChVector<PctFontStruct*> m_fonts;
};
