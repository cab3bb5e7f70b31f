// External-object, media and hyperlink atoms, the animation and timing
// records with the effect convention, and the Mac character-style records.
#include "formats/powerpoint/PptAnimationInfoAtom.h"
#include "formats/powerpoint/PptExOleObjStg.h"
#include "formats/powerpoint/PptExternalAtoms.h"
#include "formats/powerpoint/PptMacCharStyle.h"
#include "formats/powerpoint/PptTimingAtoms.h"
#include "formats/powerpoint/tests/PptTestSupport.h"
#include "formats/storage/OcBinaryData.h"
#include "foundation/base/tests/ExceptionCode.h"
#include "foundation/base/tests/PythonOutput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ppt_external_and_animation_records_test {

using ppttest::TraceVisitor;

namespace {

// A row of the type tables in two tests below. make gives a new atom that the caller owns, and
// name is both the failure label and the start of the expected visitor trace.
struct Case
{
    const char* name;
    std::function<PptAtom*()> make;
    uint16_t type;
};

// The effect convention as the published rules state it, written out
// independently of the model: the reader's conversion and the writer's.
void partRead(int e, int d, int& he, int& hd)
{
    // Pairs that the switch does not change pass through as they are, for example 1/1.
    he = e;
    hd = d;
    switch (e)
    {
    // The direction is moved into a range that belongs to the effect, so file pair 2/1 is held as
    // 2/31. Effects 3, 8, 9, 10 and 11 work the same way with their own offsets.
    case 2: hd = d + 30; break;
    case 3: hd = d + 40; break;
    case 8: hd = d + 50; break;
    case 9:
    case 10: hd = d + 60; break;
    case 11: hd = d + 70; break;
    // Effect 12 is split by its direction, and the direction itself stays as it is: 9 gives 42, 15
    // gives 32, 16 gives 72, 26 gives 62. Directions below 8 or above 28 leave the effect at 12.
    case 12:
        he = d >= 8 && d <= 11 ? 42 : d >= 12 && d <= 15 ? 32 : d >= 16 && d <= 21 ? 72
           : d >= 22 && d <= 26 ? 62 : d == 27 ? 82 : d == 28 ? 52 : 12;
        break;
    default: break;
    }
}

// The reverse of partRead. The six split effects fold back into 12, and nothing is lost by that
// because their direction was never moved; the other effects take their offset off again.
void partWrite(int he, int hd, int& e, int& d)
{
    e = he;
    d = hd;
    if (he == 32 || he == 42 || he == 52 || he == 62 || he == 72 || he == 82)
        e = 12;
    else if (he == 2) d = hd - 30;
    else if (he == 3) d = hd - 40;
    else if (he == 8) d = hd - 50;
    else if (he == 9 || he == 10) d = hd - 60;
    else if (he == 11) d = hd - 70;
    // The file fields are one byte each. For pairs that come from partRead both values already lie
    // in 0 to 255, so the mask changes nothing there.
    e &= 0xFF;
    d &= 0xFF;
}

} // namespace

