// Bullet styles merged from the "___PPT9" tags of masters, of the document's
// outline text properties and of the shape, over records built here, and the
// numbering of a LibreOffice-made file against what LibreOffice reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/renderer/PptBulletStyleResolver.h"
#include "engines/presentation/renderer/PptCache.h"
#include "engines/presentation/renderer/PptTextStyleResolver.h"
#include "engines/presentation/renderer/tests/RendererTestSupport.h"
#include "formats/officeart/EshIterator.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptBinaryTagBlipAtom.h"
#include "formats/powerpoint/PptBulletStyle.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptMasterBulletStyleAtom.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "formats/powerpoint/PptProgBinaryTag.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptSmallTextAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"

namespace ppt_bullet_style_resolver_test {

using namespace ORX::PZEngine;
using namespace ORX::PZEngine::Renderer;
using ORX::Smart_ptr;
using renderertest::add;

namespace {

const uint32_t kSlideId = 256;

PptBulletStyle numbered(int32_t scheme, int16_t start)
{
    PptBulletStyle style;
    style.m_mask = PptBulletStyle::NumberedDefined | PptBulletStyle::SchemeDefined;
    style.m_numberedFlag = 1;
    style.m_scheme = scheme;
    style.m_startNumber = start;
    return style;
}

// A picture bullet index alone (as LibreOffice writes it), or with the
// numbering flags defined and off.
PptBulletStyle picture(int16_t index, bool notNumbered = false)
{
    PptBulletStyle style;
    style.m_mask = PptBulletStyle::PictureDefined | (notNumbered ? PptBulletStyle::NumberedDefined : 0);
    style.m_numberedFlag = 0;
    style.m_pictureIndex = index;
    return style;
}

PptBulletStyle scheme(int32_t value)
{
    PptBulletStyle style;
    style.m_mask = PptBulletStyle::SchemeDefined;
    style.m_scheme = value;
    style.m_startNumber = 1;
    return style;
}

// A programmable-tags container holding a "___PPT9" tag; answers the tag's
// data container.
PZ_Object* ppt9(PZ_Object& tags)
{
    PZ_Object* tag = add(tags, new PptProgBinaryTag);
    PptCString* name = new PptCString;
    name->m_text.append(PptProgBinaryTag::getPPT_97());
    add(*tag, name);
    return add(*tag, new PptContainer(0x138B));
}

PptTxBulletStyleAtom* txStyles(const std::vector<PptBulletStyle>& styles)
{
    PptTxBulletStyleAtom* atom = new PptTxBulletStyleAtom;
    for (const PptBulletStyle& s : styles)
        atom->addBulletStyle(s);
    return atom;
}

// A presentation whose document has a list container; its "___PPT9" tag
// data is documentData (null: no tag).
struct Document
{
    Document(bool withTag)
    {
        PZ_Object* document = renderertest::object(new PptContainer(0x03E8));
        presentation.SetDocument(document);
        PZ_Object* list = add(*document, new PptContainer(0x07D0));
        if (withTag)
            documentData = ppt9(*add(*list, new PptContainer(0x1388)));
        cache.fillDocumentIterators(presentation, hooks);
    }

    // A master with the id naming masterOf; its tag holds the 4013 atoms
    // given as (instance, level styles).
    void master(uint32_t id, int32_t masterOf,
                const std::vector<std::pair<int16_t, std::vector<PptBulletStyle>>>& atoms)
    {
        Smart_ptr<PZ_MasterSlide> m(PZ_MasterSlide::NewL());
        m->SetSlideId(id);
        PptSlideAtom* atom = new PptSlideAtom;
        atom->m_masterId = masterOf;
        m->SetSlideAtom(atom);
        if (!atoms.empty())
        {
            PZ_Object* tags = renderertest::object(new PptContainer(0x1388));
            m->SetProgTags(tags);
            PZ_Object* data = ppt9(*tags);
            for (const auto& a : atoms)
            {
                PptMasterBulletStyleAtom* styles = new PptMasterBulletStyleAtom;
                styles->setInstance(a.first);
                for (const PptBulletStyle& s : a.second)
                    styles->addBulletStyle(s);
                add(*data, styles);
            }
        }
        presentation.appendMasterSlide(m);
    }

