// Character formatting: the property set and its toggle arithmetic, the
// character modifier parser and writer, and their round trip.
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdChpParser.h"
#include "formats/word/WrdChpSprmWriter.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdTextRun.h"
#include "formats/word/tests/WordTestSupport.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace word_character_test {

namespace {

typedef WrdCharacterProperties Chp;
typedef std::vector<unsigned char> Bytes;

using wordtest::LogCapture;
using wordtest::occurrences;
using wordtest::thrown;

// Runs the writer twice, as its callers must: once without a buffer to learn the size, then into a
// buffer of that size. The one extra byte holds 0xEE to reveal a write past the end, and it also
// gives an empty set a real buffer to pass. It is cut off before the bytes are returned.
Bytes written(const Chp& p)
{
    const uint32_t size = WrdChpSprmWriter::writeSPRMs(p, nullptr, false);
    Bytes out(size + 1, 0xEE);
    EXPECT_EQ(WrdChpSprmWriter::writeSPRMs(p, reinterpret_cast<char*>(out.data()), true), size);
    EXPECT_EQ(out[size], 0xEE) << "wrote past the measured size";
    out.resize(size);
    return out;
}

// Parses a whole group of modifiers into a set and expects the parser to accept it. The version
// must be set before parsing because the meaning of opcode 0x680E depends on it. The companion, if
// given, is a second set that the parser updates along with the first.
void applyGroup(Chp& p, const Bytes& group, VersionEnums version = eWord2003, Chp* companion = nullptr)
{
    WrdChpParser parser;
    parser.wordVersion = version;
    EXPECT_TRUE(parser.applyGrpprl(p, companion, group.data(), static_cast<uint32_t>(group.size())));
}

std::string hex(const Bytes& b)
{
    std::string s;
    // Two digits, a space and the terminating zero fill the four bytes exactly. The space also
    // follows the last byte, so expected strings need it too.
    char t[4];
    for (unsigned char c : b) {
        std::snprintf(t, sizeof t, "%02X ", c);
        s += t;
    }
    return s;
}

} // namespace

// Checks the defaults and the rule behind most of the other tests: a value and its override flag
// are separate, and equality looks at both.
TEST(WordCharacterProperties, ResetFlagsAndAccessors)
{
    Chp p;
    EXPECT_EQ(p.getFontSize(), 20);
    EXPECT_EQ(p.getStyleIndex(), 10);
    EXPECT_EQ(p.getCharacterScale(), 100);
    EXPECT_EQ(p.getLanguageIDForDefaultText(), 0x0400);
    EXPECT_EQ(p.getLanguageIDForFarEastAsianText(), 0x0400);
    EXPECT_EQ(p.getLanguageIDForBiText(), 0);
    // The offsets start at -1 because 0 is a real position, as the picture and OLE1 checks of the
    // next test show.
    EXPECT_EQ(p.getOffsetToPictureData(), -1);
    EXPECT_EQ(p.getOffsetToFormFieldData(), -1);
    EXPECT_EQ(p.getOffsetToOLE1Object(), -1);
    EXPECT_EQ(p.getOffsetToOLEObjectData(), -1);
    EXPECT_EQ(p.getColor(), CsColour(0u));
    EXPECT_FALSE(p.isAnythingOverridden());

    // Setting a value equal to the default still overrides it.
    Chp bold;
    bold.setBold(Chp::eOff);
    EXPECT_TRUE(bold.isAnythingOverridden());
    EXPECT_TRUE(bold.getOverridden().Bold);
    Chp border;
    // Merely asking for the mutable reference sets the flag, even though nothing is changed
    // through it. Code that only reads must therefore use the const getter, or the set stops being
    // equal to a fresh one.
    border.getBorderReference();
    EXPECT_TRUE(border.getOverridden().Border);
    EXPECT_FALSE(border == p);
    // One-bit setters keep bit 0.
    Chp bits;
    // The value 2 has bit 0 clear and is stored as 0, while 3 has it set and is stored as 1.
    bits.setData(2);
    bits.setOle2(3);
    EXPECT_EQ(bits.getData(), 0);
    EXPECT_EQ(bits.getOle2(), 1);

    // Clears: value back to its default, flag cleared.
    Chp c;
    c.setFontSize(48);
    c.setStyleIndex(3);
    c.getColorReference() = CsColour(0xFF0000u);
    c.setHighlighted(1);
    c.clearFontSize();
    c.clearStyleIndex();
    c.clearColor();
    c.clearHighlighted();
    // Equality with an untouched set proves that each clear took back the flag as well as the
    // value. A flag left behind would make the sets differ.
    EXPECT_TRUE(c == p);

    // Copies are deep and equal; a sub-object change makes them differ.
    c.getShadingReference().pattern = 5;
    c.getRevisionListNumberTextReference().append("12");
    std::unique_ptr<Chp> copy(c.clone());
    EXPECT_TRUE(*copy == c);
    // Changed in the copy only. The original must still show 5, which it could not if both shared
    // one shading object.
    copy->getShadingReference().pattern = 6;
    EXPECT_EQ(c.getShading().pattern, 5);
    EXPECT_FALSE(*copy == c);
    p = c;
    EXPECT_TRUE(p == c);
    // The list number text assigned from the other set goes too, so a reset set can be used again
    // like a new one.
    p.reset();
    EXPECT_EQ(p.getRevisionListNumberText().m_ulCount, 0u);
    EXPECT_FALSE(p.isAnythingOverridden());
}