TEST(PptExternalRecords, TypesDefaultsClonesAndVisitorReach)
{
    const Case cases[] = {
        {"PptExObjListAtom", [] { return new PptExObjListAtom; }, 0x040A},
        {"PptExObjRefAtom", [] { return new PptExObjRefAtom; }, 0x0BC1},
        {"PptExOleObj", [] { return new PptExOleObj; }, 0x0FC2},
        {"PptExOleObjAtom", [] { return new PptExOleObjAtom; }, 0x0FC3},
        {"PptExOleObjStg", [] { return new PptExOleObjStg; }, 0x1011},
        {"PptExEmbedAtom", [] { return new PptExEmbedAtom; }, 0x0FCD},
        {"PptExLinkAtom", [] { return new PptExLinkAtom; }, 0x0FD1},
        {"PptExControlAtom", [] { return new PptExControlAtom; }, 0x0FFB},
        {"PptExMediaAtom", [] { return new PptExMediaAtom; }, 0x1004},
        {"PptExCDAudioAtom", [] { return new PptExCDAudioAtom; }, 0x1012},
        {"PptExWaveAudioEmbeddedAtom", [] { return new PptExWaveAudioEmbeddedAtom; }, 0x1013},
        {"PptExHyperlinkAtom", [] { return new PptExHyperlinkAtom; }, 0x0FD3},
        {"PptExHyperlinkExtraAtom", [] { return new PptExHyperlinkExtraAtom; }, 0x1018},
        {"PptInteractiveInfoAtom", [] { return new PptInteractiveInfoAtom; }, 0x0FF3},
    };
    // Shared by all rows, so take() has to empty the trace as well as return it, or the second row
    // would see the first row's text too.
    TraceVisitor trace;
    for (const Case& c : cases)
    {
        std::unique_ptr<PptAtom> atom(c.make());
        EXPECT_EQ(atom->getRecordType(), c.type) << c.name;
        EXPECT_EQ(atom->getVersion(), 0) << c.name;
        EXPECT_TRUE(atom->accept(trace));
        EXPECT_EQ(trace.take(), std::string(c.name) + " PptAtom EshAtom EshObject");
    }

    const PptExWaveAudioEmbeddedAtom wave;
    EXPECT_EQ(wave.m_soundIdRef, 0u);
    // The default sound length is not 0, unlike the defaults around it, so code that builds this
    // atom cannot take 0 for granted here.
    EXPECT_EQ(wave.m_soundLength, 0xE8D80000u);
    EXPECT_EQ(PptExHyperlinkAtom().m_hyperlinkId, 0);
    EXPECT_EQ(PptExHyperlinkExtraAtom().m_flags, 0u);
    const PptExEmbedAtom embed;
    EXPECT_FALSE(embed.m_cantLockServer || embed.m_noSizeToServer || embed.m_isTable);
    const PptExMediaAtom media;
    EXPECT_FALSE(media.m_loop || media.m_rewind || media.m_narration);
    const PptInteractiveInfoAtom info;
    EXPECT_FALSE(info.m_animated || info.m_stopSound || info.m_customShowReturn);

    // The storage: a payload after the first four bytes, and the value.
    PptExOleObjStg stg;
    EXPECT_EQ(stg.m_uncompressedSize, 0u);
    // A new storage atom reports its data as unread; the data object checked on the clone comes
    // from the startAt call below.
    EXPECT_TRUE(stg.hasUnreadBinaryData());
    stg.startAt(PptExOleObjStg::PayloadStart);
    stg.m_uncompressedSize = 4096;
    PptExOleObjStg stgClone;
    stgClone = stg;
    EXPECT_EQ(stgClone.m_uncompressedSize, 4096u);
    ASSERT_NE(stgClone.getBinaryData(), nullptr);
    // The clone's data object still has the value 4 in m_type, in step with the four bytes that
    // come before the payload.
    EXPECT_EQ(stgClone.getBinaryData()->m_type, 4u);

    PptInteractiveInfoAtom action(EshHeader(0, 0, 0x0FF3, 16, 500));
    // The id is set apart from the header given to the constructor, and the assignment has to
    // carry both: the header is compared whole and the id on its own.
    action.setId(12);
    action.m_soundIdRef = 1;
    action.m_hyperlinkIdRef = 2;
    action.m_action = 4;
    action.m_oleVerb = 5;
    action.m_jump = 6;
    action.m_animated = action.m_stopSound = action.m_customShowReturn = true;
    action.m_hyperlinkType = 7;
    PptInteractiveInfoAtom actionClone;
    actionClone = action;
    EXPECT_EQ(actionClone.getHeader(), action.getHeader());
    EXPECT_EQ(actionClone.getId(), 12);
    // The sum is 3 only if both references, 1 and 2, came along; losing one gives 2 or 1.
    EXPECT_EQ(actionClone.m_soundIdRef + actionClone.m_hyperlinkIdRef, 3u);
    EXPECT_EQ(actionClone.m_action, 4u);
    EXPECT_EQ(actionClone.m_oleVerb, 5);
    EXPECT_EQ(actionClone.m_jump, 6u);
    EXPECT_TRUE(actionClone.m_animated && actionClone.m_stopSound && actionClone.m_customShowReturn);
    EXPECT_EQ(actionClone.m_hyperlinkType, 7);

    PptExLinkAtom link;
    link.m_flag = true;
    // A negative value shows that the field keeps its sign through the assignment.
    link.m_value = -4;
    PptExLinkAtom linkClone;
    linkClone = link;
    EXPECT_TRUE(linkClone.m_flag);
    EXPECT_EQ(linkClone.m_value, -4);

    PptExOleObjAtom ole;
    ole.m_subType = 9;
    ole.m_persistId = 33;
    PptExOleObjAtom oleClone;
    oleClone = ole;
    EXPECT_EQ(oleClone.m_subType, 9u);
    EXPECT_EQ(oleClone.m_persistId, 33);
}

