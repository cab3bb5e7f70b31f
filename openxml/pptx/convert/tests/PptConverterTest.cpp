// The conversion of the open-XML presentation model into the engine: the
// order in which ids are drawn, the records of masters, slides and notes
// pages, progress, slide sizes, the font table and the pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engines/presentation/model/PZ_FontTable.h"
#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Notes.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/model/PZ_UtilsBuf.h"
#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/ppt/PptFilter.h"
#include "engines/presentation/ppt/PptNoProgress.h"
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBackground.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshDg.h"
#include "formats/officeart/EshPatriarch.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptDocumentAtom.h"
#include "formats/powerpoint/PptFontEntityAtom.h"
#include "formats/powerpoint/PptHeadersFootersAtom.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptSlideShowAtoms.h"
#include "formats/powerpoint/PptTextOnSlide.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/ProgressDivisor.h"
#include "openxml/pptx/convert/CharPropsConverter.h"
#include "openxml/pptx/convert/MasterTextStyles.h"
#include "openxml/pptx/convert/PZX_EngineConverter.h"
#include "openxml/pptx/convert/PptFontInfoProvider.h"
#include "openxml/pptx/convert/PptPresInfoProvider.h"
#include "openxml/pptx/convert/PptSlideInfoProvider.h"
#include "openxml/pptx/convert/PptSlideInitializer.h"
#include "openxml/pptx/model/PZX_ColorMap.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_Presentation.h"
#include "openxml/pptx/model/PZX_Theme.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZX_TextProps.h"
#include "platform/graphics/PgImage.h"

namespace {

using namespace ORX;
using namespace ORX::PZX_Engine;
using namespace ORX::PZX_Engine_Conv;
using ORX::PZEngine::PZ_Presentation;

// The blank presentation every conversion starts from, read by the .ppt
// filter as the .pptx filter reads it.
std::unique_ptr<PZ_Presentation> Blank()
{
    std::unique_ptr<PZ_Presentation> presentation(new PZ_Presentation);
    const std::string path = std::string(ZV_SOURCE_DIR) + "/openxml/pptx/filter/data/blank.ppt";
    FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(nullptr, file);
    if (!file)
        return presentation;
    std::unique_ptr<PptFilter::PptFilter> filter(PptFilter::PptFilter::NewPptL());
    std::vector<std::string> warnings;
    PptFilter::WarningList progress(warnings);
    bool password = false;
    filter->LoadFile(file, *presentation, progress, password);
    std::fclose(file);
    return presentation;
}

// A model of nLayouts[m] layouts on master m and slides on the layouts
// given by their index over all layouts; notes on the slides flagged.
struct Model
{
    PZX_Presentation presentation;
    std::vector<PZX_SlideLayout*> layouts;

