/*
 * Checks how a Comment keeps its text and its marker in child records. The helpers wrap string and
 * atom records as GenericObject children, and the tests append these, call the Comment's methods
 * and then look at both the answers and the records. Strings are told apart by instance number: 0
 * for the author, 1 for the text, 2 for the initials. The tests cover line-break conversion,
 * creating and removing the text string, and the marker's size and centre.
 */
#include "engines/presentation/objects/Comment.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engines/presentation/objects/GenericObject.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptCommentAtom.h"
#include "formats/powerpoint/PptContainer.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace comment_test {

using namespace ORX::PZEngine;

namespace {

CsString units(const std::u16string& text)
{
    CsString s;
    for (char16_t c : text)
        s.append(static_cast<unsigned short>(c));
    return s;
}

std::u16string textOf(const CsString& s)
{
    // A std::u16string cannot be built from a null pointer, so a string without a buffer is read
    // from an empty literal. The length comes from the count, not from a terminator.
    return std::u16string(s.m_pBuffer ? reinterpret_cast<const char16_t*>(s.m_pBuffer) : u"", s.m_ulCount);
}

GenericObject* stringObject(int16_t instance, const std::u16string& text)
{
    PptCString* record = new PptCString;
    record->setInstance(instance);
    record->m_text = units(text);
    return new GenericObject(*record);
}

// The index is signed here but stored unsigned: -5 is kept as 4294967291, and the size test
// expects it to be counted as "-5" again.
GenericObject* atomObject(int32_t index, int32_t x, int32_t y)
{
    PptCommentAtom* atom = new PptCommentAtom;
    atom->m_index = static_cast<uint32_t>(index);
    atom->m_anchor = CsPoint<int32_t>(x, y);
    return new GenericObject(*atom);
}

// A comment as LibreOffice writes one: author, text, initials, atom.
Comment* comment(int32_t index, const std::u16string& text, const std::u16string& initials, int32_t x = 0,
                 int32_t y = 0)
{
    Comment* c = new Comment(*new PptCommentContainer);
    c->AppendChild(*stringObject(0, u"Author"));
    c->AppendChild(*stringObject(1, text));
    c->AppendChild(*stringObject(2, initials));
    c->AppendChild(*atomObject(index, x, y));
    return c;
}

// The slide and presentation a comment never reads.
alignas(16) char slideBytes[64];
alignas(16) char presentationBytes[64];
PZ_Slide& slide = *reinterpret_cast<PZ_Slide*>(slideBytes);
const PZ_Presentation& presentation = *reinterpret_cast<const PZ_Presentation*>(presentationBytes);
const TTextMode mode = static_cast<TTextMode>(0);

std::u16string get(const Comment& c)
{
    // Starts with old content, so an empty result proves that GetText clears its output even when
    // there is no text to read.
    CsString out = units(u"stale");
    c.GetText(out, slide, presentation, mode);
    return textOf(out);
}

} // namespace

TEST(CommentTest, TextTurnsCrLfIntoLfAndBack)
{
    struct Row
    {
        std::u16string set;
        std::u16string stored;
        std::u16string read;
    };
    // Writing puts \r before each \n, and reading turns each \r\n into \n. In the second row the
    // stored a\r\r\nb loses only the \r next to the \n, which gives back a\r\nb, so the round trip
    // holds. A lone \r is left alone both ways.
    const Row rows[] = {
        {u"a\nb", u"a\r\nb", u"a\nb"},
        {u"a\r\nb", u"a\r\r\nb", u"a\r\nb"}, // the replacement is not searched again
        {u"\n\n", u"\r\n\r\n", u"\n\n"},
        {u"plain", u"plain", u"plain"},
        {u"\r", u"\r", u"\r"},
    };
    for (const Row& row : rows)
    {
        std::unique_ptr<Comment> c(comment(1, u"old", u"AB"));
        c->SetText(units(row.set), slide, presentation);
        EXPECT_EQ(row.stored, textOf(c->getTextAtom(1)->m_text));
        EXPECT_EQ(row.read, get(*c));
        // Still four children: the existing text string was rewritten, not joined by a second one.
        EXPECT_EQ(4u, c->NumChildren());
    }
    std::unique_ptr<Comment> stored(comment(1, u"a\r\nb", u"AB"));
    EXPECT_EQ(u"a\nb", get(*stored));
}

