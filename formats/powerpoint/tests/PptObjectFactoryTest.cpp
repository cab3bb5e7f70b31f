// The record factory: the record-type table, the dispatch of every other
// number, and cloning.
#include "formats/officeart/EshRoot.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptBPTUnknownAtom.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptEshShape.h"
#include "formats/powerpoint/PptGeometryAtoms.h"
#include "formats/powerpoint/PptMacCharStyle.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "formats/powerpoint/PptRecolorInfoAtom.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/tests/PptFieldProbe.h"
#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace ppt_object_factory_test {

namespace {

// Turns a thrown CsException into its code so that tests can compare it, with 0 meaning a normal
// return. Exceptions of other types pass through and fail the test. The result of f is dropped, so
// callers that need one store it through a captured reference.
template <class F>
int32_t codeOf(F f)
{
    try
    {
        f();
    }
    catch (const CsException& e)
    {
        return e.m_code;
    }
    return 0;
}

// One expectation: the number passed to createObject() and the exact text className() must give.
// Template classes spell their arguments in decimal, so 0x040D appears as 1037 and 0x2B01 as
// 11009.
struct Row
{
    uint16_t type;
    const char* className;
};

// The record-type table: every atom type the factory knows and its class.
const std::vector<Row> kTable = {
        {0x03E9, "PptDocumentAtom"},
        {0x03ED, "PptSlideBaseAtom"},
        {0x03EF, "PptSlideAtom"},
        {0x03F1, "PptNotesAtom"},
        {0x03F3, "PptSlidePersistAtom"},
        {0x03F7, "PptSSlideLayoutAtom"},
        {0x03F9, "PptSSSlideInfoAtom"},
        {0x03FB, "PptGuideAtom"},
        {0x03FD, "PptViewInfoAtom"},
        {0x03FE, "PptSlideViewInfoAtom"},
        {0x0400, "PptVBAInfoAtom"},
        {0x0401, "PptSSDocInfoAtom"},
        {0x0406, "PptDocRoutingSlip"},
        {0x040A, "PptExObjListAtom"},
        {0x040D, "PptBPTUnknownAtomTempl<1037, 8>"},
        {0x0412, "PptNamedShowSlidesAtom"},
        {0x0415, "PptViewSettingsAtom"},
        {0x07E5, "PptSoundCollAtom"},
        {0x07E7, "PptSoundDataAtom"},
        {0x07E9, "PptBookmarkSeedAtom"},
        {0x07EF, "PptInt4ArrayAtom"},
        {0x07F0, "PptColorSchemeAtom"},
        {0x07F9, "PptBinaryTagBlipAtom"},
        {0x0BC1, "PptExObjRefAtom"},
        {0x0BC3, "PptOEPlaceholderAtom"},
        {0x0BD1, "PptGRectAtom"},
        {0x0BD7, "PptGRatioAtom"},
        {0x0BDA, "PptGPointAtom"},
        {0x0BDB, "PptOEShapeAtom"},
        {0x0F9E, "PptOutlineTextRefAtom"},
        {0x0F9F, "PptTextHeaderAtom"},
        {0x0FA0, "PptTextCharsAtom"},
        {0x0FA1, "PptStyleTextPropertyAtom"},
        {0x0FA2, "PptBaseTextPropertyAtom"},
        {0x0FA3, "PptTxMasterStyleAtom"},
        {0x0FA4, "PptTxCFStyleAtom"},
        {0x0FA5, "PptTxPFStyleAtom"},
        {0x0FA6, "PptTextRulerAtom"},
        {0x0FA7, "PptTextBookmarkAtom"},
        {0x0FA8, "PptTextBytesAtom"},
        {0x0FA9, "PptTxSIStyleAtom"},
        {0x0FAA, "PptTextSpecInfoAtom"},
        {0x0FAC, "PptTxBulletStyleAtom"},
        {0x0FAD, "PptMasterBulletStyleAtom"},
        {0x0FAF, "PptOutlineBulletAtom"},
        {0x0FB1, "PptBPT4017Atom"},
        {0x0FB7, "PptFontEntityAtom"},
        {0x0FB8, "PptFontEmbedDataAtom"},
        {0x0FBA, "PptCString"},
        {0x0FC2, "PptExOleObj"},
        {0x0FC3, "PptExOleObjAtom"},
        {0x0FC6, "PptCorePictAtom"},
        {0x0FCD, "PptExEmbedAtom"},
        {0x0FD0, "PptBookmarkEntityAtom"},
        {0x0FD1, "PptExLinkAtom"},
        {0x0FD2, "PptSrKinsokuAtom"},
        {0x0FD3, "PptExHyperlinkAtom"},
        {0x0FD8, "PptSlideNumberMCAtom"},
        {0x0FDA, "PptHeadersFootersAtom"},
        {0x0FDF, "PptTxInteracInfoAtom"},
        {0x0FE1, "PptEmFormatAtom"},
        {0x0FE2, "PptCharFormatAtom"},
        {0x0FE3, "PptParaFormatAtom"},
        {0x0FE7, "PptRecolorInfoAtom"},
        {0x0FF1, "PptAnimationInfoAtom"},
        {0x0FF3, "PptInteractiveInfoAtom"},
        {0x0FF5, "PptUserEditAtom"},
        {0x0FF6, "PptCurrentUserAtom"},
        {0x0FF7, "PptDateTimeMCAtom"},
        {0x0FF8, "PptGenericDateMCAtom"},
        {0x0FF9, "PptHeaderMCAtom"},
        {0x0FFA, "PptFooterMCAtom"},
        {0x0FFB, "PptExControlAtom"},
        {0x1004, "PptExMediaAtom"},
        {0x1011, "PptExOleObjStg"},
        {0x1012, "PptExCDAudioAtom"},
        {0x1013, "PptExWaveAudioEmbeddedAtom"},
        {0x1015, "PptRTFDateTimeMCAtom"},
        {0x1018, "PptExHyperlinkExtraAtom"},
        {0x1019, "PptBPTMacCharStyleAtom"},
        {0x101A, "PptBPTMacMasterCharStyleAtom"},
        {0x101C, "PptBPTMacDefaultCharStyleAtom"},
        {0x1770, "PptPrintOptions"},
        {0x1772, "PptPersistPtrIncrAtom"},
        {0x1785, "PptBPTMsoEnvelopeAtom"},
        {0x2710, "PptRulerIndentAtom"},
        {0x2711, "PptGScalingAtom"},
        {0x2712, "PptGRColorAtom"},
        {0x2714, "PptGLineAtom"},
        {0x2AFB, "PptBPTAnimTargetElementAtom"},
        {0x2B00, "PptBPTAnimAtom"},
        {0x2B01, "PptBPTUnknownAtomTempl<11009, 4>"},
        {0x2B03, "PptBPTAnimDeliveryDescriptorAtom"},
        {0x2B05, "PptBPTAnimChartOptionsAtom"},
        {0x2B09, "PptBPTAnimTextOptionsAtom"},
        {0x2EE1, "PptCommentAtom"},
        {0x2EE5, "PptBPTUnknownAtomTempl<12005, 8>"},
        {0x2EE6, "PptBPTUnknownAtomTempl<12006, 8>"},
        {0x2EE7, "PptBPTUnknownAtomTempl<12007, 8>"},
        {0x2EEA, "PptBPTUnknownAtomTempl<12010, 4>"},
        {0x2EEB, "PptBPTUnknownAtomTempl<12011, 8>"},
        {0x36B1, "PptReviewAtom"},
        {0xF127, "PptBPTAnimHeaderAtom"},
        {0xF128, "PptBPTUnknownAnimAtomTempl<61736, 4>"},
        {0xF129, "PptBPTAnim61737Atom"},
        {0xF133, "PptBPTAnimTargetAtom"},
        {0xF134, "PptBPTAnimAttributeAnimationAtom"},
        {0xF135, "PptBPTAnimColorAtom"},
        {0xF136, "PptBPTAnimFilterAtom"},
        {0xF137, "PptBPTAnimPathAtom"},
        {0xF138, "PptBPTAnimRotationAtom"},
        {0xF139, "PptBPTAnimScaleAtom"},
        {0xF13A, "PptBPTAnimSetAttributeAtom"},
        {0xF13B, "PptBPTUnknownAnimAtomTempl<61755, 2>"},
        {0xF140, "PptBPTUnknownAnimAtomTempl<61760, 5>"},
        {0xF141, "PptBPTUnknownAnimAtomTempl<61761, 5>"},
        {0xF142, "PptBPTAnimVariantAtom"},
        {0xF143, "PptBPTAnimKeyframeAtom"},
};

// Gives all tests the same initialised factory. It is built on first use and never deleted, so it
// outlives every object the tests create. Tests that need an uninitialised factory make their own.
PptObjectFactory& factory()
{
    static PptObjectFactory* f = [] {
        auto* made = new PptObjectFactory();
        // Without init() the factory has no sub-factory, and OfficeArt numbers such as 7 would
        // throw 1003 instead of giving an object.
        made->init();
        return made;
    }();
    return *f;
}

// The four table types whose clone is refused.
bool refusesClone(uint16_t type)
{
    // In table order of names: PptPersistPtrIncrAtom, PptDocRoutingSlip, PptBinaryTagBlipAtom and
    // PptCurrentUserAtom. CloneTable expects code 1009 for these and 0 for the rest, and
    // ClonesCopyEveryField skips them, so a change in what can be cloned has to be made here too.
    return type == 0x1772 || type == 0x0406 || type == 0x07F9 || type == 0x0FF6;
}

// Creates an object only to read its class name; the object is freed on return. A null result
// becomes the text "null", so it shows up as a plain mismatch instead of a crash.
std::string made(uint16_t type, uint8_t version)
{
    std::unique_ptr<EshObject> o(factory().createObject(type, version));
    return o ? PptObjectFactory::className(*o) : "null";
}

} // namespace

