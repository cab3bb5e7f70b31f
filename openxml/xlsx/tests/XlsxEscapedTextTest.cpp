// The escape of code units XML cannot carry in the texts of a package:
// what the file stores for a text, what a stored text reads as, and that
// every text comes back unit for unit.
#include "foundation/base/CsString.h"
#include "openxml/xlsx/XlsxEscapedText.h"

#include <gtest/gtest.h>

#include <string>

namespace xlsx_escaped_text_test {

using ORX::zvstring;
using namespace ORX::XlsXFilter;

zvstring Z(const std::u16string& text)
{
    return zvstring(text.begin(), text.end());
}

TEST(XlsxEscapedText, StoredFormBothWays)
{
    // The text, what the file stores for it, and a stored text that reads
    // as it too (empty: the stored form only).
    struct Case
    {
        std::u16string text, stored, alsoRead;
    };
    const Case cases[] = {
        {u"plain text", u"plain text", u""},
        {u"a\u0001b\u000Bc", u"a_x0001_b_x000B_c", u"a_x0001_b_x000b_c"},
        {std::u16string(u"\0z", 2), u"_x0000_z", u""},
        {u"\u001F\u000C\u0008", u"_x001F__x000C__x0008_", u"_x001f__x000c__x0008_"},
        // TAB, LF and CR are XML's own: the writer's character references
        // keep them; their escapes read as them.
        {u"t\tl\nc\r", u"t\tl\nc\r", u"t_x0009_l_x000A_c_x000D_"},
        // A text that looks like an escape keeps its underscore escaped.
        {u"p_x005F_q", u"p_x005F_x005F_q", u""},
        {u"_x0041_", u"_x005F_x0041_", u""},
        {u"__x0041__", u"__x005F_x0041__", u""},
        // Not an escape: too short, a letter past F, no closing underscore,
        // an upper-case X.
        {u"_x004_ _x00G1_ _x0041 _X0041_ _x", u"_x004_ _x00G1_ _x0041 _X0041_ _x", u""},
        // Surrogates: a pair stays, a lone one of either kind is escaped.
        {u"\U0001F600", u"\U0001F600", u""},
        {u"a\xD800" u"b\xDC00", u"a_xD800_b_xDC00_", u"a_xd800_b_xdc00_"},
        {u"\xDC00\xD800", u"_xDC00__xD800_", u""},
        {u"\uFFFE\uFFFF\uFFFD", u"_xFFFE__xFFFF_\uFFFD", u""},
        {u"\u00E9\u4E2D", u"\u00E9\u4E2D", u"_x00E9__x4E2D_"},
    };
    for (const Case& c : cases)
    {
        zvstring stored = Z(c.text);
        EscapeXstring(stored);
        EXPECT_EQ(Z(c.stored), stored) << std::string(c.stored.begin(), c.stored.end());
        zvstring read = stored;
        UnescapeXstring(read);
        EXPECT_EQ(Z(c.text), read) << std::string(c.stored.begin(), c.stored.end());
        if (!c.alsoRead.empty())
        {
            zvstring other = Z(c.alsoRead);
            UnescapeXstring(other);
            EXPECT_EQ(Z(c.text), other) << std::string(c.alsoRead.begin(), c.alsoRead.end());
        }
    }
    // Read from the left: an escaped underscore does not start another
    // escape with what follows it.
    zvstring read = Z(u"_x005F_x0041_");
    UnescapeXstring(read);
    EXPECT_EQ(Z(u"_x0041_"), read);
    CsString appended;
    appended.append(static_cast<unsigned short>('>'));
    AppendUnescapedXstring(appended, Z(u"a_x0007_"));
    EXPECT_EQ(Z(u">a\u0007"), zvstring(appended.m_pBuffer, appended.m_pBuffer + appended.m_ulCount));
}

} // namespace xlsx_escaped_text_test