TEST(WordCharacterProperties, RevisionsAndSpecialCharacters)
{
    Chp r;
    // A revision mark that is switched off still counts as a revision, because the test is whether
    // the property is overridden and not whether it is on.
    r.setRevisionMark(Chp::eOff);
    EXPECT_TRUE(r.doRevisionsExist());
    r.setRevisionListNumber(1);
    r.setIndexToAuthorIDOfRevisionListNumber(4);
    r.getRevisionListNumberTextReference().append("1.");
    r.getRevisionDeleteReference().year = 100;
    r.setRevisionProperties(1);
    r.setBold(Chp::eOn);
    // Removes the mark, the list number with its author and text, the deletion date and the
    // property revision in one call. The comparison with a set that is only bold shows that
    // ordinary formatting stays.
    r.clearAllRevisionAttributes();
    EXPECT_FALSE(r.doRevisionsExist());
    Chp onlyBold;
    onlyBold.setBold(Chp::eOn);
    EXPECT_TRUE(r == onlyBold);

    Chp ole;
    ole.setSpecialCharacter(1);
    ole.setEmbeddedObject(1);
    ole.setOffsetToOLEObjectData(-1);
    // Offset 0 is enough to make the character an OLE1 object, and going back to -1 undoes it. The
    // other object offset stays at -1 throughout, so it plays no part in the answer.
    ole.setOffsetToOLE1Object(0);
    EXPECT_TRUE(ole.isOle1Object());
    EXPECT_FALSE(ole.isPicture());
    ole.setOffsetToOLE1Object(-1);
    EXPECT_FALSE(ole.isOle1Object());

    Chp picture;
    picture.setSpecialCharacter(1);
    // The special character flag alone is not a picture; a location is needed as well, and 0 is a
    // valid one.
    EXPECT_FALSE(picture.isPicture());
    picture.setOffsetToPictureData(0);
    EXPECT_TRUE(picture.isPicture());
    // The data flag turns the same character from a picture into a candidate for form field data.
    // That in turn needs its own offset, so for a moment the character is neither of the two.
    picture.setData(1);
    EXPECT_FALSE(picture.isPicture());
    EXPECT_FALSE(picture.isFormFieldData());
    picture.setOffsetToFormFieldData(12);
    EXPECT_TRUE(picture.isFormFieldData());

    // A character run owns two distinct sets and answers from either.
    WrdObjectFactory factory;
    // The factory returns the base type, so the result is cast down, while the unique pointer to
    // the base keeps the ownership.
    std::unique_ptr<WrdObject> object(factory.createObject(eWrdCharacterTextRun));
    WrdCharacterTextRun* run = dynamic_cast<WrdCharacterTextRun*>(object.get());
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->characterProperties, run->characterRevisionProperties);
    EXPECT_FALSE(run->characterProperties->isAnythingOverridden());
    // The flag is put in the revision set and the offset in the plain set. The run is a picture
    // only if it combines the two, since neither set holds both facts.
    run->characterRevisionProperties->setSpecialCharacter(1);
    run->characterProperties->setOffsetToPictureData(8);
    EXPECT_FALSE(run->isPicture()); // length 0: no run
    run->length = 1;
    EXPECT_TRUE(run->isPicture());
    std::unique_ptr<WrdCharacterTextRun> clone(run->clone());
    EXPECT_TRUE(clone->isPicture());
    // The clone has its own property set. With a shared pointer, a change to one run would show in
    // the other.
    EXPECT_NE(clone->characterProperties, run->characterProperties);
}

// Covers the toggles, which can be absolute (0 off, 1 on) or relative to a base (128 same, 129
// opposite), and the two ways of laying one property set over another.
TEST(WordCharacterProperties, ToggleArithmetic)
{
    struct Resolve
    {
        // Each row gives base, toggle and result. For example, base 1 with toggle 129 gives 0, and
        // base 1 with 128 gives 1. An absolute toggle wins over the base, so 0 with 1 gives 1. A
        // base that is itself relative gives a relative result, so 128 with 129 stays 129.
        int base, toggle, result;
    } resolves[] = {{1, 129, 0}, {0, 129, 1}, {128, 129, 129}, {1, 128, 1}, {0, 128, 0}, {129, 128, 129}, {0, 1, 1}};
    for (const Resolve& c : resolves)
        EXPECT_EQ(Chp::resolveToAbsolute(static_cast<Chp::PropertyModifierEnums>(c.base),
                                         static_cast<Chp::PropertyModifierEnums>(c.toggle)),
                  c.result)
            << c.base << " " << c.toggle;

    struct Implicit
    {
        int target, source;
        // Without resolving, the source is stored as it is, so target 1 with source 128 becomes
        // 128. With resolving, the same pair leaves the 1 in place.
        bool resolve;
        int result;
    } implicits[] = {{1, 128, false, 128}, {1, 128, true, 1},   {0, 129, true, 1},  {1, 129, true, 0},
                     {129, 129, true, 128}, {128, 129, true, 128}, {0, 1, true, 1}};
    for (const Implicit& c : implicits) {
        Chp::PropertyModifierEnums target = static_cast<Chp::PropertyModifierEnums>(c.target);
        // The target is passed by reference and changed in place, which is why it is copied out of
        // the table row first.
        Chp::applyImplicitProperty(target, static_cast<Chp::PropertyModifierEnums>(c.source), c.resolve);
        EXPECT_EQ(target, c.result) << c.target << " " << c.source;
    }

    Chp base;
    base.setBold(Chp::eOn);
    base.setRevisionMark(Chp::eOn);
    base.setFontSize(40);
    base.setItalic(Chp::eOppositeOfBase);
    base.setIndexToConflictText(2);
    base.getRevisionDeleteReference().year = 90;

    // Apply: this set's toggles resolve against the base, then what it
    // leaves open is taken; revision marks never are.
    Chp applied;
    applied.setBold(Chp::eOppositeOfBase);
    applied.setFontSize(24);
    applied.applyBaseProperties(base);
    // Opposite of a base that is on gives off. The result is absolute, and the next check shows
    // that the property remains overridden.
    EXPECT_EQ(applied.getBold(), Chp::eOff);
    EXPECT_TRUE(applied.getOverridden().Bold);
    EXPECT_EQ(applied.getFontSize(), 24);
    // The applied set left italic open, so it takes the base's toggle unresolved.
    EXPECT_EQ(applied.getItalic(), Chp::eOppositeOfBase);
    EXPECT_FALSE(applied.getOverridden().RevisionMark);
    EXPECT_EQ(applied.getRevisionMark(), Chp::eOff);
    // Only the revision mark itself is held back. The deletion date and the conflict index are
    // taken like other properties.
    EXPECT_EQ(applied.getRevisionDelete().year, 90);
    EXPECT_EQ(applied.getIndexToConflictText(), 2);

    // Accumulate: the base wins where it has a flag; its toggles flip.
    Chp accumulated;
    accumulated.setBold(Chp::eOff);
    accumulated.setItalic(Chp::eOn);
    accumulated.setFontSize(24);
    accumulated.accumulateBaseProperties(base);
    // The roles are reversed against the applied case: the base's absolute value replaces the
    // set's own, so bold goes from off to on and the size from 24 to 40. Italic was on, and the
    // base's opposite toggle turns it off.
    EXPECT_EQ(accumulated.getBold(), Chp::eOn);
    EXPECT_EQ(accumulated.getItalic(), Chp::eOff);
    EXPECT_EQ(accumulated.getFontSize(), 40);
    EXPECT_FALSE(accumulated.getOverridden().RevisionMark);

    Chp same;
    same.setBold(Chp::eSameAsBase);
    Chp kept;
    kept.setBold(Chp::eOn);
    // A base toggle of 128 means no change, so bold stays on although the base has the flag set.
    kept.accumulateBaseProperties(same);
    EXPECT_EQ(kept.getBold(), Chp::eOn);
}