// Creates each listed type at version 0 and checks class, type and the state of a new record.
TEST(PptObjectFactory, RecordTypeTable)
{
    // Guards the list itself against lost rows. The number has to change with every row added or
    // removed; a type added to the factory alone is not noticed here.
    ASSERT_EQ(kTable.size(), 118u);
    for (const Row& row : kTable)
    {
        std::unique_ptr<EshObject> o(factory().createObject(row.type, 0));
        // An assertion, not an expectation, because the following lines dereference the object.
        ASSERT_TRUE(o) << std::hex << row.type;
        EXPECT_EQ(PptObjectFactory::className(*o), row.className) << std::hex << row.type;
        EXPECT_EQ(o->getType(), row.type);
        // New records: type and version only, no persist id.
        const EshRecord& r = dynamic_cast<const EshRecord&>(*o);
        // Everything but the type is zero: version, instance, length and offset. The reference
        // casts here throw std::bad_cast if a table class does not derive from EshRecord or
        // PptReferenceable.
        EXPECT_EQ(r.getHeader(), EshHeader(0, 0, row.type, 0, 0)) << std::hex << row.type;
        EXPECT_FALSE(dynamic_cast<const PptReferenceable&>(*o).hasId());
    }
}

// Covers numbers outside the table, table numbers at other versions, and a factory on which init()
// has not yet run.
TEST(PptObjectFactory, DispatchOfOtherNumbers)
{
    struct Case
    {
        uint16_t type;
        uint8_t version;
        const char* className;
    };
    // Some numbers appear with several versions to show when the version decides. 0x03E9 is a
    // PptContainer at 0xF but a PptDocumentAtom at 0 and 3, and 0x2EE0 is a PptCommentContainer at
    // 0xF but a PptAtom at 0. 0x36B3 and 0xF00D give the same class at 0 and 0xF.
    const std::vector<Case> cases = {
        {0x03E9, 0, "PptDocumentAtom"},
        {0x03E9, 0xF, "PptContainer"},
        {0x03E9, 3, "PptDocumentAtom"},
        {0x2EE0, 0xF, "PptCommentContainer"},
        {0x2EE0, 0, "PptAtom"},
        {0x36B3, 0, "PptAtom"},
        {0x36B3, 0xF, "PptAtom"},
        {0x138B, 0xF, "PptContainer"},
        {0, 0, "PptAtom"},
        {29, 0, "PptAtom"},
        {1, 0, "EshRoot"},
        {6, 0, "PptEshGroup"},
        {7, 0, "PptEshShape"},
        {12, 0, "PptEshBackground"},
        {0xF00D, 0, "PptEshClientTextBox"},
        {0xF00D, 0xF, "PptEshClientTextBox"},
        {0xF010, 0xF, "PptEshClientAnchor"},
        {0xF011, 0, "PptEshClientData"},
        {0xF004, 0xF, "EshContainer"},
        {0xF123, 0, "PptAtom"},
        {0xF127, 0, "PptBPTAnimHeaderAtom"},
        {0xFFFF, 0, "PptAtom"},
    };
    // The version is cast to int because a uint8_t would be streamed as a character. std::hex is
    // still in force, so 15 prints as "f".
    for (const Case& c : cases)
        EXPECT_EQ(made(c.type, c.version), c.className) << std::hex << c.type << " v" << int(c.version);
    // These two numbers must not fall back to the generic atom; the exact class is left open.
    EXPECT_NE(made(0xF122, 0), "PptAtom");
    EXPECT_NE(made(0xF000, 0xF), "PptAtom");

    // The static_cast is unchecked and relies on number 6 giving a PptEshGroup, as the table above
    // expects. A new group must already own its group record.
    std::unique_ptr<EshObject> group(factory().createObject(6, 0));
    EXPECT_NE(static_cast<PptEshGroup&>(*group).getGroupRecord(), nullptr);
    std::unique_ptr<EshObject> container(factory().createObject(0x03F0, 0xF));
    // A new container keeps the requested version 0xF in its header, while instance, length and
    // offset start at 0.
    EXPECT_EQ(static_cast<EshRecord&>(*container).getHeader(), EshHeader(0xF, 0, 0x03F0, 0, 0));

    // OfficeArt numbers need the sub-factory; init() twice keeps one.
    PptObjectFactory bare;
    EXPECT_EQ(bare.getEshObjectFactory(), nullptr);
    // The delete frees the object should the call return one instead of throwing, so a failing
    // check does not leak.
    EXPECT_EQ(codeOf([&] { delete bare.createObject(7, 0); }), 1003);
    EXPECT_EQ(codeOf([&] { delete bare.createObject(0xF004, 0xF); }), 1003);
    // Table atoms don't depend on the sub-factory, so this works before init().
    std::unique_ptr<EshObject> plain(bare.createObject(0x0FA0, 0));
    EXPECT_EQ(PptObjectFactory::className(*plain), "PptTextCharsAtom");
    bare.init();
    // The pointer is kept across the second init(): a replaced sub-factory would give a different
    // address.
    const PptEshObjectFactory* sub = bare.getEshObjectFactory();
    bare.init();
    EXPECT_EQ(bare.getEshObjectFactory(), sub);
}

