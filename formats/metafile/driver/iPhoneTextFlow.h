#pragma once
#include <memory>
#include <vector>

#include "formats/metafile/MfGdiTextRun.h"
#include "foundation/base/CsString.h"
#include "foundation/containers/ChVector.h"
#include "foundation/geometry/CsRect.h"
#include "platform/graphics/PgTypes.h"

class MfGdiDeviceContext;
class MfGdiFont;
class MfGdiRasterBitmap;
class iPhoneCharacterRun;
class iPhoneParagraphRun;
class iPhoneFont;

// A range of positions: anchor and active end in the order given.
class iPhoneTextRange
{
public:
    iPhoneTextRange(uint32_t anchor = 0, uint32_t active = 0) : m_anchor(anchor), m_active(active) {}
    uint32_t Lower() const { return m_anchor < m_active ? m_anchor : m_active; }
    uint32_t Upper() const { return m_anchor < m_active ? m_active : m_anchor; }
    uint32_t Length() const { return Upper() - Lower(); }
    uint32_t m_anchor;
    uint32_t m_active;
};

// Styled text laid into a rectangle, drawn, and kept for hit tests until the
// next flow. Flow positions count the two bullet characters a bulleted
// paragraph begins with; model positions do not.
class iPhoneTextFlow
{
public:
    // A piece of one character run on one line.
    struct CharRunInfo
    {
        int32_t x = 0; // from the line's x
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t start = 0;
        uint32_t end = 0; // exclusive
        int32_t shift = 0; // positive raises the text
        uint32_t run = 0;
    };
    struct Line
    {
        int32_t x = 0;
        int32_t y = 0;
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t first = 0;
        uint32_t last = 0;
        uint32_t paragraph = 0;
        int32_t ascent = 0;
        int32_t descent = 0;
        // The largest font size on the line (device units), and that size in
        // hundredths of a millimetre as the reference device sets it (0:
        // the size, rounded).
        int32_t size = 0;
        double sizeHmm = 0;
        // The bottom of the line's cell, unrounded (fractions of a unit
        // kept from line to line).
        double bottom = 0;
        bool firstLine = false;
        std::vector<std::shared_ptr<CharRunInfo> > boxes;
    };

    // Layout stops after this many lines, or once it runs this far below the
    // rectangle.
    static constexpr uint32_t kMaxLines = 100000;
    static constexpr int64_t kMaxOverrun = 100000;

    static iPhoneTextFlow* StartFlow(MfGdiDeviceContext& dc, const ChVector<CsRect<int32_t> >& rects,
                                     const ChVector<MfGdiParagraphRun::enVerticalAlignment>& alignments,
                                     const ChVector<MfGdiCharacterRun*>& characterRuns,
                                     const ChVector<MfGdiParagraphRun*>& paragraphRuns);
    ~iPhoneTextFlow();

    void Flow(const CsString& text) { m_text.append(text); }
    // Lays out and draws into the context (translated to the rectangle);
    // count receives the sum of the line heights.
    void EndFlow(pg::Context& context, uint32_t& count, bool flag);
    void setSelectionRange(const iPhoneTextRange& range) { m_selection = range; }
    // A text taller than the rectangle is laid out again smaller until it
    // fits (see FitToHeight); Scale gives the percentage drawn.
    void setShrinkOnOverflow(bool shrink) { m_shrink = shrink; }
    // The text's sizes are already this share (0 to 1, exclusive) of the
    // sizes the fit starts from: percentages count from those, and the fit
    // also grows a text that has room, up to them. Other values: 1.
    void setFitBase(double share) { m_fitBase = share > 0 && share < 1 ? share : 1; }
    uint32_t Scale() const { return m_scale; }
    // Lines are broken by widths measured as on a device of this many pixels
    // per unit (see iPhoneFont::setReferenceScale); 0 measures exactly.
    void setReferenceScale(double pixelsPerUnit) { m_referenceScale = pixelsPerUnit; }
    // False: lines break only at the text's own breaks; alignment still
    // takes the rectangle's width (a centred line wider than it overhangs
    // both sides).
    void setWrap(bool wrap) { m_wrap = wrap; }
    // True: a line spaced in percent is that share of the height of its
    // largest face (ascent and descent) instead of 1.2 times its size.
    void setFaceHeightLines(bool faceHeight) { m_faceHeightLines = faceHeight; }
    MfGdiDeviceContext& GetContext() const { return *m_dc; }