TEST(WordCharacterModifiers, AppliedOneByOne)
{
    // One modifier per row, with the property it must produce. The style permutation rows show an
    // exclusive lower bound: with first 8 and last 12, the default style 10 is the second entry
    // after 8 and becomes 21, while with first 10 it is outside and stays.
    struct Case
    {
        const char* name;
        uint16_t opcode;
        Bytes operand;
        std::function<void(const Chp&)> check;
        // Comes last and is given in every row, since the object offset rows depend on it.
        VersionEnums version;
    } cases[] = {
        {"hidden 0xFF is on", 0x083C, {0xFF}, [](const Chp& p) { EXPECT_EQ(p.getHidden(), 1); }, eWord2003},
        {"bold 0xFF is stored", 0x0835, {0xFF}, [](const Chp& p) { EXPECT_EQ(p.getBold(), 0xFF); }, eWord2003},
        {"data only for 1", 0x0806, {2}, [](const Chp& p) { EXPECT_EQ(p.getData(), 0); }, eWord2003},
        {"size 4 becomes 8", 0xCA4A, {4, 0}, [](const Chp& p) { EXPECT_EQ(p.getFontSize(), 8); }, eWord2003},
        {"size 0xFFFF becomes 32766", 0xCA4A, {0xFF, 0xFF},
         [](const Chp& p) { EXPECT_EQ(p.getFontSize(), 32766); }, eWord2003},
        {"deletion author 0xFFFF ignored", 0x4863, {0xFF, 0xFF},
         [](const Chp& p) { EXPECT_FALSE(p.isAnythingOverridden()); }, eWord2003},
        {"deletion author", 0x4863, {3, 0},
         [](const Chp& p) { EXPECT_EQ(p.getIndexToAuthorIDOfRevisionDelete(), 3); }, eWord2003},
        {"property revision all 0xFF", 0xCA57, Bytes(7, 0xFF),
         [](const Chp& p) { EXPECT_FALSE(p.isAnythingOverridden()); }, eWord2003},
        {"property revision off", 0xCA57, {0, 5, 0, 1, 2, 3, 4},
         [](const Chp& p) {
             // The first operand byte is the flag. When it is 0, the flag is recorded but the
             // author index 5 behind it is skipped.
             EXPECT_TRUE(p.getOverridden().RevisionProperties);
             EXPECT_FALSE(p.getOverridden().IndexToAuthorIDOfRevisionProperties);
         },
         eWord2003},
        {"property revision", 0xCA57, {1, 5, 0, 0x21, 0x08, 0x35, 0x7E},
         [](const Chp& p) {
             // The operand is one flag byte, a two-byte author index and a four-byte date. The
             // date starts with the word 0x0821, whose low six bits are the minutes, 0x21.
             EXPECT_EQ(p.getRevisionProperties(), 1);
             EXPECT_EQ(p.getIndexToAuthorIDOfRevisionProperties(), 5);
             EXPECT_EQ(p.getRevisionPropertiesDateTime().minutes, 0x21);
         },
         eWord2003},
        {"object offset from 2002 on", 0x680E, {0x10, 0, 0, 0},
         [](const Chp& p) {
             // The four bytes are little-endian, so 0x10 is 16. The same opcode fills a different
             // property in each version, and the other property must keep its -1.
             EXPECT_EQ(p.getOffsetToOLEObjectData(), 16);
             EXPECT_EQ(p.getOffsetToOLE1Object(), -1);
         },
         eWord2003},
        {"object offset in Word 97", 0x680E, {0x10, 0, 0, 0},
         [](const Chp& p) {
             // With Word 97, and also with an unknown version in the row after this, the offset
             // belongs to the OLE1 object.
             EXPECT_EQ(p.getOffsetToOLE1Object(), 16);
             EXPECT_EQ(p.getOffsetToOLEObjectData(), -1);
         },
         eWord97},
        {"object offset, version unknown", 0x680E, {0x10, 0, 0, 0},
         [](const Chp& p) { EXPECT_EQ(p.getOffsetToOLE1Object(), 16); }, eVersionUnknown},
        {"space -20", 0x8840, {0xEC, 0xFF}, [](const Chp& p) { EXPECT_EQ(p.getSpaceAfterEachChar(), -20); },
         eWord2003},
        {"highlight", 0x2A0C, {7},
         [](const Chp& p) {
             // One operand sets two properties: the colour, and a flag that is on when the colour
             // is not 0.
             EXPECT_EQ(p.getHighlightColor97(), 7);
             EXPECT_EQ(p.getHighlighted(), 1);
         },
         eWord2003},
        {"highlight off", 0x2A0C, {0},
         [](const Chp& p) {
             // Colour 0 switches highlighting off explicitly. The override flag must be set, or
             // highlighting from a base set would show through.
             EXPECT_TRUE(p.getOverridden().Highlighted);
             EXPECT_EQ(p.getHighlighted(), 0);
         },
         eWord2003},
        {"plain text", 0x2A32, {0},
         [](const Chp& p) {
             // Plain text overrides a group of properties with their plain values instead of
             // clearing them. Bold for bidirectional text is not in the group, so its flag must
             // stay clear.
             EXPECT_TRUE(p.getOverridden().Hidden && p.getOverridden().Caps && p.getOverridden().Underline &&
                         p.getOverridden().Color97);
             EXPECT_FALSE(p.getOverridden().BoldBi);
         },
         eWord2003},
        {"size by percent", 0x4A4D, {0x60, 0x09}, [](const Chp& p) { EXPECT_EQ(p.getFontSize(), 24); }, eWord2003},
        {"negative percent", 0x4A4D, {0x9C, 0xFF}, [](const Chp& p) { EXPECT_EQ(p.getFontSize(), 0); }, eWord2003},
        {"picture location", 0x6A03, {8, 1, 0, 0},
         [](const Chp& p) {
             // The bytes 8 and 1 give 8 + 256 = 264. At this point the parser does not know what
             // the location refers to, so it stores it in all four properties and marks the
             // character as special.
             EXPECT_EQ(p.getOffsetToPictureData(), 264);
             EXPECT_EQ(p.getOffsetToFormFieldData(), 264);
             EXPECT_EQ(p.getObjectIDForOLE2(), 264u);
             EXPECT_EQ(p.getOffsetToOLEObjectData(), 264);
             EXPECT_EQ(p.getSpecialCharacter(), 1);
         },
         eWord2003},
        {"symbol", 0x6A09, {2, 0, 0x41, 0xF0},
         [](const Chp& p) {
             // Two words: the font index 2, then the character 0x41, 0xF0, read low byte first as
             // 0xF041.
             EXPECT_EQ(p.getFontIndexForSymbol(), 2);
             EXPECT_EQ(p.getSymbolCharacter(), 0xF041);
         },
         eWord2003},
        {"horizontal in vertical", 0xCA78, {1, 0x10, 3, 9},
         [](const Chp& p) {
             // The first byte selects the layout, here 1, and the last byte becomes its id, 9. The
             // bytes between them supply the two flags.
             EXPECT_EQ(p.getTatenakayoko(), 1);
             EXPECT_EQ(p.getFitTextFE(), 1);
             EXPECT_EQ(p.getTatenakayokoNewLineState(), 1);
             EXPECT_EQ(p.getTatenakayokoID(), 9);
         },
         eWord2003},
        {"two lines in one", 0xCA78, {2, 3, 0, 0},
         [](const Chp& p) {
             // Layout 2 takes its bracket kind from the second byte. A selector such as 5, in the
             // next row, changes nothing at all.
             EXPECT_EQ(p.getWarichu(), 1);
             EXPECT_EQ(p.getWarichuBracket(), 3);
         },
         eWord2003},
        {"unknown layout", 0xCA78, {5, 3, 0, 0}, [](const Chp& p) { EXPECT_FALSE(p.isAnythingOverridden()); },
         eWord2003},
        {"colour swapped when it matches", 0xCA7C, {0, 0, 0, 0, 0x11, 0x22, 0x33, 0},
         [](const Chp& p) { EXPECT_EQ(p.getColor(), CsColour(0x112233u)); }, eWord2003},
        {"colour left when it differs", 0xCA7C, {1, 0, 0, 0, 0x11, 0x22, 0x33, 0},
         [](const Chp& p) { EXPECT_FALSE(p.getOverridden().Color); }, eWord2003},
        {"style permutation", 0xCA31, {0, 0, 8, 0, 12, 0, 20, 0, 21, 0, 22, 0},
         [](const Chp& p) { EXPECT_EQ(p.getStyleIndex(), 21); }, eWord2003},
        {"style outside permutation", 0xCA31, {0, 0, 10, 0, 12, 0, 20, 0},
         [](const Chp& p) { EXPECT_FALSE(p.getOverridden().StyleIndex); }, eWord2003},
        {"list number revision with text", 0xCA62,
         [] {
             // Seven bytes of flag, author and date, followed by a text field of fixed length with
             // one byte for each of its 32 characters.
             Bytes b = {1, 2, 0, 0, 0, 0, 0};
             for (int i = 0; i < 32; ++i)
                 b.push_back(static_cast<unsigned char>(i == 0 ? '3' : 0));
             return b;
         }(),
         [](const Chp& p) {
             EXPECT_EQ(p.getRevisionListNumber(), 1);
             EXPECT_EQ(p.getIndexToAuthorIDOfRevisionListNumber(), 2);
             // The whole field is kept, including the zeros after the first character, so the
             // count is 32 and not 1.
             ASSERT_EQ(p.getRevisionListNumberText().m_ulCount, 32u);
             EXPECT_EQ(p.getRevisionListNumberText().m_pBuffer[0], '3');
         },
         eWord2003},
        {"font size unknown scheme left", 0xEA3F, {4, 0, 0}, [](const Chp& p) { EXPECT_EQ(p.getFontSize(), 20); },
         eWord2003},
        // Short variable operands are skipped.
        {"short property revision", 0xCA57, Bytes(6, 1),
         [](const Chp& p) { EXPECT_FALSE(p.isAnythingOverridden()); }, eWord2003},
        {"short fit text", 0xCA76, Bytes(7, 1), [](const Chp& p) { EXPECT_FALSE(p.isAnythingOverridden()); },
         eWord2003},
        {"short shading", 0xCA71, Bytes(9, 1), [](const Chp& p) { EXPECT_FALSE(p.isAnythingOverridden()); },
         eWord2003},
        {"short border", 0xCA72, Bytes(7, 1), [](const Chp& p) { EXPECT_FALSE(p.isAnythingOverridden()); },
         eWord2003},
        {"short layout", 0xCA78, Bytes(3, 1), [](const Chp& p) { EXPECT_FALSE(p.isAnythingOverridden()); },
         eWord2003},
        {"empty variable operand", 0xCA7A, {}, [](const Chp& p) { EXPECT_FALSE(p.isAnythingOverridden()); },
         eWord2003},
        {"short colour swap", 0xCA7C, Bytes(7, 0), [](const Chp& p) { EXPECT_FALSE(p.isAnythingOverridden()); },
         eWord2003},
        {"short property revision 2", 0xCA89, Bytes(6, 1),
         [](const Chp& p) { EXPECT_FALSE(p.isAnythingOverridden()); }, eWord2003},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The opcode goes into the group low byte first, as the parser reads it.
        Bytes group = {static_cast<unsigned char>(c.opcode), static_cast<unsigned char>(c.opcode >> 8)};
        // The top three bits of an opcode tell the size of its operand. The value 6 means variable
        // length, so a count byte must come before the operand; for example, 0xCA4A shifted right
        // by 13 is 6, while 0x0835 gives 0.
        if ((c.opcode >> 13) == 6)
            group.push_back(static_cast<unsigned char>(c.operand.size()));
        group.insert(group.end(), c.operand.begin(), c.operand.end());
        Chp p;
        // Catches the warnings some rows cause. It is created anew for each row, like the property
        // set, so no row sees what another left.
        LogCapture log;
        applyGroup(p, group, c.version);
        c.check(p);
    }
}