    // The outline text properties: a header (slide id, text type, instance)
    // followed by its styles.
    PZ_Object* outline()
    {
        if (!outlineProps)
            outlineProps = add(*documentData, new PptContainer(0x0FAE));
        return outlineProps;
    }
    void outlineEntry(uint32_t slideId, uint32_t textType, int16_t instance, const std::vector<PptBulletStyle>& styles)
    {
        PptOutlineBulletAtom* header = new PptOutlineBulletAtom;
        header->m_slideId = slideId;
        header->m_textType = textType;
        header->setInstance(instance);
        add(*outline(), header);
        add(*outline(), txStyles(styles));
    }

    PptBulletStyle apply(uint32_t masterId, const PptStyleTextPropertyAtom* styleAtom = nullptr,
                         uint32_t position = 0, int16_t level = 0)
    {
        PptBulletStyle style;
        resolver.applyBulletStyle(style, position, styleAtom, PptTextType_body, 0, level, kSlideId, masterId,
                                  presentation);
        return style;
    }

    PZ_Presentation presentation;
    PptCache cache;
    renderertest::FakeHooks hooks;
    PptBulletStyleResolver resolver{cache, hooks};
    PZ_Object* documentData = nullptr;
    PZ_Object* outlineProps = nullptr;
};

// A style atom of character runs of the lengths, each with the bullet-style
// index given.
std::unique_ptr<PptStyleTextPropertyAtom> charRuns(const std::vector<std::pair<uint32_t, uint16_t>>& runs)
{
    std::unique_ptr<PptStyleTextPropertyAtom> atom(new PptStyleTextPropertyAtom);
    for (const auto& r : runs)
    {
        PptCharRun run;
        run.m_length = r.first;
        run.m_properties.m_style = static_cast<uint16_t>(r.second << 10 | PptCharProperty::Bold);
        atom->addCharRun(run);
    }
    return atom;
}

} // namespace

TEST(PptBulletStyleResolver, NoTagsLeaveTheStyleAsConstructed)
{
    Document d(false);
    d.master(0x80000000u, 0, {});
    const PptBulletStyle style = d.apply(0x80000000u);
    EXPECT_EQ(0, style.m_mask);
    EXPECT_EQ(3, style.m_scheme);
    EXPECT_EQ(-1, style.m_pictureIndex);
    // No picture bullet collection: an iterator at its end, never null.
    std::unique_ptr<EshIterator<PptBinaryTagBlipAtom>> bullets(d.resolver.graphicBullet(1));
    ASSERT_NE(nullptr, bullets);
    EXPECT_TRUE(bullets->isAtEnd());
}

TEST(PptBulletStyleResolver, LayersMergeMasterSlideAndShape)
{
    Document d(true);
    // The main master numbers the body; the title master over it sets a
    // picture bullet: a slide on the title master gets both.
    d.master(1, 0, {{PptTextType_title, {scheme(1)}}, {PptTextType_body, {numbered(7, 4), numbered(9, 1)}}});
    d.master(2, 1, {{PptTextType_body, {picture(2)}}});
    {
        const PptBulletStyle style = d.apply(2);
        EXPECT_EQ(1, style.m_numberedFlag);
        EXPECT_EQ(7, style.m_scheme);
        EXPECT_EQ(4, style.m_startNumber);
        EXPECT_EQ(2, style.m_pictureIndex);
        // Level 1 takes the master's second level.
        EXPECT_EQ(9, d.apply(2, nullptr, 0, 1).m_scheme);
        // An id that names no master: no master layer.
        EXPECT_EQ(0, d.apply(99).m_mask);
    }
    // The slide layer: the first header of the slide, text type and instance.
    d.outlineEntry(kSlideId + 1, PptTextType_body, 0, {scheme(10)});
    d.outlineEntry(kSlideId, PptTextType_title, 0, {scheme(11)});
    d.outlineEntry(kSlideId, PptTextType_body, 0, {scheme(12), scheme(13), scheme(14)});
    d.outlineEntry(kSlideId, PptTextType_body, 0, {scheme(15)});
    d.resolver.reset(); // the outline text properties are looked up again
    std::unique_ptr<PptStyleTextPropertyAtom> runs = charRuns({{5, 0}, {5, 2}});
    // A paragraph in a run of index 0 uses entry 0 of the slide's styles.
    EXPECT_EQ(12, d.apply(1, runs.get(), 0).m_scheme);
    EXPECT_EQ(14, d.apply(1, runs.get(), 5).m_scheme);
    // The shape's own styles win for the index; past the runs the index is 0.
    d.cache.takeBulletStyleAtom(txStyles({scheme(20), picture(1, true), scheme(22)}));
    std::unique_ptr<PptTxBulletStyleAtom> owned(d.cache.getBulletStyleAtom());
    const PptBulletStyle shape = d.apply(1, runs.get(), 7);
    EXPECT_EQ(22, shape.m_scheme);
    EXPECT_EQ(1, shape.m_numberedFlag); // from the master
    EXPECT_EQ(20, d.apply(1, runs.get(), 10).m_scheme);
    const PptBulletStyle pictureBullet = d.apply(1, charRuns({{5, 1}}).get(), 0);
    EXPECT_TRUE(pictureBullet.isGraphical()); // the shape's style turns the numbering off
    EXPECT_EQ(1, pictureBullet.m_pictureIndex);
    d.cache.takeBulletStyleAtom(nullptr);

    // Picture bullets: offset by the index, at the first picture bullet atom.
    PZ_Object* collection = add(*d.documentData, new PptContainer(0x07F8));
    std::vector<EshObject*> atoms;
    for (int i = 0; i < 3; ++i)
        atoms.push_back(add(*collection, new PptBinaryTagBlipAtom)->getEshObject());
    d.resolver.reset(); // the collection is looked up again
    const std::pair<int16_t, EshObject*> rows[] = {{0, atoms[0]}, {2, atoms[2]}, {3, nullptr}, {-1, nullptr}};
    for (const auto& row : rows)
    {
        std::unique_ptr<EshIterator<PptBinaryTagBlipAtom>> at(d.resolver.graphicBullet(row.first));
        EXPECT_EQ(row.second, at->isAtEnd() ? nullptr : at->getObject()) << row.first;
    }
}

// A master keeps its styles per text type: every text of the type takes
// them, whatever its header's instance (PowerPoint numbers a slide's texts
// there: the second text of a two-column slide is instance 2).
TEST(PptBulletStyleResolver, MasterStylesFollowTheTextType)
{
    Document d(true);
    d.master(1, 0, {{PptTextType_body, {scheme(5)}}, {PptTextType_halfBody, {picture(0, true)}}});
    struct Row
    {
        PptTextType type;
        int16_t instance;
        int16_t picture;
        int32_t scheme;
    };
    const Row rows[] = {{PptTextType_halfBody, 1, 0, 3},
                        {PptTextType_halfBody, 2, 0, 3},
                        {PptTextType_body, 7, -1, 5},
                        {PptTextType_title, 1, -1, 3}};
    for (const Row& row : rows)
    {
        PptBulletStyle style;
        d.resolver.applyBulletStyle(style, 0, nullptr, row.type, row.instance, 0, kSlideId, 1, d.presentation);
        EXPECT_EQ(row.picture, style.m_pictureIndex) << row.type << " " << row.instance;
        EXPECT_EQ(row.scheme, style.m_scheme) << row.type << " " << row.instance;
    }
}

TEST(PptBulletStyleResolver, MalformedChainsEnd)
{
    Document d(true);
    d.master(5, 5, {{PptTextType_body, {numbered(3, 2)}}}); // names itself
    d.master(6, 7, {{PptTextType_body, {scheme(4)}}});      // 6 and 7 name each other
    d.master(7, 6, {{PptTextType_body, {picture(1)}}});
    d.outlineEntry(0xFFFFFFF0u, PptTextType_body, 0, {scheme(9)}); // a slide that is not there
    d.outlineEntry(kSlideId, PptTextType_body, 0, {});             // no style for the index
    add(*d.outline(), new PptOutlineBulletAtom);                    // a header with nothing after it
    const PptBulletStyle self = d.apply(5);
    EXPECT_EQ(3, self.m_scheme);
    EXPECT_EQ(2, self.m_startNumber);
    const PptBulletStyle pair = d.apply(6);
    EXPECT_EQ(4, pair.m_scheme);
    EXPECT_EQ(1, pair.m_pictureIndex);
    EXPECT_EQ(0, d.apply(0).m_mask);
    EXPECT_EQ(0, d.apply(5, nullptr, 0, -1).m_mask & PptBulletStyle::NumberedDefined); // a negative level
}

namespace {

// The paragraphs of the slide's text boxes against read_lo_bullets.py's
// lines, one by one: their levels, texts and numbering as drawn: a paragraph
// is numbered where it has a bullet and its merged style numbers it.
void checkNumberingAgainstLibreOffice(const std::string& name, uint32_t slideNumber, int numbered, int pictures)
{
    const std::string file = renderertest::kRendererData + name;
    const PythonOutput read = runPythonScript("engines/presentation/renderer/tests/read_lo_bullets.py",
                                              file + " --slide " + std::to_string(slideNumber));
    ASSERT_EQ(0, read.status) << read.out;
    const auto theirs = outputLines(read.out, "para");

    renderertest::LoadedPpt ppt(file);
    PZ_Slide& slide = *ppt.presentation().Slide(slideNumber - 1);
    const PptSlideAtom* slideAtom = dynamic_cast<const PptSlideAtom*>(slide.GetSlideAtom());
    ASSERT_NE(nullptr, slideAtom);
    PptCache cache;
    renderertest::FakeHooks hooks;
    cache.fillDocumentIterators(ppt.presentation(), hooks);
    PptBulletStyleResolver resolver(cache, hooks);
    PptTextStyleResolver textStyles(ppt.presentation(), ppt.factory());
    const uint32_t masterId = static_cast<uint32_t>(slideAtom->m_masterId);
    size_t next = 0;
    int numberedSeen = 0, picturesSeen = 0;
    for (uint32_t s = 0; s < slide.NumChildren(); ++s)
    {
        PZ_Object& shape = *slide.GetChild(s);
        const PZ_Object* box = shape.GetChildByType(0xF00D);
        if (!box)
            continue;
        // The shape's own styles, as the shape renderer caches them.
        PptTxBulletStyleAtom* shapeStyles = nullptr;
        if (PZ_Object* data = shape.GetChildByType(0xF011))
        {
            PptShapeEshObjectIterator on(data);
            std::unique_ptr<EshIterator<EshObject>> tag(findProgBinaryTag(on, 0, PptProgBinaryTag::getPPT_97()));
            std::unique_ptr<EshIterator<EshObject>> tagData(tag ? progBinaryTagData(*tag) : nullptr);
            if (tagData)
            {
                std::unique_ptr<EshIterator<EshObject>> styles(tagData->getTypedChildrenIterator<EshObject>(0, 0x0FAC, 0));
                if (!styles->isAtEnd())
                    shapeStyles = dynamic_cast<PptTxBulletStyleAtom*>(styles->getObject());
            }
        }
        cache.takeBulletStyleAtom(shapeStyles);
        const PptTextHeaderAtom* header = dynamic_cast<const PptTextHeaderAtom*>(box->GetChildByType(0x0F9F)->getEshObject());
        const PptTextCharsAtom* chars = dynamic_cast<const PptTextCharsAtom*>(box->GetChildByType(0x0FA0)->getEshObject());
        const PptStyleTextPropertyAtom* runs =
            dynamic_cast<const PptStyleTextPropertyAtom*>(box->GetChildByType(0x0FA1)->getEshObject());
        ASSERT_TRUE(header && chars && runs);
        const PptTextType textType = static_cast<PptTextType>(header->m_textType);
        const CsString& text = chars->m_text;
        for (uint32_t start = 0; start < text.m_ulCount;)
        {
            uint32_t end = start;
            while (end < text.m_ulCount && text.m_pBuffer[end] != 13)
                ++end;
            // The paragraph run holding the paragraph's first character.
            const PptParaRun* paraRun = nullptr;
            for (uint32_t r = 0, at = 0; r < runs->getParaRunCount(); at += runs->getParaRun(r++).m_length)
                if (start >= at && start < at + runs->getParaRun(r).m_length)
                {
                    paraRun = &runs->getParaRun(r);
                    break;
                }
            const uint16_t level = paraRun ? static_cast<uint16_t>(paraRun->m_level) : 0;
            // Whether the paragraph has a bullet at all, as the renderer
            // finds it: the master's style of the text type under the run's
            // own format. The merged bullet style numbers only such a one.
            PptParaProperty para;
            try
            {
                textStyles.applyDefaults(para, textType, level > 4 ? 4 : level, masterId);
            }
            catch (const CsException&) // a level the master's style lacks
            {
                textStyles.applyDefaults(para, textType, 0, masterId);
            }
            if (paraRun)
                para.apply(paraRun->m_properties);
            const bool bulleted = para.m_bulletFlags & PptParaProperty::HasBullet;
            PptBulletStyle style;
            resolver.applyBulletStyle(style, start, runs, textType, header->getInstance(), static_cast<int16_t>(level),
                                      slide.GetSlideId(), masterId, ppt.presentation());
            SCOPED_TRACE(testing::Message() << "shape " << s << " paragraph at " << start);
            ASSERT_LT(next, theirs.size()) << read.out;
            const std::vector<std::string>& line = theirs[next++]; // para SHAPE LEVEL TYPE START HEX
            EXPECT_EQ(std::to_string(level), line[2]);
            std::string units;
            for (uint32_t i = start; i < end; ++i)
            {
                char hex[8];
                std::snprintf(hex, sizeof hex, "%04X", text.m_pBuffer[i]);
                units += hex;
            }
            EXPECT_EQ(units, line.size() > 5 ? line[5] : std::string());
            const bool isNumbered =
                bulleted && (style.m_mask & PptBulletStyle::NumberedDefined) && (style.m_numberedFlag & 1);
            const int kind = std::stoi(line[3]);
            // LibreOffice gives no numbering rules (-1) to a paragraph
            // without a bullet.
            EXPECT_EQ(kind != -1, bulleted);
            if (kind == 8) // a picture bullet: LibreOffice writes its index alone
            {
                EXPECT_TRUE(style.m_mask & PptBulletStyle::PictureDefined);
                EXPECT_FALSE(isNumbered);
                std::unique_ptr<EshIterator<PptBinaryTagBlipAtom>> blip(resolver.graphicBullet(style.m_pictureIndex));
                EXPECT_FALSE(blip->isAtEnd());
                ++picturesSeen;
                start = end + 1;
                continue;
            }
            EXPECT_FALSE(style.isGraphical());
            // Numbering kinds of LibreOffice: 0 A, 1 a, 2 I, 3 i, 4 arabic;
            // 6 a character bullet and -1 none are not numbered.
            EXPECT_EQ(kind >= 0 && kind <= 4, isNumbered);
            if (isNumbered)
            {
                ++numberedSeen;
                CsString label;
                style.getListBulletString(0, label);
                std::string digits;
                for (uint32_t i = 0; i < label.m_ulCount; ++i)
                    digits += static_cast<char>(label.m_pBuffer[i]);
                const char first = digits.find_first_of("1aAiI") == std::string::npos
                                       ? '?'
                                       : digits[digits.find_first_of("1aAiI")];
                const int ours = first == 'A' ? 0 : first == 'a' ? 1 : first == 'I' ? 2 : first == 'i' ? 3 : 4;
                EXPECT_EQ(kind, ours) << digits;
                EXPECT_EQ(line[4], std::to_string(style.m_startNumber));
            }
            start = end + 1;
        }
    }
    EXPECT_EQ(theirs.size(), next);
    EXPECT_EQ(numbered, numberedSeen);
    EXPECT_EQ(pictures, picturesSeen);
}

} // namespace

// The merged style of every paragraph of bullets.ppt's text boxes has the
// numbering LibreOffice reads from the same file: numbered or not, the
// numbering kind and the start number. On masterbullets.ppt's slides the
// masters number every text box, titles included: the bulleted paragraphs
// take the numbering (slide 2 its master's, slide 3 its own), the title and
// the upright text, which have no bullet, none; slide 3 has a picture, whose
// empty text has no level.
TEST(PptBulletStyleResolver, NumberingOfALibreOfficeFileAgreesWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const struct
    {
        const char* file;
        uint32_t slide; // from 1
        int numbered, pictures;
    } cases[] = {{"bullets.ppt", 1, 7, 1}, {"masterbullets.ppt", 2, 4, 0}, {"masterbullets.ppt", 3, 3, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.file << " slide " << c.slide);
        checkNumberingAgainstLibreOffice(c.file, c.slide, c.numbered, c.pictures);
    }
}

} // namespace ppt_bullet_style_resolver_test