    Model(const std::vector<int>& nLayouts, const std::vector<int>& slideLayouts, const std::vector<bool>& notes = {})
    {
        for (int count : nLayouts)
        {
            boost::shared_ptr<PZX_SlideMaster> master(new PZX_SlideMaster);
            for (int i = 0; i < count; ++i)
            {
                master->layouts.push_back(boost::shared_ptr<PZX_SlideLayout>(new PZX_SlideLayout(master.get())));
                layouts.push_back(master->layouts.back().get());
            }
            presentation.slideMasters.Append(master);
        }
        boost::shared_ptr<PZX_NotesMaster> notesMaster(new PZX_NotesMaster);
        presentation.notesMasters.Append(notesMaster);
        for (size_t i = 0; i < slideLayouts.size(); ++i)
        {
            boost::shared_ptr<PZX_Slide> slide(new PZX_Slide(layouts[slideLayouts[i]]));
            if (i < notes.size() && notes[i])
                slide->notes.reset(new PZX_SlideNotes(notesMaster.get(), slide.get()));
            presentation.slides.Append(slide);
        }
    }
};

class Fractions : public ProgressUpdater
{
public:
    void updateProgress(double fraction) override { values.push_back(fraction); }
    std::vector<double> values;
};

void Convert(const PZX_Presentation& model, PZ_Presentation& presentation, ProgressUpdater* sink = nullptr)
{
    ProgressDivisor divisor = {sink, 1, 0, 1};
    std::unique_ptr<PZX_EngineConverter> converter = PZX_EngineConverter::Create(model, presentation, divisor);
    converter->Convert();
}

std::vector<uint16_t> ChildTypes(const EshObject& record)
{
    std::vector<uint16_t> types;
    for (uint32_t i = 0; i < record.getNumChildren(); ++i)
        types.push_back(record.getChildType(i));
    return types;
}

TEST(PptConverter, ProgressOfTwoMastersAndThreeSlides)
{
    // Two layouts make two masters. A quarter for the view of the model
    // (a twelfth per slide), three sixteenths for the masters, nine for the
    // slides; each level ends exactly at the end of its share.
    Model model({2}, {0, 1, 1});
    std::unique_ptr<PZ_Presentation> presentation = Blank();
    Fractions fractions;
    Convert(model.presentation, *presentation, &fractions);
    const std::vector<double> expected = {1.0 / 12, 2.0 / 12, 0.25,   0.25, 0.25 + 0.1875 / 2, 0.4375, 0.4375,
                                          0.4375 + 0.5625 / 3, 0.4375 + 0.5625 * 2 / 3, 1.0, 1.0, 1.0};
    ASSERT_EQ(expected.size(), fractions.values.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(expected[i], fractions.values[i]) << i;

    // No slides: the masters still come, and the step still ends complete.
    // A second Convert adds nothing.
    Model empty({1}, {});
    std::unique_ptr<PZ_Presentation> other = Blank();
    Fractions alone;
    ProgressDivisor divisor = {&alone, 1, 0, 1};
    std::unique_ptr<PZX_EngineConverter> converter = PZX_EngineConverter::Create(empty.presentation, *other, divisor);
    converter->Convert();
    ASSERT_FALSE(alone.values.empty());
    EXPECT_DOUBLE_EQ(1.0, alone.values.back());
    converter->Convert();
    EXPECT_EQ(2u, other->MasterSlideCount());
    EXPECT_EQ(0u, other->SlideCount());
}

TEST(PptConverter, IdsAndReferencesInDrawingOrder)
{
    // One master of three layouts, two slides, notes on the second. The
    // blank presentation holds references 2 and 3 and no slide id: pairs
    // are drawn from (1, 4) on, in the order template, layout 1, its
    // master, layout 2, its master, layout 3, its master, slide 1, slide 2,
    // its notes; a master takes its layout's pair.
    Model model({3}, {1, 2}, {false, true});
    std::unique_ptr<PZ_Presentation> presentation = Blank();
    Convert(model.presentation, *presentation);

    ASSERT_EQ(4u, presentation->MasterSlideCount());
    EXPECT_EQ(0x80000000u, presentation->MasterSlide(0)->GetSlideId());
    const uint32_t masterIds[] = {0x80000002u, 0x80000004u, 0x80000006u};
    const uint32_t masterRefs[] = {5, 7, 9};
    for (uint32_t i = 0; i < 3; ++i)
    {
        const PZEngine::PZ_MasterSlide& master = *presentation->MasterSlide(i + 1);
        EXPECT_EQ(masterIds[i], master.GetSlideId()) << i;
        EXPECT_EQ(masterRefs[i], master.GetPersistRef()) << i;
        EXPECT_EQ(static_cast<int32_t>(masterRefs[i]), master.GetSlideContainer()->getId());
        EXPECT_EQ(masterRefs[i] * 1024 + 1, master.GetTopGroup()->getShapeID());
        // The background shape takes the id after the patriarch.
        EXPECT_EQ(masterRefs[i] * 1024 + 2, master.GetEshDg()->getLastShapeId());
        EXPECT_EQ(static_cast<int16_t>(masterRefs[i]), master.GetEshDg()->getInstance());
        EXPECT_EQ(static_cast<int32_t>(masterIds[i]), master.GetPersistAtom()->m_slideId);
        EXPECT_EQ(1, master.GetPptSlideAtom()->m_geometry);
        EXPECT_EQ(0, master.GetPptSlideAtom()->m_masterId);
    }

    ASSERT_EQ(2u, presentation->SlideCount());
    const PZEngine::PZ_Slide& first = *presentation->Slide(0);
    const PZEngine::PZ_Slide& second = *presentation->Slide(1);
    EXPECT_EQ(8u + 0x100, first.GetSlideId());
    EXPECT_EQ(11u, first.GetPersistRef());
    EXPECT_EQ(9u + 0x100, second.GetSlideId());
    EXPECT_EQ(12u, second.GetPersistRef());
    // A slide names the master made from its layout.
    EXPECT_EQ(static_cast<int32_t>(0x80000004u), first.GetPptSlideAtom()->m_masterId);
    EXPECT_EQ(static_cast<int32_t>(0x80000006u), second.GetPptSlideAtom()->m_masterId);
    EXPECT_EQ(presentation->MasterSlide(2).get(),
              presentation->FindMasterSlide(static_cast<uint32_t>(first.GetPptSlideAtom()->m_masterId)).get());
    EXPECT_EQ(11u * 1024 + 1, first.GetTopGroup()->getShapeID());

    // The notes: their own pair, linked as the .ppt reader links them.
    ASSERT_FALSE(first.GetNoteSlide());
    EXPECT_EQ(0u, first.GetPptSlideAtom()->m_notesId);
    const Smart_ptr<PZEngine::PZ_Notes>& notes = second.GetNoteSlide();
    ASSERT_TRUE(notes);
    EXPECT_EQ(10u + 0x100, notes->GetSlideId());
    EXPECT_EQ(13u, notes->GetPersistRef());
    EXPECT_EQ(10u + 0x100, second.GetPptSlideAtom()->m_notesId);
    const PptNotesAtom* notesAtom = dynamic_cast<const PptNotesAtom*>(notes->GetSlideAtom());
    ASSERT_NE(nullptr, notesAtom);
    EXPECT_EQ(second.GetSlideId(), notesAtom->m_slideId);
    EXPECT_EQ(presentation->Slide(1).get(), presentation->FindSlide(notesAtom->m_slideId).get());
    EXPECT_EQ(static_cast<int32_t>(10u + 0x100), notes->GetPersistAtom()->m_slideId);

    // New ids and references come after every converted one.
    EXPECT_EQ(14u, presentation->GetNextSlideRef());
    EXPECT_EQ(9u + 0x100 + 1, presentation->GetNextSlideId());
    EXPECT_EQ(10u + 0x100 + 1, presentation->GetNextNotesSlideId());
}

TEST(PptConverter, RecordsOfASlideMasterAndNotesPage)
{
    Model model({1}, {0}, {true});
    std::unique_ptr<PZ_Presentation> presentation = Blank();
    Convert(model.presentation, *presentation);
    const PZEngine::PZ_Slide& slide = *presentation->Slide(0);

    // Record of the slide container, then of its drawing: type, and the
    // child headers recorded in it.
    const PptContainer& container = *slide.GetSlideContainer();
    const PZEngine::PZ_Object& background = *slide.GetBackground();
    const struct
    {
        const EshObject* record;
        uint16_t type;
        std::vector<uint16_t> children;
    } rows[] = {
        {&container, 0x03EE, {0x03EF, 0x07F0, 0x040C, 0x1388}},
        {slide.GetDrawingContainer(), 0x040C, {1}},
        {slide.GetEshDrawingContainer(), 0xF002,
         {0xF008, 0xF003, background.getEshObject()->getType()}},
        {slide.GetGroupContainer(), 0xF003, {}},
        {slide.GetProgTags()->getEshObject(), 0x1388, {}},
        {slide.GetHeadersFooters()->getEshObject(), 0x0FD9, {}},
    };
    for (const auto& row : rows)
    {
        ASSERT_NE(nullptr, row.record);
        EXPECT_EQ(row.type, row.record->getType());
        EXPECT_EQ(row.children, ChildTypes(*row.record)) << std::hex << row.type;
    }

    const PptSlideAtom& atom = *slide.GetPptSlideAtom();
    EXPECT_EQ(2, atom.getVersion());
    EXPECT_EQ(0, atom.m_geometry);
    for (int32_t ph : atom.m_placeholders)
        EXPECT_EQ(0, ph);
    EXPECT_TRUE(atom.m_followMasterObjects);
    EXPECT_TRUE(atom.m_followMasterScheme);
    EXPECT_TRUE(atom.m_followMasterBackground);
    EXPECT_EQ(0u, slide.GetEshDg()->getShapeCount());
    EXPECT_EQ(0u, slide.NumChildren());

    // Headers and footers: one atom, every flag clear.
    ASSERT_EQ(1u, slide.GetHeadersFooters()->NumChildren());
    const PptHeadersFootersAtom* flags =
        dynamic_cast<const PptHeadersFootersAtom*>(slide.GetHeadersFooters()->GetChild(0)->getEshObject());
    ASSERT_NE(nullptr, flags);
    EXPECT_FALSE(flags->m_hasDate || flags->m_hasTodayDate || flags->m_hasUserDate || flags->m_hasSlideNumber ||
                 flags->m_hasHeader || flags->m_hasFooter);
    // The programmable tag "___PPT10" with an empty data container.
    ASSERT_EQ(1u, slide.GetProgTags()->NumChildren());
    const PZEngine::PZ_Object& tag = *slide.GetProgTags()->GetChild(0);
    EXPECT_EQ(0x138A, tag.getEshObject()->getType());
    ASSERT_EQ(2u, tag.NumChildren());
    const PptCString* name = dynamic_cast<const PptCString*>(tag.GetChild(0)->getEshObject());
    ASSERT_NE(nullptr, name);
    EXPECT_EQ(std::u16string(u"___PPT10"),
              std::u16string(reinterpret_cast<const char16_t*>(name->m_text.m_pBuffer), name->m_text.m_ulCount));
    EXPECT_EQ(0x138B, tag.GetChild(1)->getEshObject()->getType());
    // The outline: the persist atom alone, which it owns.
    ASSERT_NE(nullptr, slide.GetOutlineText());
    ASSERT_EQ(1u, slide.GetOutlineText()->m_count);
    EXPECT_EQ(slide.GetPersistAtom(), slide.GetOutlineText()->m_vector[0]);
    EXPECT_EQ(0, slide.GetPersistAtom()->m_textCount);
    EXPECT_EQ(slide.GetPersistRef(), slide.GetPersistAtom()->m_persistId);

    // The master: its container, and a copy of its persist atom in the
    // document's master list beside the blank master's.
    const PZEngine::PZ_MasterSlide& master = *presentation->MasterSlide(1);
    EXPECT_EQ(0x03F8, master.GetSlideContainer()->getType());
    // Its title, body and other text styles follow the slide atom.
    EXPECT_EQ((std::vector<uint16_t>{0x03EF, 0x0FA3, 0x0FA3, 0x0FA3, 0x07F0, 0x040C}),
              ChildTypes(*master.GetSlideContainer()));
    PZEngine::PZ_Object& list = *Utils::GetChild(*presentation->GetDocument(), 0x0FF0, 0);
    ASSERT_EQ(2u, list.NumChildren());
    EXPECT_EQ((std::vector<uint16_t>{0x03F3, 0x03F3}), ChildTypes(*list.getEshObject()));
    const PptSlidePersistAtom* entry = dynamic_cast<const PptSlidePersistAtom*>(list.GetChild(1)->getEshObject());
    ASSERT_NE(nullptr, entry);
    EXPECT_NE(master.GetPersistAtom(), entry);
    EXPECT_EQ(master.GetPersistAtom()->m_persistId, entry->m_persistId);
    EXPECT_EQ(master.GetPersistAtom()->m_slideId, entry->m_slideId);

    // The notes page: container, notes atom, colour scheme, drawing; no
    // tags, headers or outline.
    const PZEngine::PZ_Notes& notes = *slide.GetNoteSlide();
    EXPECT_EQ(0x03F0, notes.GetSlideContainer()->getType());
    EXPECT_EQ((std::vector<uint16_t>{0x03F1, 0x07F0, 0x040C}), ChildTypes(*notes.GetSlideContainer()));
    EXPECT_EQ(1, notes.GetSlideAtom()->getVersion());
    EXPECT_EQ(nullptr, notes.GetProgTags());
    EXPECT_EQ(nullptr, notes.GetHeadersFooters());
}

TEST(PptConverter, SlideSizeAndFirstSlideNumber)
{
    const struct
    {
        uint64_t emu, units;
    } sizes[] = {{9144000, 5760}, {6858000, 4320}, {12192000, 7680}, {1587, 0}, {1588, 1}, {51206400, 32256}};
    for (const auto& s : sizes)
        EXPECT_EQ(s.units, PptPresInfoProviderImpl::ConvertSize(s.emu)) << s.emu;

    const struct
    {
        unsigned int cx, cy;
        int32_t first;
        int width, height;
        int16_t recorded;
        uint32_t sizeType; // the document atom's: the blank's on-screen show, or a custom size
        uint64_t notesCx, notesCy;
        int32_t notesWidth, notesHeight; // none stated: the blank's
    } decks[] = {{9144000, 6858000, 1, 5760, 4320, 1, 0, 6858000, 9144000, 4320, 5760},
                 {12192000, 6858000, 5, 7680, 4320, 5, 6, 0, 0, 4762, 6735},
                 {914400, 51206400, 0x12345, 576, 32256, 0x2345, 6, 7772400, 10058400, 4896, 6336},
                 {9144000, 6858000, 1, 5760, 4320, 1, 0, ST_PositiveSize2D::kLimit, 914400, 0x7FFFFFFF, 576}};
    for (const auto& d : decks)
    {
        Model model({1}, {0});
        model.presentation.sldSz.cx = d.cx;
        model.presentation.sldSz.cy = d.cy;
        model.presentation.firstSlideNum = d.first;
        model.presentation.notesSz.cx = d.notesCx;
        model.presentation.notesSz.cy = d.notesCy;
        std::unique_ptr<PZ_Presentation> presentation = Blank();
        Convert(model.presentation, *presentation);
        EXPECT_EQ(d.width, presentation->SlideWidth());
        EXPECT_EQ(d.height, presentation->SlideHeight());
        const PptDocumentAtom* atom = dynamic_cast<const PptDocumentAtom*>(
            Utils::GetChild(*presentation->GetDocument(), PptDocumentAtom::RecordType, 0)->getEshObject());
        ASSERT_NE(nullptr, atom);
        EXPECT_EQ(d.recorded, atom->m_firstSlideNumber);
        // The size a .ppt save writes is the deck's.
        EXPECT_EQ(d.width, atom->m_slideSize[0]);
        EXPECT_EQ(d.height, atom->m_slideSize[1]);
        EXPECT_EQ(d.sizeType, atom->m_slideSizeType);
        EXPECT_EQ(d.notesWidth, atom->m_notesSize[0]);
        EXPECT_EQ(d.notesHeight, atom->m_notesSize[1]);
    }
}

TEST(PptConverter, SlidesWithoutAMasterOfTheirLayout)
{
    // A layout no master lists (the reader refuses such a slide; the
    // conversion does not rely on it): the slide takes the first master.
    Model model({2, 1}, {2});
    PZX_SlideMaster stray;
    PZX_SlideLayout layout(&stray);
    boost::shared_ptr<PZX_Slide> slide(new PZX_Slide(&layout));
    model.presentation.slides.Append(slide);
    std::unique_ptr<PZ_Presentation> presentation = Blank();
    Convert(model.presentation, *presentation);
    ASSERT_EQ(4u, presentation->MasterSlideCount());
    ASSERT_EQ(2u, presentation->SlideCount());
    EXPECT_EQ(static_cast<int32_t>(presentation->MasterSlide(3)->GetSlideId()),
              presentation->Slide(0)->GetPptSlideAtom()->m_masterId);
    EXPECT_EQ(static_cast<int32_t>(presentation->MasterSlide(1)->GetSlideId()),
              presentation->Slide(1)->GetPptSlideAtom()->m_masterId);

    // A master without layouts makes no master; without any master a slide
    // names none and follows nothing.
    PZX_Presentation bare;
    bare.slides.Append(slide);
    std::unique_ptr<PZ_Presentation> lone = Blank();
    Convert(bare, *lone);
    EXPECT_EQ(1u, lone->MasterSlideCount());
    const PptSlideAtom& atom = *lone->Slide(0)->GetPptSlideAtom();
    EXPECT_EQ(0, atom.m_masterId);
    EXPECT_FALSE(atom.m_followMasterObjects);
    EXPECT_FALSE(atom.m_followMasterScheme);
}

// The eight colours of the page's current scheme, and its background fill's
// type and colour.
std::string SchemeOf(const PZEngine::PZ_SlideBase& page)
{
    if (page.GetColorSchemeCount() == 0)
        return "none";
    const PptColorSchemeAtom& atom = *page.GetColorScheme(page.GetColorSchemeCount() - 1);
    std::string out;
    for (const CsColour& c : atom.m_colours)
    {
        char text[16]; // four digits a channel: the fields are 16 bits wide
        std::snprintf(text, sizeof text, " %02X%02X%02X", c.red, c.green, c.blue);
        out += text;
    }
    return out.substr(1);
}

std::string BackgroundOf(const PZEngine::PZ_SlideBase& page)
{
    const EshFill& fill = static_cast<const EshBackground&>(*page.GetBackground()->getEshObject()).getFill();
    if (!fill.isFillTypeSet() || !fill.isColorSet())
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%d %02X%02X%02X", fill.getFillType(), fill.getColor().getRed(),
                  fill.getColor().getGreen(), fill.getColor().getBlue());
    return text;
}

// The theme colours of Office's default theme: lt1 white, dk1 black unless
// given.
void SetThemeColours(PZX_SlideMaster& master, uint32_t light = 0xFFFFFF, uint32_t dark = 0x000000)
{
    const uint32_t rgb[12] = {light,    0xE7E6E6, dark,     0x44546A, 0x4472C4, 0xED7D31,
                              0xA5A5A5, 0xFFC000, 0x5B9BD5, 0x70AD47, 0x0563C1, 0x954F72};
    for (int i = 0; i < 12; ++i)
    {
        PZX_RgbColorHex* c = new PZX_RgbColorHex;
        c->val = rgb[i];
        master.theme->clrScheme->colors[i].reset(c);
    }
}

PZX_ColorSpec* SchemeColour(PZX_SchemeColor::SchemeColorVal val)
{
    PZX_SchemeColor* color = new PZX_SchemeColor;
    color->val = val;
    return color;
}

boost::shared_ptr<PZX_SlideBackground> SolidBackground(PZX_ColorSpec* color)
{
    boost::shared_ptr<PZX_SlideBackground> bg(new PZX_SlideBackground);
    bg->bgPr.reset(new PZX_BackgroundProps);
    PZX_SolidFillProperty* fill = new PZX_SolidFillProperty;
    fill->SetColorSpec(boost::shared_ptr<PZX_ColorSpec>(color));
    bg->bgPr->fill.reset(fill);
    return bg;
}

// A mapping that puts the dark colours behind and the light ones in front.
boost::shared_ptr<PZX_ColorMap> DarkMap()
{
    boost::shared_ptr<PZX_ColorMap> dark(new PZX_ColorMap);
    dark->Set(PZX_ColorMap::bg1, PZX_ColorScheme::dk1);
    dark->Set(PZX_ColorMap::tx1, PZX_ColorScheme::lt1);
    dark->Set(PZX_ColorMap::bg2, PZX_ColorScheme::dk2);
    dark->Set(PZX_ColorMap::tx2, PZX_ColorScheme::lt2);
    return dark;
}

TEST(PptConverter, ColourSchemesAndBackgroundsOfPages)
{
    // One master whose theme has colours, its background bg1; its layout
    // maps bg to dark and tx to light. Slide 0 keeps the layout's map,
    // slide 1 has a background of its own, slide 2 maps colours as usual.
    Model model({1}, {0, 0, 0});
    PZX_SlideMaster& master = *model.presentation.slideMasters.GetContainer()[0];
    SetThemeColours(master);
    master.bg = SolidBackground(SchemeColour(PZX_SchemeColor::bg1));
    model.layouts[0]->SetColorMap(DarkMap());
    PZX_RgbColorHex* own = new PZX_RgbColorHex;
    own->val = 0xFFEECC;
    model.presentation.slides.GetContainer()[1]->bg = SolidBackground(own);
    model.presentation.slides.GetContainer()[2]->SetColorMap(boost::shared_ptr<PZX_ColorMap>(new PZX_ColorMap));
    std::unique_ptr<PZ_Presentation> presentation = Blank();
    Convert(model.presentation, *presentation);

    // The master made from the layout: the theme's bg1, tx1, bg2, tx2,
    // accent1, accent2, hlink and folHlink through the layout's map, and
    // the master's background through it too.
    const char* darkScheme = "000000 FFFFFF 44546A E7E6E6 4472C4 ED7D31 0563C1 954F72";
    const char* lightScheme = "FFFFFF 000000 E7E6E6 44546A 4472C4 ED7D31 0563C1 954F72";
    ASSERT_EQ(2u, presentation->MasterSlideCount());
    EXPECT_EQ(darkScheme, SchemeOf(*presentation->MasterSlide(1)));
    EXPECT_EQ("0 000000", BackgroundOf(*presentation->MasterSlide(1)));
    const struct
    {
        const char* scheme;
        bool followScheme, followBackground;
        const char* background;
    } rows[] = {
        {darkScheme, true, true, "0 000000"},
        {darkScheme, true, false, "0 FFEECC"},
        // Its own map: its own scheme, and the master's bg1 background
        // drawn with it.
        {lightScheme, false, false, "0 FFFFFF"},
    };
    ASSERT_EQ(3u, presentation->SlideCount());
    for (uint32_t i = 0; i < 3; ++i)
    {
        const PZEngine::PZ_Slide& slide = *presentation->Slide(i);
        EXPECT_EQ(rows[i].scheme, SchemeOf(slide)) << i;
        EXPECT_EQ(rows[i].followScheme, slide.GetPptSlideAtom()->m_followMasterScheme) << i;
        EXPECT_EQ(rows[i].followBackground, slide.GetPptSlideAtom()->m_followMasterBackground) << i;
        EXPECT_EQ(rows[i].background, BackgroundOf(slide)) << i;
        // The renderer draws with the scheme it finds by following the links.
        EXPECT_EQ(rows[i].scheme, SchemeOf(*(rows[i].followScheme ? static_cast<const PZEngine::PZ_SlideBase*>(
                                                                         presentation->MasterSlide(1).get())
                                                                   : &slide)));
    }
}

// Pages that nothing gives a background are light, the theme's lt1, under
// any mapping: a slide or layout that maps bg1 to dark with no background
// anywhere (LibreOffice shows such a slide white, its text light) is not
// painted black; a background the slide sets itself still takes its map.
TEST(PptConverter, PagesWithoutABackgroundStayLightUnderADarkMap)
{
    Model model({2}, {0, 1, 1, 1});
    PZX_SlideMaster& master = *model.presentation.slideMasters.GetContainer()[0];
    SetThemeColours(master);
    model.layouts[0]->SetColorMap(DarkMap());
    std::vector<boost::shared_ptr<PZX_Slide>>& slides = model.presentation.slides.GetContainer();
    slides[1]->SetColorMap(DarkMap());
    slides[3]->SetColorMap(DarkMap());
    slides[3]->bg = SolidBackground(SchemeColour(PZX_SchemeColor::bg1));
    std::unique_ptr<PZ_Presentation> presentation = Blank();
    Convert(model.presentation, *presentation);

    const char* darkScheme = "000000 FFFFFF 44546A E7E6E6 4472C4 ED7D31 0563C1 954F72";
    const char* lightScheme = "FFFFFF 000000 E7E6E6 44546A 4472C4 ED7D31 0563C1 954F72";
    const struct
    {
        const char* what;
        const char* scheme;
        const char* background;
    } rows[] = {
        {"on the dark layout", darkScheme, "0 FFFFFF"},
        {"mapping dark itself", darkScheme, "0 FFFFFF"},
        {"mapping as usual", lightScheme, "0 FFFFFF"},
        {"mapping dark, its own bg1 background", darkScheme, "0 000000"},
    };
    ASSERT_EQ(4u, presentation->SlideCount());
    for (uint32_t i = 0; i < 4; ++i)
    {
        const PZEngine::PZ_Slide& slide = *presentation->Slide(i);
        EXPECT_EQ(rows[i].scheme, SchemeOf(slide)) << rows[i].what;
        EXPECT_EQ(rows[i].background, BackgroundOf(slide)) << rows[i].what;
    }
    for (uint32_t m = 0; m < presentation->MasterSlideCount(); ++m)
        EXPECT_EQ("0 FFFFFF", BackgroundOf(*presentation->MasterSlide(m))) << "master " << m;
}

// A theme whose first light colour is not white leaves a page that nothing
// gives a background white all the same, under the usual mapping and under
// a dark one (LibreOffice shows all such slides white); a background the
// slide sets itself takes the theme's colour through its map.
TEST(PptConverter, PagesWithoutABackgroundAreWhiteWhateverTheTheme)
{
    Model model({2}, {0, 1, 1, 1});
    PZX_SlideMaster& master = *model.presentation.slideMasters.GetContainer()[0];
    SetThemeColours(master, 0xFFD8A0, 0x203040);
    model.layouts[1]->SetColorMap(DarkMap());
    std::vector<boost::shared_ptr<PZX_Slide>>& slides = model.presentation.slides.GetContainer();
    slides[2]->SetColorMap(DarkMap());
    slides[3]->bg = SolidBackground(SchemeColour(PZX_SchemeColor::bg1));
    std::unique_ptr<PZ_Presentation> presentation = Blank();
    Convert(model.presentation, *presentation);

    const char* rows[][2] = {
        {"mapping as usual", "0 FFFFFF"},
        {"on the dark layout", "0 FFFFFF"},
        {"mapping dark itself", "0 FFFFFF"},
        {"its own bg1 background on the dark layout", "0 203040"},
    };
    ASSERT_EQ(4u, presentation->SlideCount());
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(rows[i][1], BackgroundOf(*presentation->Slide(i))) << rows[i][0];
    for (uint32_t m = 0; m < presentation->MasterSlideCount(); ++m)
        EXPECT_EQ("0 FFFFFF", BackgroundOf(*presentation->MasterSlide(m))) << "master " << m;
}

// The background shape of every converted page takes an id of the page's
// block after its other shapes, as the drawing's last id (it was 0, an id
// of no drawing).
TEST(PptConverter, BackgroundShapesTakeAnIdOfTheirPage)
{
    Model model({1}, {0, 0});
    std::unique_ptr<PZ_Presentation> presentation = Blank();
    Convert(model.presentation, *presentation);
    std::vector<const PZEngine::PZ_SlideBase*> pages;
    for (uint32_t i = 0; i < presentation->SlideCount(); ++i)
        pages.push_back(presentation->Slide(i).get());
    for (uint32_t i = 0; i < presentation->MasterSlideCount(); ++i)
        pages.push_back(presentation->MasterSlide(i).get());
    ASSERT_EQ(4u, pages.size());
    for (const PZEngine::PZ_SlideBase* page : pages)
    {
        const uint32_t background =
                static_cast<const EshBackground&>(*page->GetBackground()->getEshObject()).getContentData().getSp().getShapeId();
        const uint32_t patriarch = page->GetTopGroup()->getShapeID();
        EXPECT_GT(background, patriarch);
        EXPECT_EQ(patriarch / 1024, background / 1024);
        EXPECT_EQ(page->GetEshDg()->getLastShapeId(), background);
    }
}

TEST(PptConverter, ShapeIdsStayInTheirPagesBlock)
{
    Model model({1}, {0});
    std::unique_ptr<PZ_Presentation> presentation = Blank();
    PptSlideIdGeneratorImpl generator(*presentation);
    PptSlideInfoProviderImpl slide(generator, model.presentation.slides.Get(0));
    const uint32_t ref = slide.GetRefId();
    EXPECT_EQ(ref * 1024 + 1, slide.GetPatriarchShapeId());
    uint32_t id = 0;
    for (uint32_t i = 0; i < 1022; ++i)
        id = slide.ReserveShapeId();
    EXPECT_EQ(ref * 1024 + 1023, id);
    // The block is used up: the next id opens a block of a fresh reference.
    PptSlideInfoProviderImpl next(generator, model.presentation.slides.Get(0));
    const uint32_t continued = slide.ReserveShapeId();
    EXPECT_EQ((next.GetRefId() + 1) * 1024 + 1, continued);
    EXPECT_EQ(continued, slide.GetDrawingGroupLastShapeId());
}

TEST(PptConverter, MissingRecordsOfTheBlankPresentation)
{
    Model model({1}, {0});
    PZ_Presentation empty;
    try
    {
        Convert(model.presentation, empty);
        ADD_FAILURE() << "converted without a document";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(1003, e.m_code);
    }
    EXPECT_EQ(0u, empty.MasterSlideCount());
}

TEST(PptFontTables, TypefacesInFirstUseOrder)
{
    PptFontCollectionInfoProviderImpl collection;
    PptFontInfoProviderBuilderImpl builder(collection);
    auto font = [](const char16_t* face, uint16_t charset) {
        PZX_TextFont f;
        for (const char16_t* p = face; *p; ++p)
            f.typeface.push_back(*p);
        f.charset = charset;
        return f;
    };
    const struct
    {
        const char16_t* face;
        uint16_t charset;
        uint32_t index;
    } rows[] = {{u"A", 0, 0}, {u"B", 0, 1}, {u"A", 2, 0}, {u"C", 0, 2},
                {u"", 0, 3},  {u"a", 0, 4}, {u"", 1, 3},  {u"B", 128, 1}};
    for (const auto& r : rows)
        EXPECT_EQ(r.index, builder.Build(font(r.face, r.charset)));
    ASSERT_EQ(5u, collection.GetFontsCount());
    const char16_t* faces[] = {u"A", u"B", u"C", u"", u"a"};
    for (uint32_t i = 0; i < 5; ++i)
    {
        const zvstring& name = collection.GetFont(i).GetFaceName();
        EXPECT_EQ(std::u16string(faces[i]), std::u16string(name.begin(), name.end()));
    }
}

TEST(PptFontTables, ThemeFontsNameTheThemesTypefaces)
{
    PptFontCollectionInfoProviderImpl collection;
    PptFontInfoProviderBuilderImpl builder(collection);
    auto font = [](const char16_t* face) {
        PZX_TextFont f;
        for (const char16_t* p = face; *p; ++p)
            f.typeface.push_back(*p);
        return f;
    };
    PZX_FontScheme scheme;
    scheme.majorFont.latin = font(u"Major");
    scheme.minorFont.latin = font(u"Minor");
    scheme.minorFont.ea = font(u"Minor EA");
    // Without a theme the names are typefaces like any other.
    EXPECT_EQ(0u, builder.Build(font(u"+mn-lt")));
    builder.SetThemeFonts(&scheme);
    // A theme font shares the index of the typeface it names; one the theme
    // leaves empty (the minor complex script) and names that only look
    // alike stay as written.
    const struct
    {
        const char16_t* face;
        uint32_t index;
    } rows[] = {{u"Minor", 1}, {u"+mn-lt", 1}, {u"+mj-lt", 2}, {u"+mn-ea", 3}, {u"+mn-cs", 4},
                {u"+mx-lt", 5}, {u"+mj-lt ", 6}, {u"Major", 2}};
    for (const auto& r : rows)
        EXPECT_EQ(r.index, builder.Build(font(r.face))) << r.index;
    const char16_t* faces[] = {u"+mn-lt", u"Minor", u"Major", u"Minor EA", u"+mn-cs", u"+mx-lt", u"+mj-lt "};
    ASSERT_EQ(7u, collection.GetFontsCount());
    for (uint32_t i = 0; i < 7; ++i)
    {
        const zvstring& name = collection.GetFont(i).GetFaceName();
        EXPECT_EQ(std::u16string(faces[i]), std::u16string(name.begin(), name.end()));
    }
}

TEST(PptFontTables, EmptyThemeFontsLeaveTheInheritedFont)
{
    PptFontCollectionInfoProviderImpl collection;
    PptFontInfoProviderBuilderImpl builder(collection);
    auto font = [](const char16_t* face) {
        PZX_TextFont f;
        for (const char16_t* p = face; *p; ++p)
            f.typeface.push_back(*p);
        return f;
    };
    PZX_FontScheme first, second;
    first.minorFont.latin = font(u"Calibri");
    second.minorFont.latin = font(u"Georgia");
    second.minorFont.cs = font(u"Tahoma");
    // A run naming the minor fonts in every slot: the latin font and, the
    // east Asian slot being empty, the complex script's font set, each as
    // the theme of the page being converted names it.
    const PZX_TextFont latin = font(u"+mn-lt"), ea = font(u"+mn-ea"), cs = font(u"+mn-cs");
    const struct
    {
        const PZX_FontScheme* theme;
        const char16_t* latin;
        const char16_t* eastAsian; // null: not set
    } pages[] = {{&first, u"Calibri", nullptr}, {&second, u"Georgia", u"Tahoma"}, {nullptr, u"+mn-lt", u"+mn-ea"}};
    for (const auto& page : pages)
    {
        builder.SetThemeFonts(page.theme);
        PptFonts fonts;
        CharPropsConverterUtils::ConvertFonts(fonts, &latin, &ea, &cs, nullptr, builder);
        ASSERT_TRUE(fonts.typeface.IsSet());
        const zvstring& name = collection.GetFont(uint32_t(fonts.typeface.Get())).GetFaceName();
        EXPECT_EQ(std::u16string(page.latin), std::u16string(name.begin(), name.end()));
        EXPECT_EQ(page.eastAsian != nullptr, fonts.eastAsianTypeface.IsSet());
        if (page.eastAsian && fonts.eastAsianTypeface.IsSet())
        {
            const zvstring& ean = collection.GetFont(uint32_t(fonts.eastAsianTypeface.Get())).GetFaceName();
            EXPECT_EQ(std::u16string(page.eastAsian), std::u16string(ean.begin(), ean.end()));
        }
    }
    // The first theme names no complex-script font: nothing set.
    builder.SetThemeFonts(&first);
    PptFonts none;
    CharPropsConverterUtils::ConvertFonts(none, nullptr, nullptr, &cs, nullptr, builder);
    EXPECT_FALSE(none.eastAsianTypeface.IsSet());
}

TEST(PptFontTables, FontsCopyAndMerge)
{
    PptFonts set;
    set.typeface.Set(1);
    set.eastAsianTypeface.Set(3);
    PptFonts other;
    other.typeface.Set(7);
    other.ansiTypeface.Set(8);

    PptFonts merged = set;
    merged.Merge(other, false);
    EXPECT_EQ(1, merged.typeface.Get());
    EXPECT_EQ(8, merged.ansiTypeface.Get());
    EXPECT_EQ(3, merged.eastAsianTypeface.Get());
    merged.Merge(other, true);
    EXPECT_EQ(7, merged.typeface.Get());
    EXPECT_EQ(3, merged.eastAsianTypeface.Get());
    // Assignment copies presence too: an unset index unsets the target's.
    merged = other;
    EXPECT_FALSE(merged.eastAsianTypeface.IsSet());

    PptFontStyleRef ref;
    PptFontStyleRef lender;
    lender.fonts.Set(other);
    ref.Merge(lender, false);
    ASSERT_TRUE(ref.fonts.IsSet());
    EXPECT_EQ(7, ref.fonts.Get().typeface.Get());
}

// A presentation view with fonts and pictures of the test's choosing.
class FixedPresentation : public PptPresInfoProvider
{
public:
    CsPoint<long> GetSlidesSize() const override { return CsPoint<long>(5760, 4320); }
    CsPoint<long> GetNotesSize() const override { return CsPoint<long>(0, 0); }
    uint32_t GetSlidesCount() const override { return 0; }
    int32_t GetFirstSlideNum() const override { return 1; }
    const PZX_Engine::PZX_PresentationShowProps* GetShowProps() const override { return show.get(); }
    const PptSlideInfoProvider& GetSlideInfoProvider(uint32_t) const override { throw CsException(1005); }
    uint32_t GetMasterInfoProvidersCount() const override { return 0; }
    const PptMasterInfoProvider& GetMasterInfoProvider(uint32_t) const override { throw CsException(1005); }
    const PptFontCollectionInfoProvider& GetFontCollInfoProvider() const override { return fonts; }
    const PptMasterTextStyleInfoProvider& GetDefaultTextStyle() const override { return defaults; }
    uint32_t GetImagesCount() const override { return static_cast<uint32_t>(images.size()); }
    const PptImageInfoProvider& GetImageInfoProvider(uint32_t i) const override { return *images[i]; }