// Covers the second set passed to the parser, the majority modifier, the warnings, and the error
// codes of a single applied modifier.
TEST(WordCharacterModifiers, CompanionMajorityWarningsAndErrors)
{
    // A toggle resolves the companion against its old value.
    Chp target, companion;
    companion.setBold(Chp::eOn);
    // The byte 0x81 is 129, opposite of base. The target keeps the toggle as read, while the
    // companion was on and becomes off, so the companion holds the effective value.
    applyGroup(target, {0x35, 0x08, 0x81}, eWord2003, &companion);
    EXPECT_EQ(target.getBold(), Chp::eOppositeOfBase);
    EXPECT_EQ(companion.getBold(), Chp::eOff);
    // Two modifiers in one group: font size 0x30, which is 48, and underline 3. Values that are
    // not toggles reach the companion unchanged.
    applyGroup(target, {0x43, 0x4A, 0x30, 0x00, 0x3E, 0x2A, 0x03}, eWord2003, &companion);
    EXPECT_EQ(companion.getFontSize(), 48);
    EXPECT_EQ(companion.getUnderline(), 3);

    // The majority modifier clears what equals the companion.
    Chp majority, style;
    style.setBold(Chp::eOn);
    majority.setBold(Chp::eOn);
    majority.setItalic(Chp::eOn);
    // The length byte 6 covers two nested modifiers, bold on and italic off. They form the
    // reference the set is compared with and are not applied as formatting.
    applyGroup(majority, {0x47, 0xCA, 0x06, 0x35, 0x08, 0x01, 0x36, 0x08, 0x00}, eWord2003, &style);
    EXPECT_FALSE(majority.getOverridden().Bold);
    // The companion loses its bold flag too, so neither set overrides bold afterwards.
    EXPECT_FALSE(style.getOverridden().Bold);
    EXPECT_EQ(majority.getBold(), Chp::eOff);
    // Italic 0 equals the reset reference too: cleared.
    EXPECT_FALSE(majority.getOverridden().Italic);

    Chp alone;
    alone.setFontSize(30);
    applyGroup(alone, {0x4C, 0xCA, 0x06, 0x35, 0x08, 0x01, 0x43, 0x4A, 0x14, 0x00});
    EXPECT_EQ(alone.getBold(), Chp::eOn);
    EXPECT_FALSE(alone.getOverridden().FontSize);

    {
        // Captured in a scope of its own, so that the counts below cover this group only.
        LogCapture log;
        Chp p;
        // Four modifiers that each cause a warning, in one group. Finding the text of the last one
        // proves that parsing goes on after the earlier warnings.
        applyGroup(p, {0x5B, 0x08, 0x01, 0x3F, 0xEA, 0x02, 0x04, 0x02, 0x4D, 0x4A, 0x64, 0x00, 0x78, 0xCA, 0x04, 0x07,
                       0, 0, 0});
        const std::string text = log.text();
        EXPECT_EQ(occurrences(text, "Unimplemented sprm code 0x085B\n"), 1);
        // Found twice although the group holds 0xEA3F once, because that single modifier logs the
        // line two times.
        EXPECT_EQ(occurrences(text, "Incomplete implementation of 0xEA3F CHP SPRM!"), 2);
        EXPECT_EQ(occurrences(text, "Do not understand how percentage number is stored yet for CHP SPRM 0x4A4D which "
                                    "applies to font size"),
                  1);
        EXPECT_EQ(occurrences(text, "Unknown type in SPRM 0xCA78 relating to Far East layout"), 1);
    }

    WrdChpParser parser;
    Chp p;
    WrdProperty::SPRM paragraph;
    WrdPropertyParser::parseSPRM(0x2403, paragraph);
    const unsigned char one = 1;
    unsigned short size = 1;
    // A modifier that belongs to paragraphs is refused with 2002 when handed to the character
    // parser.
    EXPECT_EQ(thrown([&] { parser.applySprm(p, nullptr, paragraph, &one, size); }), 2002);
    WrdProperty::SPRM bold;
    WrdPropertyParser::parseSPRM(0x0835, bold);
    // The opcode is valid here, so the missing operand alone causes the 1004.
    EXPECT_EQ(thrown([&] { parser.applySprm(p, nullptr, bold, nullptr, size); }), 1004);
    // An operand longer than what is available changes nothing.
    WrdProperty::SPRM colour;
    WrdPropertyParser::parseSPRM(0x6870, colour);
    // The size goes in as the number of bytes available and comes back as the number the modifier
    // needs. With 3 available for an operand of four bytes, it comes back as 4 and the set stays
    // untouched, which lets a caller notice the short operand.
    size = 3;
    const unsigned char bytes[4] = {1, 2, 3, 0};
    parser.applySprm(p, nullptr, colour, bytes, size);
    EXPECT_EQ(size, 4);
    EXPECT_FALSE(p.isAnythingOverridden());
}