// Clones each table type through the factory and checks class, header and id, then does the same
// for the objects that have no clone of their own class.
TEST(PptObjectFactory, CloneTable)
{
    for (const Row& row : kTable)
    {
        std::unique_ptr<EshObject> source(factory().createObject(row.type, 0));
        EshRecord& r = dynamic_cast<EshRecord&>(*source);
        // Instance 3, offset 4096 and, below, id 42 all differ from what a new record has (0, 0
        // and no id), so a clone that merely creates a fresh object can't pass.
        r.setHeader(EshHeader(0, 3, row.type, 0, 4096));
        dynamic_cast<PptReferenceable&>(*source).setId(42);
        const bool refuses = refusesClone(row.type);
        // Declared outside the lambda so that it can be checked afterwards. When cloneObject()
        // throws, reset() is never reached and the pointer stays empty, which the refused types
        // rely on below.
        std::unique_ptr<EshObject> clone;
        const int32_t code = codeOf([&] { clone.reset(factory().cloneObject(*source)); });
        if (refuses)
        {
            EXPECT_EQ(code, 1009) << std::hex << row.type;
            EXPECT_FALSE(clone);
            continue;
        }
        // Must come after the refused types have left the loop; past this point the clone is
        // dereferenced.
        ASSERT_EQ(code, 0) << std::hex << row.type;
        EXPECT_EQ(PptObjectFactory::className(*clone), row.className);
        EXPECT_NE(clone.get(), source.get());
        if (row.type == 0x07F0)
        {
            // The colour scheme's assignment copies its colours only: its
            // clone is a new record.
            EXPECT_EQ(dynamic_cast<EshRecord&>(*clone).getHeader(), EshHeader(0, 0, 0x07F0, 0, 0));
            EXPECT_FALSE(dynamic_cast<PptReferenceable&>(*clone).hasId());
            continue;
        }
        EXPECT_EQ(dynamic_cast<EshRecord&>(*clone).getHeader(), r.getHeader()) << std::hex << row.type;
        EXPECT_EQ(dynamic_cast<PptReferenceable&>(*clone).getId(), 42) << std::hex << row.type;
        EXPECT_TRUE(dynamic_cast<PptReferenceable&>(*clone).hasId());
    }

    // OfficeArt objects are never cloned.
    for (uint16_t type : {1, 6, 7, 0xF004, 0xF00B, 0xF122})
    {
        // 0xF004 is created with version 0xF, the version at which the dispatch test expects an
        // EshContainer; the other numbers use 0.
        std::unique_ptr<EshObject> source(factory().createObject(type, type == 0xF004 ? 0xF : 0));
        EXPECT_EQ(codeOf([&] { delete factory().cloneObject(*source); }), 1009) << std::hex << type;
    }
    // Containers and unknown atoms: a childless atom keeping the header.
    PptContainer slide(EshHeader(0xF, 0, 0x03EE, 400, 12));
    // Gives the source a child, so that a child count of 0 on the clone shows something was left
    // out.
    slide.addChild(EshHeader(0, 0, 0x03EF, 24, 20));
    PptCommentContainer comment(EshHeader(0xF, 1, 0x2EE0, 30, 90));
    PptAtom unknown(EshHeader(2, 7, 0x0FFF, 6, 8));
    // The casts give the braced list a single element type; without them the three different
    // pointer types would not compile.
    for (const EshRecord* source : {static_cast<const EshRecord*>(&slide), static_cast<const EshRecord*>(&comment),
                                    static_cast<const EshRecord*>(&unknown)})
    {
        std::unique_ptr<EshObject> clone(factory().cloneObject(*source));
        // The class changes but the header does not: the slide's clone is a PptAtom that still
        // carries version 0xF, length 400 and offset 12, with no children behind it.
        EXPECT_EQ(PptObjectFactory::className(*clone), "PptAtom");
        EXPECT_EQ(static_cast<EshRecord&>(*clone).getHeader(), source->getHeader());
        EXPECT_EQ(clone->getNumChildren(), 0u);
    }
}

