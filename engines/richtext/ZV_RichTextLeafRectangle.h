#pragma once
#include <memory>
#include <string>

#include "engines/richtext/ZV_RichTextLayoutSegment.h"

class CsString;

namespace ORX {
namespace RTEngine {

class ZV_Font;
class ZV_RichTextLine;
struct ZV_CharFormat;

// The smallest segment: characters of a line drawn and hit-tested as one
// piece. Metrics in twips: the height is the font's line height, the ascent
// runs from the top to the baseline.
class ZV_RichTextLeafRectangle : public ZV_RichTextLayoutSegment
{
public:
    ZV_RichTextLeafRectangle(int relativeBegin, ZV_RichTextLayoutSegment* line, int x, int y);

    bool isLeaf() const override { return true; }
    // Places up to maximum characters; returns how many it placed.
    virtual unsigned Layout(unsigned maximum, unsigned width, bool force) = 0;

    void setTextMetrics(const ZV_Font& font);
    void setTextMetrics(const ZV_Font& font, const unsigned short* text, int count);
    void getTextMetrics(unsigned& height, unsigned& ascent) const;
    int ascent() const { return m_ascent; }
    int descent() const { return m_descent; }
    int baselineOffset() const { return m_baselineOffset; }
    // How far the leaf's baseline lies above its line's (raised text).
    int raise() const { return m_raise; }
    // Puts the leaf's baseline on its line's.
    void close();
    Point<kLayoutSpace> AbsBaseLinePoint() const;
    std::shared_ptr<const ZV_CharFormat> GetFormat() const;
    std::shared_ptr<const ZV_CharFormat> GetFormat(int position) const;
    // Whether the first character is Arabic or Hebrew.
    bool isRightToLeft() const;
    // The character under x (twips from the leaf's left); false at or past
    // the width.
    bool GetCharPosition(unsigned& index, unsigned x) const;
    bool GetScreenPosition(unsigned index, unsigned& x) const;
    // The width of the spaces that end the leaf (they may hang past the end
    // of a line); 0 for a leaf that is not text.
    unsigned TrailingSpaceWidth() const;
    // Widens the leaf by extra twips: the room a justified line gives the
    // spaces it ends with.
    void widen(unsigned extra) { m_width += extra; }
    // How many leading characters share the script of the first letter
    // (digits, marks and punctuation go with the letters before them).
    static int countSameLanguageChars(const unsigned short* text, int count);
    // The UTF-16 units drawn in place of a one-character run: a note's mark
    // (ZV_CharFormat::mark) or the symbol the format inserts
    // (ZV_CharFormat::symbol) into units, which has room for
    // ZV_CharFormat::kMarkUnits; how many, 0 when the run draws its own text.
    static int symbolUnits(const ZV_CharFormat& format, unsigned short* units);
    // What a piece of text draws, as the text sinks of drawings tell it
    // (UTF-8): a check box as the ballot box, empty or crossed; a note's mark
    // or an inserted symbol as its characters; else the text itself.
    static std::string drawnText(const unsigned short* text, unsigned length, const ZV_CharFormat& format);

    ZV_RichTextLine* line() const;

protected:
    // The font of the leaf's format for text.
    ORX::Smart_ptr<ZV_Font> fontFor(const unsigned short* text, int count) const;
    // Unrounded pixels of the mapper's scale to the nearest twip (0 for
    // nothing, negative or absurd values).
    int twipsOf(double pixels) const;