TEST(WordCharacterModifiers, WrittenInOrder)
{
    // Each row sets some properties and gives the exact bytes expected. A set with nothing
    // overridden must produce no bytes at all.
    struct Case
    {
        const char* name;
        std::function<void(Chp&)> set;
        Bytes expected;
    } cases[] = {
        {"reset", [](Chp&) {}, {}},
        {"bold 129", [](Chp& p) { p.setBold(Chp::eOppositeOfBase); }, {0x35, 0x08, 0x81}},
        {"language pair", [](Chp& p) { p.setLanguageIDForDefaultText(eLanguageEnglishUS); },
         {0x73, 0x48, 0x09, 0x04, 0x6D, 0x48, 0x09, 0x04}},
        {"picture", [](Chp& p) {
             // The flag is written before the location it belongs to, so a reader knows that the
             // character is special when the offset arrives.
             p.setSpecialCharacter(1);
             p.setOffsetToPictureData(0x20);
         },
         {0x55, 0x08, 0x01, 0x03, 0x6A, 0x20, 0, 0, 0}},
        {"property revision off", [](Chp& p) { p.setRevisionProperties(0); },
         {0x57, 0xCA, 0x07, 0, 0, 0, 0, 0, 0, 0, 0x83, 0x2A, 0x00}},
        {"special character without a location", [](Chp& p) { p.setSpecialCharacter(1); }, {0x55, 0x08, 0x01}},
        {"Word 97 object offset", [](Chp& p) { p.setOffsetToOLE1Object(0x40); }, {0x0E, 0x68, 0x40, 0, 0, 0}},
        {"never written", [](Chp& p) {
             // Neither property produces a modifier, and the log must stay empty as well.
             // Highlighting is written through its colour, so the flag without a colour is lost.
             p.setCodePageForPreUnicodeFiles(static_cast<CharacterEncodingEnums>(1252));
             p.setHighlighted(1);
         },
         {}},
        {"order", [](Chp& p) {
             // Set in one order and written in another: style index, italic, size, XML tag. The
             // writer follows its own fixed sequence, whatever order the setters were called in.
             p.setXmlTag(1);
             p.setFontSize(24);
             p.setStyleIndex(11);
             p.setItalic(Chp::eOn);
         },
         {0x30, 0x4A, 0x0B, 0x00, 0x36, 0x08, 0x01, 0x43, 0x4A, 0x18, 0x00, 0x90, 0x2A, 0x01}},
    };
    for (const Case& c : cases) {
        Chp p;
        c.set(p);
        LogCapture log;
        EXPECT_EQ(hex(written(p)), hex(c.expected)) << c.name;
        EXPECT_EQ(log.text(), "") << c.name;
    }

    Chp border;
    border.getBorderReference().borderType = 1;
    border.getBorderReference().lineWidth = 4;
    const Bytes b = written(border);
    // The border is written in two forms: an opcode with four bytes, 6 in all, then an opcode, a
    // count byte and eight bytes, 11 in all, which makes 17.
    ASSERT_EQ(b.size(), 17u);
    EXPECT_EQ(b[0], 0x65);
    EXPECT_EQ(b[1], 0x68);
    // The second form starts at byte 6 with its opcode, low byte first, and the count 8.
    EXPECT_EQ(hex(Bytes(b.begin() + 6, b.begin() + 9)), "72 CA 08 ");

    Chp text;
    text.setRevisionListNumber(1);
    text.getRevisionListNumberTextReference().append("2.");
    const Bytes t = written(text);
    // An opcode of two bytes, the count byte and an operand of 39, which is 7 bytes of flag,
    // author and date plus 32 of text. The text \"2.\" is padded to the full field and starts at
    // byte 3 + 7 = 10.
    ASSERT_EQ(t.size(), 42u);
    EXPECT_EQ(t[2], 39);
    EXPECT_EQ(t[10], '2');
    EXPECT_EQ(t[11], '.');

    // Warnings are logged in both passes.
    Chp lower;
    lower.setLowercase(1);
    LogCapture log;
    EXPECT_TRUE(written(lower).empty());
    // Two, because the helper calls the writer once to measure and once to write. The property
    // itself produces no bytes in either pass.
    EXPECT_EQ(occurrences(log.text(), "Unimplemented writing of lowercase property\n"), 2);
}