// Every class that clones, field by field: a source whose every field differs
// from a new record's, its clone, and the clone once more after the source
// changed again in place (so the clone shares nothing with its source).
TEST(PptObjectFactory, ClonesCopyEveryField)
{
    // Cuts at the first '=', so "a=1" gives "a". A leading '~' stays part of the name, and text
    // without '=' is returned whole.
    const auto nameOf = [](const std::string& field) { return field.substr(0, field.find('=')); };
    for (const Row& row : kTable)
    {
        if (refusesClone(row.type))
            continue;
        // Adds the class name to each failure below, whose own messages name the field at most.
        SCOPED_TRACE(row.className);
        // Never filled: its list is the reference for the default values.
        std::unique_ptr<EshObject> fresh(factory().createObject(row.type, 0));
        std::unique_ptr<EshObject> source(factory().createObject(row.type, 0));
        ppttest::fillFields(*source);
        const std::vector<std::string> defaults = ppttest::listFields(*fresh);
        const std::vector<std::string> filled = ppttest::listFields(*source);
        // A record the probe can't reach lists as this single entry. Stopping here reports that
        // directly instead of treating the word as a field.
        ASSERT_NE(filled, std::vector<std::string>{"unprobed"});

        // A field left at its default would hide a copy that loses it.
        const std::set<std::string> defaultSet(defaults.begin(), defaults.end());
        // Name and value are looked up together: "x=0" is found if the new record also lists
        // "x=0", while "x=1" is not. Two different fields with equal values don't clash.
        for (const std::string& field : filled)
            EXPECT_EQ(defaultSet.count(field), 0u) << "not filled: " << field;

        // Fields marked '~' are left alone by the class's assignment: the
        // clone keeps a new record's value there (when a new record has the
        // field at all; an entry appended by the fill has no such value).
        std::unique_ptr<EshObject> clone(factory().cloneObject(*source));
        const std::vector<std::string> copied = ppttest::listFields(*clone);
        // Both lists are walked with one index below, so a difference in length has to end the
        // test first.
        ASSERT_EQ(copied.size(), filled.size());
        for (size_t i = 0; i < copied.size(); ++i)
        {
            ASSERT_EQ(nameOf(copied[i]), nameOf(filled[i]));
            if (filled[i].find('~') == std::string::npos)
            {
                EXPECT_EQ(copied[i], filled[i]);
                continue;
            }
            // Searched by name rather than by index, because entries appended by the fill can
            // shift positions between the two lists.
            for (const std::string& d : defaults)
            {
                if (nameOf(d) == nameOf(filled[i]))
                {
                    EXPECT_EQ(copied[i], d);
                }
            }
        }

        // The list in copied holds plain strings taken before this second fill, so it can't follow
        // the change. If clone and source shared an owned object, the clone's new list would
        // differ from it.
        ppttest::fillFields(*source);
        EXPECT_EQ(ppttest::listFields(*clone), copied);
    }
}