TEST(PptAnimationRecords, EffectConventionRoundTripsEveryFilePair)
{
    // The pairs the conventions name.
    struct Pair
    {
        int e, d, he, hd;
    };
    // Each row is file effect, file direction, held effect, held direction. The rows for effect 12
    // sit on range borders: 8 and 15 are the first and last directions of two ranges, 16 and 26
    // those of two others, 27 and 28 stand alone, and 29 is the first one past them.
    const Pair named[] = {{12, 9, 42, 9},  {2, 1, 2, 31},   {3, 0, 3, 40},   {8, 5, 8, 55},  {9, 2, 9, 62},
                          {10, 3, 10, 63}, {11, 4, 11, 74}, {12, 8, 42, 8},  {12, 15, 32, 15}, {12, 16, 72, 16},
                          {12, 26, 62, 26}, {12, 27, 82, 27}, {12, 28, 52, 28}, {12, 29, 12, 29}, {1, 1, 1, 1}};
    for (const Pair& p : named)
    {
        PptAnimationInfoAtom a;
        a.setEffectFromFile(static_cast<uint8_t>(p.e), static_cast<uint8_t>(p.d));
        EXPECT_EQ(a.m_effect, p.he) << p.e << "/" << p.d;
        EXPECT_EQ(a.m_effectDirection, p.hd) << p.e << "/" << p.d;
        // None of the named pairs looks like an already converted one, so each is converted and
        // the flag stays off.
        EXPECT_FALSE(a.m_effectKeptAsRead);
    }

    // Covers all 65536 pairs of bytes, including ones that no convention names. Two things are
    // checked for each: reading then writing gives back the same bytes, and a pair set by hand is
    // written as partWrite says.
    for (int e = 0; e < 256; ++e)
        for (int d = 0; d < 256; ++d)
        {
            // Read and written back: the same bytes, whatever they are.
            PptAnimationInfoAtom a;
            a.setEffectFromFile(static_cast<uint8_t>(e), static_cast<uint8_t>(d));
            // Written from a copy, so the assignment has to carry m_effectKeptAsRead too. Without
            // that flag the file pair 42/9 would come back as 12/9.
            PptAnimationInfoAtom copy;
            copy = a;
            uint8_t fe = 0, fd = 0;
            copy.getEffectForFile(fe, fd);
            // ASSERT leaves the test at the first pair that differs, which keeps one broken rule
            // from printing thousands of failures.
            ASSERT_EQ(fe, e) << e << "/" << d;
            ASSERT_EQ(fd, d) << e << "/" << d;

            // A held pair set on a new atom (as the engine builds one) is
            // written as the published writer writes it.
            int he, hd, we, wd;
            partRead(e, d, he, hd);
            // The fields are set directly and setEffectFromFile is not called, so the kept-as-read
            // flag stays at its default. Held pair 42/9 is then written as 12/9, whereas the same
            // pair read from a file is written as 42/9.
            PptAnimationInfoAtom built;
            built.m_effect = he;
            built.m_effectDirection = hd;
            built.getEffectForFile(fe, fd);
            partWrite(he, hd, we, wd);
            ASSERT_EQ(fe, we) << he << "/" << hd;
            ASSERT_EQ(fd, wd) << he << "/" << hd;
        }

    // A file pair that already looks held is kept as read, where the
    // published writer would turn effect 42 into 12.
    PptAnimationInfoAtom held;
    held.setEffectFromFile(42, 9);
    EXPECT_TRUE(held.m_effectKeptAsRead);
    EXPECT_EQ(held.m_effect, 42);
    // Direction 30 already lies in the range that held directions of effect 2 occupy, so 30 is not
    // added again. The flag is what saves it on writing: taking the offset off would turn 30 into
    // 0.
    held.setEffectFromFile(2, 30);
    EXPECT_TRUE(held.m_effectKeptAsRead);
    EXPECT_EQ(held.m_effectDirection, 30);
}