// A special character's location modifiers come back as they were read: one
// picture location gives no object location of its own, while an object
// location the group held, or one set with another value, is kept.
TEST(WordCharacterModifiers, LocationsWrittenAsRead)
{
    // The special character flag followed by picture location 0x20. The other two constants use
    // the object opcode with 0x20 and 0x40.
    const Bytes picture = {0x55, 0x08, 0x01, 0x03, 0x6A, 0x20, 0, 0, 0};
    const Bytes object = {0x0E, 0x68, 0x20, 0, 0, 0};
    const Bytes ole1 = {0x0E, 0x68, 0x40, 0, 0, 0};
    // In the first two rows the object offset property ends up as 0x20 either way, from the
    // picture location or from its own modifier. The value alone cannot tell them apart, so the
    // set must remember where the offset came from. In the Word 97 row, the object opcode fills
    // the OLE1 offset, and that is the one written back.
    struct Case
    {
        const char* name;
        Bytes group;
        VersionEnums version;
        Bytes expected;
    } cases[] = {
        {"picture location alone", {0x03, 0x6A, 0x20, 0, 0, 0, 0x55, 0x08, 0x01}, eWord2003, picture},
        {"object location after it", {0x03, 0x6A, 0x20, 0, 0, 0, 0x55, 0x08, 0x01, 0x0E, 0x68, 0x20, 0, 0, 0},
         eWord2003, [&] { Bytes b = picture; b.insert(b.end(), object.begin(), object.end()); return b; }()},
        {"object location before it", {0x0E, 0x68, 0x20, 0, 0, 0, 0x55, 0x08, 0x01, 0x03, 0x6A, 0x20, 0, 0, 0},
         eWord2003, [&] { Bytes b = picture; b.insert(b.end(), object.begin(), object.end()); return b; }()},
        {"Word 97 object location", {0x0E, 0x68, 0x40, 0, 0, 0, 0x55, 0x08, 0x01, 0x03, 0x6A, 0x20, 0, 0, 0},
         eWord97, [&] { Bytes b = picture; b.insert(b.end(), ole1.begin(), ole1.end()); return b; }()},
    };
    for (const Case& c : cases) {
        Chp p;
        applyGroup(p, c.group, c.version);
        EXPECT_EQ(hex(written(p)), hex(c.expected)) << c.name;
        // The copy has to carry the origin of the offset as well. Without it, the first row would
        // gain an object location when copied.
        Chp copy(p);
        EXPECT_EQ(hex(written(copy)), hex(c.expected)) << c.name << " (copied)";
    }

    // A new object location set after reading is written.
    Chp moved;
    applyGroup(moved, {0x03, 0x6A, 0x20, 0, 0, 0, 0x55, 0x08, 0x01});
    // Reading put 0x20 in this property as a side effect of the picture location. Setting 0x40
    // makes it a value of its own, so it needs its own modifier.
    moved.setOffsetToOLEObjectData(0x40);
    Bytes expected = picture;
    // Using the OLE1 bytes is right here: both kinds of offset are written with the same opcode,
    // and the value is 0x40 in both cases.
    expected.insert(expected.end(), ole1.begin(), ole1.end());
    EXPECT_EQ(hex(written(moved)), hex(expected));

    // Laid over another set, the origin of the offset comes along.
    Chp base;
    applyGroup(base, {0x03, 0x6A, 0x20, 0, 0, 0, 0x55, 0x08, 0x01});
    Chp over;
    // The base holds the flag, the picture location and the offsets derived from it. If only the
    // values were taken over, the result would be written with an extra object location.
    over.accumulateBaseProperties(base);
    EXPECT_EQ(hex(written(over)), hex(picture));
}