// Checks by hand what the probe tests in general: text, runs with tabs, member atoms and owned
// style lists. Here the text clone is the one changed, where the probe changes the source.
TEST(PptObjectFactory, ClonesShareNothingWithTheirSource)
{
    PptTextCharsAtom text(EshHeader(0, 0, 0x0FA0, 4, 300));
    text.m_text.append("ab", 2);
    text.setId(3);
    std::unique_ptr<EshObject> clone(factory().cloneObject(text));
    auto& copy = static_cast<PptTextCharsAtom&>(*clone);
    EXPECT_EQ(copy.m_text, text.m_text);
    // Growing the clone's text must leave the source at its 2 characters; a shared buffer or count
    // would show in the next check.
    copy.m_text.append("c", 1);
    EXPECT_EQ(text.m_text.m_ulCount, 2u);
    EXPECT_EQ(copy.getOffset(), 300u);
    EXPECT_EQ(copy.getId(), 3);

    PptStyleTextPropertyAtom style;
    PptParaRun para;
    para.m_properties.addTab(PptTab(1, 2));
    style.addParaRun(para);
    style.addCharRun(PptCharRun());
    std::unique_ptr<EshObject> styleClone(factory().cloneObject(style));
    auto& styleCopy = static_cast<PptStyleTextPropertyAtom&>(*styleClone);
    // Both tabs stem from the same PptTab(1, 2), so the two results can differ only by identity:
    // the clone must hold a tab of its own.
    EXPECT_NE(styleCopy.getParaRun(0).m_properties.getTab(0), style.getParaRun(0).m_properties.getTab(0));
    EXPECT_EQ(styleCopy.getCharRunCount(), 1u);

    PptGScalingAtom scaling;
    scaling.m_y.m_denominator = 9;
    // The member atom gets its own instance and offset 77, so the clone has to carry over the
    // member's header as well as its value 9.
    scaling.m_y.setHeader(EshHeader(0, 1, 0x0BD7, 8, 77));
    std::unique_ptr<EshObject> scalingClone(factory().cloneObject(scaling));
    EXPECT_EQ(static_cast<PptGScalingAtom&>(*scalingClone).m_y.m_denominator, 9);
    EXPECT_EQ(static_cast<PptGScalingAtom&>(*scalingClone).m_y.getOffset(), 77u);

    // Mac style lists: each style freed once, whichever goes first.
    for (bool sourceFirst : {true, false})
    {
        // Raw pointers, because the order of deletion is what is being tested and smart pointers
        // would fix it by scope.
        auto* source = new PptBPTMacMasterCharStyleAtom();
        source->addNewStyle();
        source->addNewStyle();
        source->m_masterValue = 5;
        EshObject* copyObject = factory().cloneObject(*source);
        auto* copyAtom = static_cast<PptBPTMacMasterCharStyleAtom*>(copyObject);
        EXPECT_EQ(copyAtom->getStyleCount(), 2u);
        EXPECT_EQ(copyAtom->m_masterValue, 5);
        // Compares addresses: equal styles are fine, the same style object in both lists is not.
        EXPECT_NE(&copyAtom->getStyle(0), &source->getStyle(0));
        // No expectation covers the deletes. If the lists shared a style, the second delete would
        // free it again, which shows as a crash or a heap checker report. Both orders run because
        // either side could be the one left with a freed style.
        if (sourceFirst)
        {
            delete source;
            delete copyObject;
        }
        else
        {
            delete copyObject;
            delete source;
        }
    }
}

}  // namespace ppt_object_factory_test