TEST(PptAnimationRecords, AnimationInfoFieldsAndClone)
{
    PptAnimationInfoAtom a;
    // The dim colour of a new atom has index 255, not 0, so a zeroed structure is not the same as
    // a default one.
    EXPECT_EQ(a.m_dimColor.m_index, 255);
    EXPECT_EQ(a.m_dimColor.m_colour, CsColour(0u));
    EXPECT_FALSE(a.m_reverse || a.m_automatic || a.m_play || a.m_synchronous || a.m_hide || a.m_animateBackground);
    a.m_order = 3;
    a.m_buildType = 2;
    a.m_hide = true;
    a.m_delayTime = 500;
    a.m_oleVerb = 1;
    // Picks a pair that sets the kept-as-read flag, which the clone must carry for effect 42 to be
    // written unchanged.
    a.setEffectFromFile(42, 1);
    PptAnimationInfoAtom clone;
    clone = a;
    EXPECT_EQ(clone.m_order, 3);
    EXPECT_EQ(clone.m_buildType, 2);
    EXPECT_TRUE(clone.m_hide);
    EXPECT_EQ(clone.m_delayTime, 500u);
    EXPECT_TRUE(clone.m_effectKeptAsRead);
}

TEST(PptTimingRecords, TypesDefaultsAndValues)
{
    const Case cases[] = {
        {"PptBPTAnimHeaderAtom", [] { return new PptBPTAnimHeaderAtom; }, 0xF127},
        {"PptBPTAnim61737Atom", [] { return new PptBPTAnim61737Atom; }, 0xF129},
        {"PptBPTAnimTargetAtom", [] { return new PptBPTAnimTargetAtom; }, 0xF133},
        {"PptBPTAnimAttributeAnimationAtom", [] { return new PptBPTAnimAttributeAnimationAtom; }, 0xF134},
        {"PptBPTAnimColorAtom", [] { return new PptBPTAnimColorAtom; }, 0xF135},
        {"PptBPTAnimFilterAtom", [] { return new PptBPTAnimFilterAtom; }, 0xF136},
        {"PptBPTAnimPathAtom", [] { return new PptBPTAnimPathAtom; }, 0xF137},
        {"PptBPTAnimRotationAtom", [] { return new PptBPTAnimRotationAtom; }, 0xF138},
        {"PptBPTAnimScaleAtom", [] { return new PptBPTAnimScaleAtom; }, 0xF139},
        {"PptBPTAnimSetAttributeAtom", [] { return new PptBPTAnimSetAttributeAtom; }, 0xF13A},
        {"PptBPTAnimVariantAtom", [] { return new PptBPTAnimVariantAtom; }, 0xF142},
        {"PptBPTAnimKeyframeAtom", [] { return new PptBPTAnimKeyframeAtom; }, 0xF143},
        {"PptBPTAnimTargetElementAtom", [] { return new PptBPTAnimTargetElementAtom; }, 0x2AFB},
        {"PptBPTAnimAtom", [] { return new PptBPTAnimAtom; }, 0x2B00},
        {"PptBPTAnimDeliveryDescriptorAtom", [] { return new PptBPTAnimDeliveryDescriptorAtom; }, 0x2B03},
        {"PptBPTAnimChartOptionsAtom", [] { return new PptBPTAnimChartOptionsAtom; }, 0x2B05},
        {"PptBPTAnimTextOptionsAtom", [] { return new PptBPTAnimTextOptionsAtom; }, 0x2B09},
        {"PptBPT4017Atom", [] { return new PptBPT4017Atom; }, 0x0FB1},
        {"PptAnimationInfoAtom", [] { return new PptAnimationInfoAtom; }, 0x0FF1},
    };
    TraceVisitor trace;
    for (const Case& c : cases)
    {
        std::unique_ptr<PptAtom> atom(c.make());
        EXPECT_EQ(atom->getRecordType(), c.type) << c.name;
        EXPECT_EQ(atom->getVersion(), 0) << c.name;
        EXPECT_TRUE(atom->accept(trace));
        EXPECT_EQ(trace.take(), std::string(c.name) + " PptAtom EshAtom EshObject");
    }

    PptBPTAnimVariantAtom v;
    // -1 means that no value has been set yet; 0 to 3 stand for boolean, integer, real and string,
    // as the setters below show.
    EXPECT_EQ(v.getValueType(), -1);
    v.setInteger(5);
    EXPECT_EQ(v.getValueType(), 1);
    EXPECT_EQ(v.getInteger(), 5);
    v.setBoolean(true);
    EXPECT_EQ(v.getValueType(), 0);
    EXPECT_TRUE(v.getBoolean());
    // The integer is still 5 after a boolean was set. Each kind has storage of its own and a
    // setter changes only its own value and the type, so getValueType() has to be asked to learn
    // which value counts.
    EXPECT_EQ(v.getInteger(), 5);
    v.setReal(2.5f);
    EXPECT_EQ(v.getValueType(), 2);
    CsString s;
    s.append("ppt_x");
    v.setWString(s);
    EXPECT_EQ(v.getValueType(), 3);
    PptBPTAnimVariantAtom vClone;
    vClone = v;
    // Clearing s comes before the clone's text is read, so neither the setter nor the assignment
    // may hold on to the caller's string.
    s.clear();
    EXPECT_TRUE(vClone.getWString() == "ppt_x");
    // The current type is string, yet the assignment also brings the real, boolean and integer
    // values set earlier.
    EXPECT_EQ(vClone.getReal(), 2.5f);
    EXPECT_TRUE(vClone.getBoolean());
    EXPECT_EQ(vClone.getInteger(), 5);

    PptBPTAnimAttributeAnimationAtom attr;
    // Both start at -1, outside the values set below, so an untouched atom can be told from one
    // whose mode is 0.
    EXPECT_EQ(attr.m_calcMode, -1);
    EXPECT_EQ(attr.m_valueType, -1);
    EXPECT_EQ(attr.m_propertyFlags, 0u);
    attr.setCalcMode(static_cast<PptBPTAnimCalculationModeType>(2));
    attr.setValueType(static_cast<PptBPTAnimValueType>(1));
    PptBPTAnimAttributeAnimationAtom attrClone;
    attrClone = attr;
    EXPECT_EQ(attrClone.m_calcMode, 2);
    EXPECT_EQ(attrClone.m_valueType, 1);

    PptBPTAnimKeyframeAtom key;
    key.setKeyframe(-1);
    EXPECT_EQ(key.m_time, -1);
    PptBPTAnimColorAtom colour;
    // Index 12 needs at least 13 values in the array; an assignment that copied fewer would lose
    // this one.
    colour.m_values[12] = 255;
    PptBPTAnimColorAtom colourClone;
    colourClone = colour;
    EXPECT_EQ(colourClone.m_values[12], 255u);

    // A 10-byte body: two words and the last two bytes, written back whole.
    const unsigned char body[10] = {1, 0, 0, 0, 2, 0, 0, 0x80, 0xAA, 0xBB};
    PptBPT4017Atom words;
    EXPECT_EQ(words.m_words.m_count, 0u);
    words.setBody(body, sizeof body);
    ASSERT_EQ(words.m_words.m_count, 2u);
    EXPECT_EQ(words.m_words.at(1), 0x80000002u);
    PptBPT4017Atom wordsClone;
    wordsClone = words;
    // Two words and the tail give 2 * 4 + 2 = 10. It is asserted before getBody, which writes that
    // many bytes and is given no size for the buffer it fills.
    ASSERT_EQ(wordsClone.getBodyLength(), 10u);
    unsigned char out[10] = {};
    wordsClone.getBody(out);
    // The strings are built with an explicit length because the body has zero bytes in it;
    // compared as C strings they would end after the first byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), 10), std::string(reinterpret_cast<const char*>(body), 10));
    // A second setBody replaces words and tail alike. If the old two-byte tail were kept, the
    // length would be 10 again.
    words.setBody(body, 8);
    EXPECT_EQ(words.getBodyLength(), 8u);
}

