#pragma once
#include <cstdint>

#include "foundation/geometry/CsPoint.h"

class MfGdiGraphicsDevice;

// Turns each record of an enhanced metafile into calls on the graphics
// device. EMF+ content inside comment records is not played.
class MfEmfPlayer
{
public:
    explicit MfEmfPlayer(MfGdiGraphicsDevice& device);

    // Plays one record of size bytes; sets end when it ends the metafile.
    void Play(unsigned long size, const unsigned char* record, bool& end);
    long Records() const { return m_records; }
    void Done();

    // Point number index of a point array starting at record: two 16-bit
    // values each in the short form, else two 32-bit values.
    static void ParsePoint(const unsigned char* record, long index, long& x, long& y, bool shortForm);
    static void ParsePoint(const unsigned char* record, long index, CsPoint<double>& point, bool shortForm);

    bool m_fit;
    double m_targetWidth;
    double m_targetHeight;

private:
    void playHeader(unsigned long size, const unsigned char* r);
    void playPolyBezier(unsigned long size, const unsigned char* r, bool shortForm);
    void playPolyBezierTo(unsigned long size, const unsigned char* r, bool shortForm);
    void playPolygon(unsigned long size, const unsigned char* r, bool shortForm);
    void playPolyline(unsigned long size, const unsigned char* r, bool shortForm);
    void playPolylineTo(unsigned long size, const unsigned char* r, bool shortForm);
    void playPolyPoly(unsigned long size, const unsigned char* r, bool shortForm, bool polygon);
    void playPolyDraw(unsigned long size, const unsigned char* r, bool shortForm);
    void playSetWindowExt(unsigned long size, const unsigned char* r);
    void playCreateBrushIndirect(unsigned long size, const unsigned char* r);
    void playCreatePalette(unsigned long size, const unsigned char* r);
    void playSetPaletteEntries(unsigned long size, const unsigned char* r);
    void playExtCreatePen(unsigned long size, const unsigned char* r);
    void playSelectObject(unsigned long size, const unsigned char* r);
    void playRegion(uint32_t type, unsigned long size, const unsigned char* r);
    // Font and text records (MfTextRecords.cpp).
    void playSetTextAlign(unsigned long size, const unsigned char* r);
    void playExtCreateFontIndirectW(unsigned long size, const unsigned char* r);
    // wide: 2-byte units (EMR_EXTTEXTOUTW), else bytes (EMR_EXTTEXTOUTA).
    void playExtTextOut(unsigned long size, const unsigned char* r, bool wide);
    // Bitmap records (MfBitmapRecords.cpp).
    void playBitBlt(unsigned long size, const unsigned char* r, bool stretch);
    void playMaskBlt(unsigned long size, const unsigned char* r);
    void playPlgBlt(unsigned long size, const unsigned char* r);
    void playSetDIBitsToDevice(unsigned long size, const unsigned char* r);
    void playStretchDIBits(unsigned long size, const unsigned char* r);
    void playAlphaBlend(unsigned long size, const unsigned char* r);
    // mono: EMR_CREATEMONOBRUSH, else EMR_CREATEDIBPATTERNBRUSHPT.
    void playBitmapBrush(unsigned long size, const unsigned char* r, bool mono);

    MfGdiGraphicsDevice& m_device;
    bool m_descriptionPending;
    bool m_frameSet; // the header's frame set the view box
    long m_records;
};
