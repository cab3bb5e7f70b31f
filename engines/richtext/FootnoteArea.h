#pragma once
// The footnotes at the foot of a page: each note whose reference stands in
// the page's main text, below a short separator line, its number before its
// text in a 10-point font of the reference's typeface (the number raised in
// a smaller size where the document's notes show it so, followed by the
// spaces the note begins with). The page keeps their
// room at the foot of its main-text area; a note is placed whole on the
// page of its reference (one too long for the page is cut off at the page's
// bottom margin, never continued on the next page).
#include <string>
#include <utility>
#include <vector>

#include "engines/richtext/ZV_Formats.h"

namespace ORX {
namespace RTEngine {

class ZV_FontFactory;
class ZV_iTwipsPixelsMapper;

// A footnote whose reference stands in the text.
struct ZV_Footnote
{
    // The reference's character.
    int position = 0;
    // Its number as the reference draws it (empty for a note that has a mark
    // of its own) and its text, paragraphs ended by 0x0D.
    std::basic_string<unsigned short> number;
    std::basic_string<unsigned short> text;
    // The reference's typeface at the notes' size.
    ZV_FontSpec font;
    // Whether the number stands raised.
    bool raised = false;
    // Whether the note is an endnote (at a page's foot after its footnotes,
    // or on the endnotes' own page).
    bool endnote = false;
};

// The notes' font size, twips.
const int kFootnoteFontSize = 200;
// Above the first note of a page: a space, the separator line and a space.
const int kFootnoteSpaceAbove = 57;
const int kFootnoteSeparatorThickness = 10;
const int kFootnoteSpaceBelow = 57;
const int kFootnoteSeparatorRoom = kFootnoteSpaceAbove + kFootnoteSeparatorThickness + kFootnoteSpaceBelow;
// The margins of the endnotes' page, all round: 2 cm.
const uint32_t kEndnotePageMargin = 1134;
// The separator's length: a quarter of the main text's width.
const int kFootnoteSeparatorShare = 4;

// A raised number's size and how far its baseline stands above the line's,
// as a percentage of the notes' size: a superscript's.
const int kFootnoteRaisedSize = 58;
const int kFootnoteRaisedBy = 37;

// A note's lines as laid out in a width: the units of its text each line
// holds (the first line after the number, numberWidth twips wide), and the
// line height and ascent (twips).
struct FootnoteLines
{
    std::basic_string<unsigned short> number;
    int numberWidth = 0;
    std::basic_string<unsigned short> shown;
    std::vector<std::pair<size_t, size_t>> lines;
    int lineHeight = 0;
    int ascent = 0;
    int height() const { return lineHeight * static_cast<int>(lines.size()); }
};

// Lays the note out in width twips with the fonts at the mapper's scale.
FootnoteLines LayOutFootnote(const ZV_Footnote& note, int width, ZV_FontFactory& fonts,
                             const ZV_iTwipsPixelsMapper& mapper);

} // namespace RTEngine
} // namespace ORX