TEST(CommentTest, TextStringIsCreatedAtPositionOneAndRemovedWhenEmpty)
{
    Comment c(*new PptCommentContainer);
    // The atom comes first here, unlike in comment(), to show that strings are found by instance
    // and that the new one goes to position 1 whatever stands there. The atom stays at 0 and the
    // author moves from 1 to 2.
    c.AppendChild(*atomObject(3, 0, 0));
    c.AppendChild(*stringObject(0, u"Author"));
    c.AppendChild(*stringObject(2, u"AB"));
    EXPECT_EQ(u"", get(c));
    EXPECT_TRUE(c.IsTextEmpty(slide, presentation, mode));

    c.SetText(units(u"new"), slide, presentation);
    ASSERT_EQ(4u, c.NumChildren());
    EXPECT_EQ(c.getTextAtom(1), c.GetChild(1u)->getEshObject());
    EXPECT_EQ(PptCString::RecordType, c.GetChild(1u)->GetShapeType());
    EXPECT_EQ(u"new", get(c));
    EXPECT_EQ(PptCommentAtom::RecordType, c.GetChild(0u)->GetShapeType());
    EXPECT_EQ(c.getTextAtom(0), c.GetChild(2u)->getEshObject());

    // Empty text removes the child itself instead of leaving an empty string behind.
    c.SetText(CsString(), slide, presentation);
    EXPECT_EQ(3u, c.NumChildren());
    EXPECT_EQ(nullptr, c.getTextAtom(1));
    EXPECT_EQ(u"", get(c));
    EXPECT_TRUE(c.IsTextEmpty(slide, presentation, mode));
    c.SetText(CsString(), slide, presentation); // nothing to remove
    EXPECT_EQ(3u, c.NumChildren());

    // The later of two text strings is the one read and written.
    std::unique_ptr<Comment> twice(comment(1, u"first", u"AB"));
    twice->AppendChild(*stringObject(1, u"second"));
    EXPECT_EQ(u"second", get(*twice));
    twice->SetText(units(u"x"), slide, presentation);
    // Child 1 is the earlier text string. It keeps its value because the write went to the later
    // one, appended after the atom.
    EXPECT_EQ(u"first", textOf(static_cast<PptCString*>(twice->GetChild(1u)->getEshObject())->m_text));

    Comment childless(*new PptCommentContainer);
    // With no children, writing text fails with 23553, while writing empty text has nothing to
    // remove and gives 0. Size and centre fail in the same way, but the rotation is 0 even without
    // records.
    EXPECT_EQ(23553, codeOf([&] { childless.SetText(units(u"x"), slide, presentation); }));
    EXPECT_EQ(0, codeOf([&] { childless.SetText(CsString(), slide, presentation); }));
    EXPECT_EQ(23553, codeOf([&] { childless.GetSize(); }));
    EXPECT_EQ(23553, codeOf([&] { childless.GetCenter(); }));
    EXPECT_EQ(23553, codeOf([&] { childless.SetCenter(CsPoint<int32_t>(0, 0)); }));
    EXPECT_EQ(0, childless.GetRotation());
}

// The width is 100 for each character of the decimal index, minus sign included, and of the
// initials; the height stays 200. Index 12 with "AB" has 2 + 2 characters, so 400.
TEST(CommentTest, MarkerSizeFollowsIndexAndInitials)
{
    const int32_t Min = std::numeric_limits<int32_t>::min();
    struct Row
    {
        int32_t index;
        std::u16string initials;
        bool hasInitials;
        uint32_t width;
    };
    const Row rows[] = {
        {12, u"AB", true, 400},
        {-5, u"AB", true, 400},
        {0, u"", true, 100},
        {Min, u"AB", true, 1300}, // "-2147483648" is 11 characters
        {12, u"", false, 200},    // no initials string: the index alone
        {1, std::u16string(1000, u'x'), true, 100100},
    };
    for (const Row& row : rows)
    {
        std::unique_ptr<Comment> c(new Comment(*new PptCommentContainer));
        c->AppendChild(*atomObject(row.index, 0, 0));
        if (row.hasInitials)
            c->AppendChild(*stringObject(2, row.initials));
        EXPECT_EQ(CsPoint<uint32_t>(row.width, 200), c->GetSize()) << row.index;
    }

    std::unique_ptr<Comment> c(comment(12, u"t", u"AB", 10, 20));
    // The centre is the anchor plus half the size: 10 + 400 / 2 = 210 and 20 + 200 / 2 = 120.
    // SetCenter subtracts the same halves, so 1000 becomes 800 and 900.
    EXPECT_EQ(CsPoint<int32_t>(210, 120), c->GetCenter());
    c->SetCenter(CsPoint<int32_t>(1000, 1000));
    EXPECT_EQ(CsPoint<int32_t>(800, 900), c->getCommentAtom()->m_anchor);
    EXPECT_EQ(CsPoint<int32_t>(1000, 1000), c->GetCenter());
    // Far out, the anchor is clamped instead of wrapping.
    c->SetCenter(CsPoint<int32_t>(Min, Min));
    // Min - 200 does not fit in 32 bits and would wrap to 2147483448, throwing the marker to the
    // opposite side.
    EXPECT_EQ(CsPoint<int32_t>(Min, Min), c->getCommentAtom()->m_anchor);
}

}  // namespace comment_test