    // Hit tests, in the rectangles' logical space.
    pg::Rect GetRectAtPos(uint32_t modelPos) const;
    int32_t GetPosAtPoint(pg::Point p) const;
    bool TextContainsPoint(pg::Point p, int margin) const;
    // A copy owned by the caller, or null.
    MfGdiCharacterRun::CHARACTER_FORMAT* GetCharacterFormatAtPos(uint32_t flowPos) const;
    static iPhoneFont* CreateFont(const MfGdiCharacterRun::CHARACTER_FORMAT& format, int32_t& shift);
    uint32_t IncludeBulletsPos(uint32_t modelPos) const;
    uint32_t ExcludeBulletsPos(uint32_t flowPos) const;

    const std::vector<std::shared_ptr<Line> >& Lines() const { return m_lines; }
    const pg::Rect& Frame() const { return m_frame; }
    const CsString& Text() const { return m_text; }

private:
    iPhoneTextFlow() = default;
    void LayoutText(int32_t x, int32_t y, int32_t w, int32_t h);
    // From the top to the bottom of the last line laid out.
    int64_t TextHeight() const;
    // The height the fit on overflow measures: down to the last line that
    // is not an empty paragraph (LibreOffice fits text without the empty
    // paragraphs it ends with; a line after a line break counts), unrounded:
    // a text that ends within a unit of its box fits or not by the fraction.
    double FitHeight() const;
    void FitToHeight(int32_t x, int32_t y, int32_t w, int32_t h);
    void ApplyScale(uint32_t percent);
    void LayoutParagraph(int32_t w, uint32_t start, uint32_t length, uint32_t paragraph, bool firstLine);
    uint32_t LayoutTextBox(float available, uint32_t pos, uint32_t& k, Line& line, bool breakAnywhere);
    void FinishLine(Line& line, uint32_t next, int32_t adj);
    const MfGdiFont* FontOfRun(uint32_t run, int32_t& shift);
    bool HasBullet(const Line& line) const;
    // A line that ends at pos inside a word begun in an earlier run ends
    // instead at the last place within it where a line may end, the rest of
    // its boxes dropped and the runs taken up again there; returns where the
    // line ends (pos when there is no such place).
    uint32_t StepBackToBreak(Line& line, uint32_t pos);
    uint32_t IncludeBulletsPos(uint32_t p, const Line& line) const;
    // lineEnd: the text ends a line that wrapped, whose trailing spaces
    // are not underlined.
    pg::Point DrawText(pg::Context& c, uint32_t from, uint32_t to, const MfGdiCharacterRun::CHARACTER_FORMAT& f,
                       const iPhoneFont& font, pg::Point origin, bool selected, bool lineEnd = false);
    // A picture bullet: as high as the size (as wide as the picture's
    // proportions make it), its bottom edge at bottom.
    void DrawPicture(pg::Context& c, const MfGdiRasterBitmap& picture, double x, double bottom, double size);
    bool Stopped() const;
    // Hundredths of a millimetre per unit on the reference device (which
    // has 600 pixels per inch).
    double HmmPerUnit() const { return 2540.0 * m_referenceScale / 600.0; }

    MfGdiDeviceContext* m_dc = nullptr;
    std::unique_ptr<MfGdiFont> m_dcFont;
    CsString m_text;
    std::vector<std::shared_ptr<iPhoneCharacterRun> > m_charRuns;
    std::vector<std::shared_ptr<iPhoneParagraphRun> > m_paraRuns;
    std::vector<uint32_t> m_charCounts;
    std::vector<uint32_t> m_paraCounts;
    ChVector<CsRect<int32_t> > m_rects;
    ChVector<MfGdiParagraphRun::enVerticalAlignment> m_alignments;
    std::vector<std::shared_ptr<Line> > m_lines;
    pg::Rect m_frame;
    iPhoneTextRange m_selection;
    bool m_shrink = false;
    double m_fitBase = 1;
    double m_referenceScale = 0;
    bool m_wrap = true;
    bool m_faceHeightLines = false;
    uint32_t m_scale = 100;
    // The runs' own sizes and paragraph formats while a scale applies.
    std::vector<uint32_t> m_sizes;
    std::vector<MfGdiParagraphRun::PARAGRAPH_FORMAT> m_formats;
    // Per character run under a scale, on the reference device: its size
    // in hundredths of a millimetre as LibreOffice scales it.
    std::vector<double> m_sizesHmm;
    // Layout cursor.
    double m_y = 0;
    int64_t m_bottom = 0;
    uint32_t m_run = 0;
    uint32_t m_runLeft = 0;
    [[maybe_unused]] uint32_t m_paragraph = 0;
    [[maybe_unused]] bool m_firstLine = false;
    bool m_firstParagraph = true;
};