    int m_ascent;
    int m_descent;
    int m_baselineOffset;
    int m_raise = 0;
    // The room before the leaf's own text, part of its width: that of the
    // number a page field without a result just before it shows.
    unsigned m_before = 0;
};

// A run of characters of one format and one script.
class ZV_RichTextLineRectangle : public ZV_RichTextLeafRectangle
{
public:
    using ZV_RichTextLeafRectangle::ZV_RichTextLeafRectangle;
    void visit(ZV_iRichTextLayoutSegmentVisitor& visitor) override;
    unsigned Layout(unsigned maximum, unsigned width, bool force) override;
    // Copies up to maximum characters of the leaf into destination; a leaf
    // holding a page-number (or number-of-pages) field command shows the
    // number of page pageIndex (or the page count in that page's number
    // format) instead. Returns the code units written.
    unsigned CopyText(unsigned short* destination, unsigned maximum, unsigned pageIndex) const;
    // The number a page number (or count) field without a result standing
    // just before the leaf shows on page pageIndex, drawn before the leaf's
    // own text in the room its layout gave it; empty when none.
    void NumberBefore(unsigned pageIndex, CsString& number) const;
};

// One tab.
class ZV_RichTextTabRectangle : public ZV_RichTextLeafRectangle
{
public:
    using ZV_RichTextLeafRectangle::ZV_RichTextLeafRectangle;
    void visit(ZV_iRichTextLayoutSegmentVisitor& visitor) override;
    unsigned Layout(unsigned maximum, unsigned width, bool force) override;
    int getDefaultTabWidth() const;
    // To the next tab stop after the line's pen, else to the next multiple
    // of the default width. Before a right or centred stop the text after the
    // tab (up to the next tab or break) ends at the stop or is centred on it.
    int getCurrentTabWidth() const;
    // The leader of the stop the tab reached when laid out (0 none).
    int leader() const { return m_leader; }

private:
    int m_leader = 0;

    // The width in twips of the text after this tab up to the next tab, line
    // break or paragraph end (at most 300 characters).
    int followingWidth() const;
    // getCurrentTabWidth, telling the leader of the stop reached too.
    int tabWidth(int& leader) const;
};

// The bullet or number of a list paragraph; covers no characters.
class ZV_RichTextBulletRectangle : public ZV_RichTextLeafRectangle
{
public:
    using ZV_RichTextLeafRectangle::ZV_RichTextLeafRectangle;
    void visit(ZV_iRichTextLayoutSegmentVisitor& visitor) override;
    unsigned Layout(unsigned maximum, unsigned width, bool force) override;
    // The gap in a right-to-left paragraph, else 0.
    int getBulletOffset() const;
    unsigned bulletTextWidth() const { return m_textWidth; }

private:
    unsigned m_textWidth = 0;
};

// An inline picture (U+0001 with a run of its own).
class ZV_RichTextPictureRectangle : public ZV_RichTextLeafRectangle
{
public:
    using ZV_RichTextLeafRectangle::ZV_RichTextLeafRectangle;
    void visit(ZV_iRichTextLayoutSegmentVisitor& visitor) override;
    unsigned Layout(unsigned maximum, unsigned width, bool force) override;
    int pictureHeight() const { return m_height > 6 ? static_cast<int>(m_height) - 6 : 0; }
    bool isCropped() const;
    unsigned uncroppedWidth() const { return m_uncroppedWidth; }
    unsigned uncroppedHeight() const { return m_uncroppedHeight; }
    Rectangle<kLayoutSpace> crop() const { return Rectangle<kLayoutSpace>(m_left, m_top, m_right, m_bottom); }

private:
    unsigned m_uncroppedWidth = 0;
    unsigned m_uncroppedHeight = 0;
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
};

class ZV_RichTextLeafRectangleFactory
{
public:
    // The leaf for the line's first position + offset: a picture, a tab or text.
    static ZV_RichTextLayoutSegment::Ptr createLeaf(int offset, ZV_RichTextLine& line, int x, int y);
    // The same, for a caller that holds the character at the leaf's start.
    static ZV_RichTextLayoutSegment::Ptr createLeaf(int offset, ZV_RichTextLine& line, int x, int y,
                                                    unsigned short first);
    // The bullet leaf of the line, or null.
    static ZV_RichTextLayoutSegment::Ptr createBullet(int offset, ZV_RichTextLine& line, int x, int y);
};

} // namespace RTEngine
} // namespace ORX