namespace {

// Gives a date whose fields stay small enough for the packed four-byte form, so nothing is cut off
// on the way. The day stops at 28, which exists in every month.
WrdDateTime randomDate(std::mt19937& r)
{
    WrdDateTime d;
    d.minutes = static_cast<uint16_t>(r() % 60);
    d.hours = static_cast<uint16_t>(r() % 24);
    d.dayOfMonth = static_cast<uint16_t>(1 + r() % 28);
    d.month = static_cast<uint16_t>(1 + r() % 12);
    d.year = static_cast<uint16_t>(r() % 200);
    d.weekday = static_cast<int32_t>(r() % 7);
    return d;
}

CsColour randomColour(std::mt19937& r)
{
    CsColour c(static_cast<uint32_t>(r()));
    // The alpha is forced to one of two values, 255 or 0, in place of whatever the random number
    // gave.
    c.alpha = r() % 2 ? 255 : 0;
    return c;
}

} // namespace

// Random sets written and read back come back equal. Left out, as they do
// not survive by design: the never-written properties (Lowercase, FitText,
// Kumimoji, Ruby, the other fit-text and conflict flags, the East Asian
// layout id, the older hyphenation values, the ASCII and East Asian font
// sizes, MacCharset, Undetermined, the code page), Highlighted apart from its
// colour, the OLE1 offset (written as the object offset), and values wider
// than their operand (32-bit spacing, a toggle of 0xFF for Hidden, the
// deletion author 0xFFFF, a list-number revision of 0, layout flags of 0).
TEST(WordCharacterModifiers, RandomSetsRoundTrip)
{
    // The fixed seed makes every run test the same sets, so a failure can be repeated. The setters
    // draw from this one generator, so adding, removing or moving one changes all the sets after
    // it.
    std::mt19937 r(63);
    auto u16 = [&r] { return static_cast<uint16_t>(r()); };
    auto u8 = [&r] { return static_cast<unsigned char>(r()); };
    auto toggle = [&r] {
        // The four values that come back unchanged for every toggle. 0xFF is missing because
        // reading it for hidden text gives 1.
        static const Chp::PropertyModifierEnums values[] = {Chp::eOff, Chp::eOn, Chp::eSameAsBase,
                                                            Chp::eOppositeOfBase};
        return values[r() % 4];
    };
    auto bit = [&r] { return static_cast<unsigned short>(r() % 2); };
    // Each entry sets one property or a group that is read back together. They run in list order
    // on the same set, so a later entry may overwrite what an earlier one set.
    std::vector<std::function<void(Chp&)>> setters = {
        [&](Chp& p) { p.setRevisionMark(toggle()); },
        [&](Chp& p) { p.setRevisionMarkDelete(toggle()); },
        [&](Chp& p) { p.setIndexToAuthorIDOfRevisionEdit(u16()); },
        [&](Chp& p) { p.getRevisionEditReference() = randomDate(r); },
        [&](Chp& p) { p.getRevisionDeleteReference() = randomDate(r); },
        [&](Chp& p) {
            // The author and date are set only together with a 1, because reading skips them when
            // the flag is 0. With a 0 they would be lost and the sets would differ.
            if (r() % 2) {
                p.setRevisionProperties(1);
                p.setIndexToAuthorIDOfRevisionProperties(u16());
                p.getRevisionPropertiesDateTimeReference() = randomDate(r);
            } else {
                p.setRevisionProperties(0);
            }
        },
        [&](Chp& p) {
            p.setRevisionListNumber(1);
            p.setIndexToAuthorIDOfRevisionListNumber(u16());
            p.getRevisionListNumberDateTimeReference() = randomDate(r);
            // Either no text or all 32 characters. A shorter text would be padded when written and
            // come back longer than it was.
            if (r() % 2)
                for (int i = 0; i < 32; ++i)
                    p.getRevisionListNumberTextReference().append(static_cast<unsigned short>(u8()));
        },
        [&](Chp& p) { p.setStyleIndex(u16()); },
        [&](Chp& p) { p.setBold(toggle()); },
        [&](Chp& p) { p.setItalic(toggle()); },
        [&](Chp& p) { p.setOutline(toggle()); },
        [&](Chp& p) { p.setSmallCaps(toggle()); },
        [&](Chp& p) { p.setCaps(toggle()); },
        [&](Chp& p) { p.setHidden(toggle()); },
        [&](Chp& p) { p.setStrikethrough(toggle()); },
        [&](Chp& p) { p.setShadow(toggle()); },
        [&](Chp& p) { p.setEmbossed(toggle()); },
        [&](Chp& p) { p.setEngraved(toggle()); },
        [&](Chp& p) { p.setBoldBi(toggle()); },
        [&](Chp& p) { p.setItalicBi(toggle()); },
        [&](Chp& p) { p.setFieldVanish(toggle()); },
        [&](Chp& p) { p.setRightToLeft(toggle()); },
        [&](Chp& p) {
            // All four properties get the same value because one picture location sets them all on
            // reading. The remainder keeps the number at or above 0, so it never becomes the -1 of
            // an unset offset.
            const int32_t at = static_cast<int32_t>(r() % 0x7FFFFFFF);
            p.setSpecialCharacter(1);
            p.setOffsetToPictureData(at);
            p.setOffsetToFormFieldData(at);
            p.setObjectIDForOLE2(static_cast<uint32_t>(at));
            p.setOffsetToOLEObjectData(at);
        },
        [&](Chp& p) { p.setOffsetToOLEObjectData(static_cast<int32_t>(r())); },
        [&](Chp& p) { p.setSpecialCharacter(1); },
        [&](Chp& p) { p.setEmbeddedObject(bit()); },
        [&](Chp& p) { p.setData(bit()); },
        [&](Chp& p) { p.setOle2(bit()); },
        [&](Chp& p) { p.setUseParagraphStylesProperties(bit()); },
        [&](Chp& p) { p.setDoubleStrikethrough(bit()); },
        [&](Chp& p) { p.setUsePageSetupLinePitch(bit()); },
        [&](Chp& p) { p.setHiddenInWebView(bit()); },
        [&](Chp& p) { p.setNoProof(bit()); },
        [&](Chp& p) { p.setFontSize(u16()); },
        [&](Chp& p) { p.setFontIndexForASCIIText(u16()); },
        [&](Chp& p) { p.setFontIndexForFarEastAsianText(u16()); },
        [&](Chp& p) { p.setFontIndexForOtherText(u16()); },
        [&](Chp& p) { p.setFontIndexForBiText(u16()); },
        [&](Chp& p) { p.setSpaceAfterEachChar(static_cast<int16_t>(u16())); },
        [&](Chp& p) { p.setColor97(static_cast<Word97ColorEnums>(u8())); },
        [&](Chp& p) { p.getColorReference() = randomColour(r); },
        [&](Chp& p) { p.getUnderlineColorReference() = randomColour(r); },
        [&](Chp& p) { p.setCharacterScale(u16()); },
        [&](Chp& p) { p.setLanguageIDForDefaultText(static_cast<LanguageIDEnums>(u16())); },
        [&](Chp& p) { p.setLanguageIDForFarEastAsianText(static_cast<LanguageIDEnums>(u16())); },
        [&](Chp& p) { p.setLanguageIDForBiText(static_cast<LanguageIDEnums>(u16())); },
        [&](Chp& p) { p.setEmphasisMark(static_cast<EmphasisMarkEnums>(u8())); },
        [&](Chp& p) { p.setSuperSubscript(static_cast<SuperSubscriptEnums>(u8())); },
        [&](Chp& p) { p.setCharacterTypeIDHint(u8()); },
        [&](Chp& p) { p.setUnderline(static_cast<UnderlineEnums>(u8())); },
        [&](Chp& p) {
            p.setHyphenationRule(static_cast<HyphenationRuleEnums>(u8()));
            p.setHyphenationChangeCharacter(u8());
        },
        [&](Chp& p) { p.setKerning(u16()); },
        [&](Chp& p) { p.setCharacterPosition(static_cast<int16_t>(u16())); },
        [&](Chp& p) { p.setTextAnimation(static_cast<TextAnimationEnums>(u8())); },
        [&](Chp& p) {
            // These four come out of a single layout operand, so reading sets them together.
            // Setting only some of them would leave the result with flags the original lacks.
            p.setTatenakayoko(1);
            p.setFitTextFE(bit());
            p.setTatenakayokoNewLineState(bit());
            p.setTatenakayokoID(u8());
        },
        [&](Chp& p) {
            p.setWarichu(1);
            p.setWarichuBracket(static_cast<WarichuBracketEnums>(u8()));
        },
        [&](Chp& p) { p.setFontSizeForBiText(u16()); },
        [&](Chp& p) {
            // One symbol modifier carries both the font index and the character, so they are set
            // as a pair.
            p.setFontIndexForSymbol(u16());
            p.setSymbolCharacter(u16());
        },
        [&](Chp& p) { p.setIndexToAuthorIDOfRevisionDelete(static_cast<uint16_t>(r() % 0xFFFF)); },
        [&](Chp& p) { p.setIndexToStringsForReasons(u16()); },
        [&](Chp& p) { p.setIndexToStringsForReasonsOfDeletion(u16()); },
        [&](Chp& p) {
            p.setHighlightColor97(static_cast<Word97ColorEnums>(u8()));
            // Keeps the flag in step with the colour, as reading derives it: colour 0 gives 0, any
            // other gives 1.
            p.setHighlighted(p.getHighlightColor97() != 0);
        },
        [&](Chp& p) {
            // Width and id fill the eight bytes of one operand, so both may use the full 32 bits.
            p.setFitTextWidth(static_cast<int32_t>(r()));
            p.setFitTextID(static_cast<int32_t>(r()));
        },
        [&](Chp& p) { p.setLineBreak(static_cast<LineBreakEnums>(u8())); },
        [&](Chp& p) {
            WrdBorder& b = p.getBorderReference();
            // Starts at 1, so a border of type 0 is not tried. The space stays below 32 for the
            // same reason the other ranges are limited: it has to fit its field in the written
            // border.
            b.borderType = static_cast<int32_t>(1 + r() % 25);
            b.lineWidth = u8();
            b.space = static_cast<uint8_t>(r() % 32);
            b.colour = CsColour(static_cast<uint32_t>(r()));
            b.colourIndex = static_cast<Word97ColorEnums>(r() % 17);
            b.shadow = bit();
            b.frame = bit();
        },
        [&](Chp& p) {
            WrdShading& s = p.getShadingReference();
            s.pattern = static_cast<int32_t>(r() % 63);
            s.foregroundColour = CsColour(static_cast<uint32_t>(r()));
            s.backgroundColour = CsColour(static_cast<uint32_t>(r()));
            s.foregroundColourIndex = static_cast<Word97ColorEnums>(r() % 17);
            s.backgroundColourIndex = static_cast<Word97ColorEnums>(r() % 17);
        },
        [&](Chp& p) {
            p.setCharPositionOfPictureBulletInBookmark(static_cast<int32_t>(r()));
            p.setListCharacterPictureBullet(bit());
        },
        [&](Chp& p) { p.setXmlTag(u8()); },
        // The East Asian language in the later form alone or in both.
        [&](Chp& p) {
            p.setLanguageIDForFarEastAsianText(static_cast<LanguageIDEnums>(u16()));
            p.setFarEastLanguageForms(static_cast<uint8_t>(2 + bit()));
        },
    };
    // The loop stops after five failures, so a broken property does not flood the output with
    // thousands of reports.
    int failures = 0;
    for (int i = 0; i < 5000 && failures < 5; ++i) {
        Chp original;
        // Each setter is used with a chance of one in four, which gives sets of mixed content and
        // also leaves many properties untouched, so a flag set by mistake on reading is noticed.
        for (const auto& set : setters)
            if (r() % 4 == 0)
                set(original);
        Chp back;
        // The helpers check more than the round trip: that the measured size is kept and that the
        // parser accepts every group written.
        applyGroup(back, written(original));
        if (!(back == original)) {
            ++failures;
            // The bytes are written once more for the message. With the set number, they are
            // enough to trace the modifier that differs.
            ADD_FAILURE() << "set " << i << " group " << hex(written(original));
        }
    }
}

}  // namespace word_character_test
