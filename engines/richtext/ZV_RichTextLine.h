#pragma once
#include <vector>

#include "engines/richtext/ZV_RichTextLayoutSegment.h"

namespace ORX {
namespace RTEngine {

class ZV_RichTextParagraph;

// One line of a paragraph: leaves from the formatted text until the width is
// used, ended at a break opportunity, then aligned.
class ZV_RichTextLine : public ZV_RichTextLayoutSegment
{
public:
    ZV_RichTextLine(int relativeBegin, ZV_RichTextLayoutSegment* paragraph, int x, int y);

    void visit(ZV_iRichTextLayoutSegmentVisitor& visitor) override;
    bool addChild(const Ptr& leaf) override;

    unsigned Layout(unsigned width, int paragraphLength);
    // How many characters from first fit into width. With copied, the text
    // read from first (up to the measured maximum) is handed back there.
    unsigned CalculateLineLength(unsigned width, unsigned first, int maximum, bool& forced,
                                 std::vector<unsigned short>* copied = nullptr);
    int GetLineIndent(int position) const;
    void close(unsigned width);
    bool GetCharPosition(unsigned& offset, unsigned x) const;

    // Where the line's text may begin at the earliest (twips from the
    // paragraph's left, set before Layout): right of a shape the text flows
    // round; the line's indent still applies where it lies further right.
    void setWrapLeft(int left) { m_wrapLeft = left; }
    int wrapLeft() const { return m_wrapLeft; }
    // The width the last Layout was given.
    int laidWidth() const { return m_laidWidth; }
    // A line laid out ahead, while the lines before it (waiting) are not
    // yet added to the paragraph.
    void setLinesWaitingBefore(int count) { m_waitingBefore = count; }
    bool IsFirstLineInParagraph() const;
    bool IsSecondLineInParagraph() const;
    bool IsFirstCharInParagraphBreak() const;
    ZV_RichTextParagraph* paragraph() const;
    Ptr lastRect() const { return m_children.empty() ? Ptr() : m_children.back(); }
    int ascent() const { return m_ascent; }
    // The pen: where the next leaf goes.
    unsigned pen() const { return m_width; }

    // The amount of a multiple line spacing as it is laid out, over the
    // provider's denominator: none (0) is single spacing, and less than half
    // a line is half a line, as Word and LibreOffice read it.
    static unsigned MultipleSpacingAmount(unsigned amount, int denominator);

    static bool IsFormattingMark(unsigned short ch);
    void FillFormattingMarksPosVector(std::vector<int>& marks, int count) const;
    static int GetLeafRectangMaxLengh(const std::vector<int>& marks, int count, int offset);

private:
    unsigned calculateLineLength(unsigned width, unsigned first, int maximum, bool& forced,
                                 std::vector<unsigned short>& text);

    // Spreads the leaves of a justified line over the width: the room left
    // goes to the gaps after its words (after its last tab).
    // Whether the characters from from up to end (the paragraph's mark)
    // show nothing: deleted, formatted hidden or not drawn, or spaces.
    bool hiddenToParagraphEnd(int from, int end) const;
    void justify(unsigned width);

    int m_ascent;
    int m_waitingBefore = 0;
    int m_wrapLeft = 0;
    int m_laidWidth = -1;
    // Whether close spreads the line to the full width.
    bool m_justified = false;
};

} // namespace RTEngine
} // namespace ORX