TEST(PptMacStyleRecords, AttributesAndStyles)
{
    PptAsAttribute attr;
    attr.m_tag = 7;
    attr.m_size = 6;
    // The attribute owns the buffer and returns a pointer to it for the caller to fill; its bytes
    // start at 0. m_size is a separate field that is set on its own above.
    unsigned char* buffer = attr.setAttributeBufferSize(6);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(attr.getBufferLength(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(buffer[i], 0);
    buffer[5] = 0x5A;
    // One byte over the limit raises 1004 and leaves the old buffer in place, as the unchanged
    // pointer shows. The size therefore has to be checked before the old buffer is given up.
    EXPECT_EQ(codeOf([&] { attr.setAttributeBufferSize(PptAsAttribute::MaxBufferSize + 1); }), 1004);
    EXPECT_EQ(attr.getBuffer(), buffer);

    PptAsAttribute copy;
    // The copy gets a buffer of its own with the same bytes. Sharing the pointer would give two
    // owners for one buffer.
    copy = attr;
    EXPECT_EQ(copy.m_tag, 7u);
    ASSERT_EQ(copy.getBufferLength(), 6u);
    EXPECT_NE(copy.getBuffer(), attr.getBuffer());
    EXPECT_EQ(copy.getBuffer()[5], 0x5A);
    const PptAsAttribute empty;
    // Assigning an attribute without a buffer takes the target's away: pointer null and length 0,
    // not the old six bytes left behind.
    copy = empty;
    EXPECT_EQ(copy.getBuffer(), nullptr);
    EXPECT_EQ(copy.getBufferLength(), 0u);
    // Size 0 is allowed and means no buffer, so the result is null and must not be written
    // through.
    EXPECT_EQ(attr.setAttributeBufferSize(0), nullptr);
    EXPECT_EQ(attr.getBufferLength(), 0u);

    // Flattened styles copy everything below them.
    PptBPTMacCharStyle style;
    EXPECT_FALSE(style.m_hasValue);
    EXPECT_EQ(style.getAtsuStyle(), nullptr);
    // getAtsuStyle() only looks and gives null while there is none. getAtsuStyleRef() creates the
    // flattened style on first use and gives the same object on later calls.
    PptMacAtsuStyle& atsu = style.getAtsuStyleRef();
    EXPECT_EQ(&style.getAtsuStyleRef(), &atsu);
    PptAsStyleListDataInfo list;
    PptAsAttribute withBytes;
    // The third and last byte is set, so a copy that came out too short somewhere down the chain
    // would not have the 9.
    withBytes.setAttributeBufferSize(3)[2] = 9;
    list.m_attributes.push_back(withBytes);
    // push_back stores a copy, so the attribute has to be filled before it goes into the list, and
    // the list before it goes into the style.
    atsu.m_styleList.push_back(list);
    atsu.m_version = 2;

    // A style without a flattened style keeps the target's; a value comes
    // along with its flag.
    PptBPTMacCharStyle target;
    target.getAtsuStyleRef().m_version = 5;
    PptBPTMacCharStyle valued;
    valued.m_hasValue = true;
    valued.m_value = 77;
    // valued was never asked for a flattened style and has none, so the target keeps its own with
    // version 5, while the flag and the value 77 are taken over.
    target = valued;
    EXPECT_TRUE(target.m_hasValue);
    EXPECT_EQ(target.m_value, 77u);
    ASSERT_NE(target.getAtsuStyle(), nullptr);
    EXPECT_EQ(target.getAtsuStyle()->m_version, 5u);
    // The source has its flag off: the flag is copied but the value is not, so the target keeps a
    // stale 77. m_value has a meaning only while m_hasValue is true. The flattened style goes from
    // version 5 to 2.
    target = style;
    EXPECT_FALSE(target.m_hasValue);
    EXPECT_EQ(target.m_value, 77u);
    EXPECT_EQ(target.getAtsuStyle()->m_version, 2u);
    EXPECT_NE(target.getAtsuStyle(), style.getAtsuStyle());
    const PptAsAttribute& copied = target.getAtsuStyle()->m_styleList.at(0).m_attributes.at(0);
    EXPECT_EQ(copied.getBuffer()[2], 9);
    // Checked at the deepest level: style, list entry, attribute, buffer. An assignment that
    // copied a pointer at one of these levels would give the same address here.
    EXPECT_NE(copied.getBuffer(), style.getAtsuStyle()->m_styleList.at(0).m_attributes.at(0).getBuffer());
}

TEST(PptMacStyleRecords, StyleListRecords)
{
    auto atom = std::make_unique<PptBPTMacCharStyleAtom>();
    EXPECT_EQ(atom->getRecordType(), 0x1019);
    // Both references are used after further changes to the list: first after a second style is
    // added, second after first is removed. The styles must therefore keep their addresses, which
    // storing them by value in a growing array would not give.
    PptBPTMacCharStyle& first = atom->addNewStyle();
    PptBPTMacCharStyle& second = atom->addNewStyle();
    second.m_hasValue = true;
    second.m_value = 4;
    second.getAtsuStyleRef().m_layoutValue = 6;
    PptBPTMacCharStyleAtom other;
    PptBPTMacCharStyle& foreign = other.addNewStyle();
    // Removal goes by identity and not by content. foreign is as new and unset as first, yet the
    // atom refuses it, and the list it does belong to is untouched.
    EXPECT_FALSE(atom->removeStyle(foreign));
    EXPECT_EQ(other.getStyleCount(), 1u);
    EXPECT_TRUE(atom->removeStyle(first));
    ASSERT_EQ(atom->getStyleCount(), 1u);
    // The remaining style moves up to index 0 but is still the same object.
    EXPECT_EQ(&atom->getStyle(0), &second);

    // A copy owns its styles.
    atom->setId(8);
    // other already has one style of its own. The count stays 1 afterwards, so the assignment
    // replaces the list and does not add to it. The source is destroyed before the copy is read.
    other = *atom;
    atom.reset();
    ASSERT_EQ(other.getStyleCount(), 1u);
    EXPECT_EQ(other.getStyle(0).m_value, 4u);
    EXPECT_EQ(other.getStyle(0).getAtsuStyleRef().m_layoutValue, 6u);
    EXPECT_EQ(other.getId(), 8);

    PptBPTMacMasterCharStyleAtom master;
    EXPECT_EQ(master.getRecordType(), 0x101A);
    master.m_masterValue = 3;
    master.addNewStyle().m_value = 1;
    PptBPTMacMasterCharStyleAtom masterClone;
    masterClone = master;
    // The derived value and the style list of the base class both have to be assigned; the two
    // checks cover one each.
    EXPECT_EQ(masterClone.m_masterValue, 3);
    EXPECT_EQ(masterClone.getStyleCount(), 1u);

    PptBPTMacDefaultCharStyleAtom def;
    EXPECT_EQ(def.getRecordType(), 0x101C);
    // The value is copied between styles only when the flag is on, so without this line the clone
    // would not get the 12.
    def.m_style.m_hasValue = true;
    def.m_style.m_value = 12;
    PptBPTMacDefaultCharStyleAtom defClone;
    defClone = def;
    EXPECT_EQ(defClone.m_style.m_value, 12u);

    // The list record's visit takes the offset: 0 from dispatch and from
    // the master's default.
    TraceVisitor trace;
    EXPECT_TRUE(other.accept(trace));
    EXPECT_EQ(trace.take(), "PptBPTMacCharStyleAtom@0 PptAtom EshAtom EshObject");
    EXPECT_TRUE(master.accept(trace));
    // The master record is a list record as well, so its visit passes through the list record's
    // before going on to the base classes. The default record below holds a single style and goes
    // straight on to PptAtom.
    EXPECT_EQ(trace.take(), "PptBPTMacMasterCharStyleAtom PptBPTMacCharStyleAtom@0 PptAtom EshAtom EshObject");
    EXPECT_TRUE(def.accept(trace));
    EXPECT_EQ(trace.take(), "PptBPTMacDefaultCharStyleAtom PptAtom EshAtom EshObject");
}

namespace {

// The effect and action bytes of a .ppt's animation and interactive-info
// atoms as check_action_records.py lists them, decoded through the model:
// the effect through the reader's conversion and back, the action through a
// clone. Also gives the held effect/direction pairs and the interactive count.
struct ActionAndEffectBytes
{
    // One text line per matching atom, in the order of the records in the stream.
    std::string lines;
    // Pairs as the model holds them after reading, which can differ from the bytes in the file:
    // 2/1 is stored here as 2/31.
    std::vector<std::pair<int32_t, int32_t>> held;
    size_t interactive = 0;
};

// Walks the records of the document stream once. Both kinds of atom are passed through an
// assignment before they are printed, so a field lost in copying shows up as a difference from the
// script's text.
ActionAndEffectBytes decodeActionAndEffectBytes(const std::string& path)
{
    ActionAndEffectBytes result;
    const std::vector<unsigned char> stream = ppttest::documentStream(path);
    for (const PptRecordTree::Entry& e : ppttest::records(stream))
    {
        // A container's body is a run of further records and not fields, so there is nothing to
        // decode in it directly.
        if (e.header.m_version == EshHeader::ContainerVersion)
            continue;
        const unsigned char* body = stream.data() + e.header.m_offset + 8;
        // The length test covers the reads at 21 and 22 below; shorter records of this type are
        // left out.
        if (e.header.m_recordType == PptAnimationInfoAtom::RecordType && e.header.m_dataLength >= 28)
        {
            // Dim colour, flags, sound, delay (32 bits each), order, slide
            // count (16 bits each), build type, then effect and direction.
            PptAnimationInfoAtom a(e.header);
            // Four fields of 4 bytes and two of 2 bytes take up 20 bytes, the build type is byte
            // 20, and so effect and direction are bytes 21 and 22.
            a.setEffectFromFile(body[21], body[22]);
            result.held.emplace_back(a.m_effect, a.m_effectDirection);
            PptAnimationInfoAtom copy;
            copy = a;
            uint8_t effect = 0, direction = 0;
            // Undoes the conversion, so the bytes printed are those of the file: a pair held as
            // 42/9 is printed as 12 9.
            copy.getEffectForFile(effect, direction);
            result.lines += "animation " + std::to_string(e.header.m_offset) + " " + std::to_string(effect) + " " +
                            std::to_string(direction) + "\n";
        }
        else if (e.header.m_recordType == PptInteractiveInfoAtom::RecordType && e.header.m_dataLength >= 16)
        {
            ++result.interactive;
            PptInteractiveInfoAtom a(e.header);
            // Only the action at byte 8 and the jump at byte 10 are taken from the body; the other
            // fields keep their defaults and are not printed.
            a.m_action = body[8];
            a.m_jump = body[10];
            PptInteractiveInfoAtom clone;
            clone = a;
            result.lines += "interactive " + std::to_string(e.header.m_offset) + " " +
                            std::to_string(clone.m_action) + " " + std::to_string(clone.m_jump) + "\n";
        }
    }
    return result;
}

} // namespace

TEST(PptAnimationRecords, ActionAndEffectBytesOfALibreOfficeFile)
{
    const std::string path = ppttest::kData + "records.ppt";
    const PythonOutput theirs = runPythonScript("formats/powerpoint/tests/check_action_records.py", path);
    // If the script failed, its output could not serve as the reference, so the test ends here.
    ASSERT_EQ(theirs.status, 0);
    const ActionAndEffectBytes ours = decodeActionAndEffectBytes(path);
    EXPECT_EQ(ours.lines, theirs.out);
    // The hyperlink (action 4) and the "next page" click (action 3, jump 1).
    EXPECT_EQ(ours.interactive, 2u);
    // The space in front and the newline behind pin the last two fields to exactly 3 and 1; a line
    // ending in 13 1 or 3 10 does not match.
    EXPECT_NE(ours.lines.find(" 3 1\n"), std::string::npos);
}

// animations.ppt (written by Apache POI) has per-shape build effects on four
// shapes: a fly-in from the left, a dissolve, vertical blinds and effect 12
// with direction 9.
TEST(PptAnimationRecords, EffectBytesOfAPoiFile)
{
    const std::string path = ppttest::kData + "animations.ppt";
    const PythonOutput theirs = runPythonScript("formats/powerpoint/tests/check_action_records.py", path);
    ASSERT_EQ(theirs.status, 0);
    const ActionAndEffectBytes ours = decodeActionAndEffectBytes(path);
    EXPECT_EQ(ours.lines, theirs.out);
    EXPECT_EQ(ours.interactive, 0u);
    // In stream order. 12/0 stays because direction 0 is below the first range, 5 has no rule, 2/1
    // gets 30 added, and 12/9 falls in the range 8 to 11 and becomes 42.
    const std::vector<std::pair<int32_t, int32_t>> held = {{12, 0}, {5, 0}, {2, 31}, {42, 9}};
    EXPECT_EQ(ours.held, held);
    // The script prints the bytes as stored in the file, so the last two pairs read 2 1 and 12 9
    // here, not the held 2/31 and 42/9.
    for (const char* written : {" 12 0\n", " 5 0\n", " 2 1\n", " 12 9\n"})
        EXPECT_NE(theirs.out.find(written), std::string::npos) << written;
}

}  // namespace ppt_external_and_animation_records_test
