#pragma once
#include <cstdint>

class MfGdiGraphicsDevice;

// Turns each record of a Windows metafile into calls on the graphics device
// and sets up the picture's mapping (placeable box, fit or 600-unit sizing).
class MfWmfPlayer
{
public:
    explicit MfWmfPlayer(MfGdiGraphicsDevice& device);

    void Play(unsigned long size, const unsigned char* record, bool& end);
    long Records() const { return m_records; }
    void Done();

    bool m_fit;
    double m_targetWidth;
    double m_targetHeight;

private:
    // One record after the headers, by its function.
    void playFunction(uint32_t function, unsigned long size, const unsigned char* r, bool& end);
    void playHeader(unsigned long size, const unsigned char* r);
    void playSetWindowExt(unsigned long size, const unsigned char* r);
    void playPalette(uint32_t function, unsigned long size, const unsigned char* r);
    void playCreateBrushIndirect(unsigned long size, const unsigned char* r);
    void playPolygon(unsigned long size, const unsigned char* r);
    void playPolyline(unsigned long size, const unsigned char* r);
    void playPolyPolygon(unsigned long size, const unsigned char* r);
    void playCreateRegion(unsigned long size, const unsigned char* r);
    // Font and text records (MfTextRecords.cpp).
    void playSetTextAlign(unsigned long size, const unsigned char* r);
    void playCreateFontIndirect(unsigned long size, const unsigned char* r);
    void playTextOut(unsigned long size, const unsigned char* r);
    void playExtTextOut(unsigned long size, const unsigned char* r);
    // Bitmap records (MfBitmapRecords.cpp).
    void playBitBlt(unsigned long size, const unsigned char* r);
    void playStretchBlt(unsigned long size, const unsigned char* r);
    void playDibBitBlt(unsigned long size, const unsigned char* r);
    void playDibStretchBlt(unsigned long size, const unsigned char* r);
    void playStretchDib(unsigned long size, const unsigned char* r);
    void playCreatePatternBrush(unsigned long size, const unsigned char* r);
    void playCreateDIBPatternBrush(unsigned long size, const unsigned char* r);

    MfGdiGraphicsDevice& m_device;
    bool m_headerDone;
    long m_records;
    bool m_placeable;
    // Our viewport units per device unit of the picture: a placeable
    // picture's device units are its own units (the box's), which the
    // viewport set from the box shrinks to 96 per inch; 1 for others.
    double m_deviceUnitX;
    double m_deviceUnitY;
    // The picture's mapping is set up (a window extent played), and the
    // picture has since scaled the viewport itself: a later window extent
    // no longer sets the viewport up again.
    bool m_windowSet;
    bool m_viewportScaled;
};