    PptFontCollectionInfoProviderImpl fonts;
    PptMasterTextStyleInfoProviderImpl defaults;
    std::vector<std::unique_ptr<PptImageInfoProviderImpl>> images;
    std::unique_ptr<PZX_Engine::PZX_PresentationShowProps> show;
};

// The package's show settings replace the blank's slide show flags: looping,
// advancing by timings, animations and narration; without them the blank's
// stay (advancing by timings, the rest off).
TEST(PptPresentationInitializer, ShowSettingsReplaceTheBlanks)
{
    const auto flags = [](const PZ_Presentation& presentation) {
        PZEngine::PZ_Object* child = Utils::GetChild(*presentation.GetDocument(), PptSSDocInfoAtom::RecordType, 0);
        const PptSSDocInfoAtom* atom = child ? dynamic_cast<const PptSSDocInfoAtom*>(child->getEshObject()) : nullptr;
        if (!atom)
            return std::string("none");
        return std::string(atom->m_autoAdvance ? "timings" : "-") + (atom->m_skipBuilds ? " no-animation" : "") +
               (atom->m_skipNarration ? " no-narration" : "") + (atom->m_loop ? " loop" : "");
    };
    const struct
    {
        bool given, loop, timings, animation, narration;
        const char* expected;
    } rows[] = {
        {false, false, false, false, false, "timings"},
        {true, false, true, true, true, "timings"},
        {true, true, false, true, true, "- loop"},
        {true, false, true, false, false, "timings no-animation no-narration"},
    };
    for (const auto& row : rows)
    {
        std::unique_ptr<PZ_Presentation> presentation = Blank();
        FixedPresentation view;
        if (row.given)
        {
            view.show.reset(new PZX_Engine::PZX_PresentationShowProps);
            view.show->loop = row.loop;
            view.show->useTimings = row.timings;
            view.show->showAnimation = row.animation;
            view.show->showNarration = row.narration;
        }
        PptPresentationInitializer initializer(*presentation, view);
        initializer.InitPresentation();
        EXPECT_EQ(row.expected, flags(*presentation)) << row.expected;
    }
}

TEST(PptPresentationInitializer, FontTableReplacesTheBlanks)
{
    std::unique_ptr<PZ_Presentation> presentation = Blank();
    ASSERT_EQ(3u, presentation->FontTable().FontCount());
    FixedPresentation view;
    PptFontInfoProviderBuilderImpl builder(view.fonts);
    PZX_TextFont font;
    for (const char* face : {"Liberation Sans", "DejaVu Serif", "Noto Sans Mono"})
    {
        font.typeface.clear();
        for (const char* p = face; *p; ++p)
            font.typeface.push_back(static_cast<unsigned char>(*p));
        font.charset = 77;
        builder.Build(font);
    }
    PptPresentationInitializer initializer(*presentation, view);
    initializer.InitPresentation();

    PZEngine::PZ_Object& environment = *Utils::GetChild(*presentation->GetDocument(), 0x03F2, 0);
    PZEngine::PZ_Object& collection = *Utils::GetChild(environment, 0x07D5, 0);
    ASSERT_EQ(3u, collection.NumChildren());
    EXPECT_EQ((std::vector<uint16_t>{0x0FB7, 0x0FB7, 0x0FB7}), ChildTypes(*collection.getEshObject()));
    ASSERT_EQ(3u, presentation->FontTable().FontCount());
    const char16_t* names[] = {u"Liberation Sans", u"DejaVu Serif", u"Noto Sans Mono"};
    for (uint32_t i = 0; i < 3; ++i)
    {
        const PptFontEntityAtom* atom = dynamic_cast<const PptFontEntityAtom*>(collection.GetChild(i)->getEshObject());
        ASSERT_NE(nullptr, atom);
        // Each entity at its index, in the collection and in the table the
        // writer writes from.
        EXPECT_EQ(static_cast<int16_t>(i), atom->getInstance());
        const PZEngine::PZ_FontEntity* written =
            dynamic_cast<const PZEngine::PZ_FontEntity*>(presentation->FontTable().Font(i).get());
        ASSERT_NE(nullptr, written);
        EXPECT_EQ(static_cast<int16_t>(i), written->getRecord()->getInstance());
        const CsString& face = atom->getFaceName();
        EXPECT_EQ(std::u16string(names[i]),
                  std::u16string(reinterpret_cast<const char16_t*>(face.m_pBuffer), face.m_ulCount));
        EXPECT_EQ(1, atom->m_charSet);
        EXPECT_EQ(0, atom->m_pitchAndFamily);
        const CsString table = presentation->FontTable().GetFontName(i);
        EXPECT_EQ(std::u16string(names[i]),
                  std::u16string(reinterpret_cast<const char16_t*>(table.m_pBuffer), table.m_ulCount));
    }
}

// A little-endian TIFF of one row of 8-bit grey pixels, uncompressed, made
// here entry by entry.
std::vector<unsigned char> GreyTiff(const std::vector<unsigned char>& row)
{
    std::vector<unsigned char> t = {'I', 'I', 42, 0, 8, 0, 0, 0};
    auto put16 = [&t](uint32_t v) {
        t.push_back(static_cast<unsigned char>(v));
        t.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    const uint32_t entries = 8, pixels = 8 + 2 + entries * 12 + 4;
    const uint32_t tags[entries][3] = {
        {256, 3, static_cast<uint32_t>(row.size())}, // width
        {257, 3, 1},                                  // length
        {258, 3, 8},                                  // bits per sample
        {259, 3, 1},                                  // no compression
        {262, 3, 1},                                  // black is zero
        {273, 4, pixels},                             // strip offset
        {278, 3, 1},                                  // rows per strip
        {279, 4, static_cast<uint32_t>(row.size())},  // strip bytes
    };
    put16(entries);
    for (const auto& tag : tags)
    {
        put16(tag[0]);
        put16(tag[1]);
        put32(1);
        if (tag[1] == 3)
        {
            put16(tag[2]);
            put16(0);
        }
        else
            put32(tag[2]);
    }
    put32(0);
    t.insert(t.end(), row.begin(), row.end());
    return t;
}

TEST(PptImageInfoProvider, TiffPictureBecomesPng)
{
    // A TIFF part (of no kind the package reader names) is drawn and stored
    // as the PNG of its pixels; one that does not decode stays unknown, and
    // the model keeps the bytes it read either way.
    const std::vector<unsigned char> tiff = GreyTiff({0, 255, 128});
    PZX_PictureData picture;
    picture.type = PZX_PictureData::unknown;
    picture.data.reset(new PZ_Utils::Buf);
    picture.data->Copy(tiff.data(), static_cast<uint32_t>(tiff.size()));
    const PptImageInfoProviderImpl provider(picture);
    EXPECT_EQ(EshBlipType_png, provider.GetImageType());
    const std::unique_ptr<PZ_Utils::Buf> png = provider.GetImageData();
    const pg::ImageRef image = pg::Image::fromPng(png->GetData(), png->GetSize());
    ASSERT_TRUE(image);
    ASSERT_EQ(3, image->width());
    ASSERT_EQ(1, image->height());
    EXPECT_EQ(0xFF000000u, image->pixel(0, 0));
    EXPECT_EQ(0xFFFFFFFFu, image->pixel(1, 0));
    EXPECT_EQ(0xFF808080u, image->pixel(2, 0));
    EXPECT_EQ(tiff.size(), picture.data->GetSize());

    PZX_PictureData damaged;
    damaged.type = PZX_PictureData::unknown;
    damaged.data.reset(new PZ_Utils::Buf);
    damaged.data->Copy(tiff.data(), 12);
    const PptImageInfoProviderImpl stays(damaged);
    EXPECT_EQ(EshBlipType_unknown, stays.GetImageType());
    EXPECT_EQ(12u, stays.GetImageData()->GetSize());
}

TEST(PptPresentationInitializer, PicturesAreBlipsFromOne)
{
    std::vector<std::unique_ptr<PZX_PictureData>> pictures;
    const struct
    {
        PZX_PictureData::BlipType type;
        uint32_t size;
        EshBlipTypeEnums blip;
        uint32_t entrySize;
    } rows[] = {{PZX_PictureData::png, 1000, EshBlipType_png, 1025},
                {PZX_PictureData::jpeg, 40, EshBlipType_jpeg, 65},
                {PZX_PictureData::gif, 30, EshBlipType_png, 55},
                {PZX_PictureData::bmp, 20, EshBlipType_dib, 45},
                {PZX_PictureData::unknown, 10, EshBlipType_unknown, 35},
                {PZX_PictureData::emf, 100, EshBlipType_emf, 158},
                {PZX_PictureData::wmf, 60, EshBlipType_wmf, 118}};
    FixedPresentation view;
    for (const auto& r : rows)
    {
        pictures.emplace_back(new PZX_PictureData);
        pictures.back()->type = r.type;
        pictures.back()->data.reset(new PZ_Utils::Buf(r.size));
        pictures.back()->data->m_data[0] = static_cast<unsigned char>(r.size);
        view.images.emplace_back(new PptImageInfoProviderImpl(*pictures.back()));
    }
    std::unique_ptr<PZ_Presentation> presentation = Blank();
    PptPresentationInitializer initializer(*presentation, view);
    initializer.InitPresentation();

    PZEngine::PZ_ImageList& list = presentation->GetImageList();
    ASSERT_EQ(sizeof rows / sizeof rows[0], list.getImages().size());
    for (uint32_t i = 0; i < sizeof rows / sizeof rows[0]; ++i)
    {
        Smart_ptr<PZEngine::PZ_ImageBase> image = list.GetImage(i + 1);
        ASSERT_TRUE(image) << i;
        EXPECT_FALSE(image->isFromFile());
        Smart_ptr<PZEngine::PZ_Image> bytes = image->getImage();
        EXPECT_EQ(rows[i].blip, bytes->getType()) << i;
        EXPECT_EQ(rows[i].size, bytes->getSize()) << i;
        EXPECT_EQ(rows[i].size & 0xFF, bytes->getBuffer()[0]);
        EXPECT_EQ(rows[i].blip == EshBlipType_emf || rows[i].blip == EshBlipType_wmf,
                  bytes->getMetafileAttributes().hasValue()) << i;
        EshBSE* entry = image->getBSE();
        ASSERT_NE(nullptr, entry);
        EXPECT_EQ(entry, image->getBSE());
        EXPECT_EQ(rows[i].entrySize, entry->getSize()) << i;
        EXPECT_EQ(static_cast<int16_t>(rows[i].blip), entry->getInstance());
        // The model keeps its own bytes.
        EXPECT_EQ(rows[i].size, pictures[i]->data->GetSize());
    }
    EXPECT_EQ(sizeof rows / sizeof rows[0] + 1, list.GetNextID());

    // No pictures leave the list as it was.
    std::unique_ptr<PZ_Presentation> plain = Blank();
    FixedPresentation none;
    PptPresentationInitializer(*plain, none).InitPresentation();
    EXPECT_TRUE(plain->GetImageList().getImages().empty());
}

} // namespace
