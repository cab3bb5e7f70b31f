#pragma once
#include <cstdint>

#include "formats/metafile/MfGdiTextRun.h"
#include "foundation/containers/ChVector.h"
#include "foundation/geometry/CsRect.h"

class CsString;
class MfGdiDeviceContext;
class MfGdiIDeviceDriver;

// One text flow for the drawing device: the rectangles the text flows into
// (each with its vertical alignment), the character and paragraph runs, and
// the defaults that stand in for runs nobody appended. The layout owns its
// runs; the driver only reads them between StartFlow and EndFlow.
class TlFlowLayout
{
public:
    TlFlowLayout();
    virtual ~TlFlowLayout();
    TlFlowLayout(const TlFlowLayout&) = delete;
    TlFlowLayout& operator=(const TlFlowLayout&) = delete;

    void setGraphicsDeviceDriver(MfGdiIDeviceDriver& driver) { m_driver = &driver; }
    MfGdiIDeviceDriver* getGraphicsDeviceDriver() const { return m_driver; }

    // Empties rectangles and runs and drops both defaults.
    virtual void reset();
    virtual void appendRectangle(const CsRect<int32_t>& rect, MfGdiParagraphRun::enVerticalAlignment alignment);
    // A text taller than its rectangle is drawn smaller until it fits.
    void setShrinkOnOverflow(bool shrink) { m_shrink = shrink; }
    bool getShrinkOnOverflow() const { return m_shrink; }
    // With shrinking: the text's sizes are already this share (0 to 1) of
    // the sizes it fits from, so the fit may also grow them back to those.
    void setFitBase(double share) { m_fitBase = share; }
    double getFitBase() const { return m_fitBase; }
    // Lines break by widths measured as on a device of this many pixels per
    // unit of the text (0: measured exactly).
    void setReferenceScale(double pixelsPerUnit) { m_referenceScale = pixelsPerUnit; }
    double getReferenceScale() const { return m_referenceScale; }
    // False: lines break only where the text breaks them, not at the
    // rectangle's width.
    void setWrap(bool wrap) { m_wrap = wrap; }
    bool getWrap() const { return m_wrap; }
    // True: lines spaced in percent take their face's own height.
    void setFaceHeightLines(bool faceHeight) { m_faceHeightLines = faceHeight; }
    bool getFaceHeightLines() const { return m_faceHeightLines; }
    // The first call after endFlow hands the rectangles and runs to the
    // driver (a default stands in for an empty run list, covering the text);
    // every call flows the text. Both defaults must be set before.
    virtual void flowText(MfGdiDeviceContext& dc, const CsString& text);
    // Ends the flow; height is 0 unless the driver emitted graphics.
    virtual void endFlow(uint32_t& height, bool fit);
    // The layout takes ownership of the run.
    virtual void appendRun(MfGdiCharacterRun* run);
    virtual void appendRun(MfGdiParagraphRun* run);
    virtual void takeDefaults(MfGdiCharacterRun* run);
    virtual void takeDefaults(MfGdiParagraphRun* run);
    // Ends any flow and deletes every run.
    virtual void resetRuns();
    virtual void runIndex(uint32_t position, uint32_t& paraIndex, uint32_t& paraOffset, uint32_t& charIndex,
                          uint32_t& charOffset);
    // The run containing the position and the offset in it; 0 and 0 for a
    // position at or past the end.
    virtual void charRunIndex(uint32_t position, uint32_t& index, uint32_t& offset);
    virtual void paraRunIndex(uint32_t position, uint32_t& index, uint32_t& offset);

    uint32_t getCharRunCount() const { return m_charRuns.m_count; }
    uint32_t getParaRunCount() const { return m_paraRuns.m_count; }
    MfGdiCharacterRun* getCharRun(uint32_t i) const { return m_charRuns.at(i); }
    MfGdiParagraphRun* getParaRun(uint32_t i) const { return m_paraRuns.at(i); }
    uint32_t getRectangleCount() const { return m_rects.m_count; }
    const CsRect<int32_t>& getRectangle(uint32_t i) const { return m_rects.at(i); }
    bool isFlowing() const { return m_flowing; }

protected:
    // Makes the runs cover exactly length characters before they reach the
    // driver: the last run of each kind absorbs the difference, runs wholly
    // past the end are dropped (through the removal hooks below).
    void fitRunsTo(uint32_t length);
    // Removes (and deletes) one run; subclasses keep their parallel lists.
    virtual void removeCharRun(uint32_t index);
    virtual void removeParaRun(uint32_t index);

    ChVector<CsRect<int32_t> > m_rects;
    ChVector<MfGdiParagraphRun::enVerticalAlignment> m_alignments;
    MfGdiIDeviceDriver* m_driver;
    ChVector<MfGdiCharacterRun*> m_charRuns;
    ChVector<MfGdiParagraphRun*> m_paraRuns;
    MfGdiCharacterRun* m_defaultCharRun;
    MfGdiParagraphRun* m_defaultParaRun;
    bool m_flowing;
    bool m_shrink;
    double m_fitBase = 1;
    double m_referenceScale = 0;
    bool m_wrap = true;
    bool m_faceHeightLines = false;
};
