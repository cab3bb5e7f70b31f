// The slide renderer's texts: field texts for a fixed time, field markers
// replaced with the runs kept in step, spacing and alignment of paragraphs,
// the turn of vertical text, and LibreOffice-made slides drawn whole (master
// placeholders with their fields, outline texts, text boxes) against
// LibreOffice's pictures of them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/renderer/PZ_PptObjectProvider.h"
#include "engines/presentation/renderer/PptRenderer.h"
#include "engines/presentation/renderer/tests/RendererTestSupport.h"
#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "formats/metafile/tests/RecordingDriver.h"
#include "formats/officeart/EshColorScheme.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptBulletStyle.h"
#include "formats/powerpoint/PptCharProperty.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptDocumentAtom.h"
#include "formats/powerpoint/PptFieldAtoms.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptTextOnSlide.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/ImageDiff.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/PgContext.h"

namespace ppt_renderer_text_test {

using namespace ORX::PZEngine;
using namespace ORX::PZEngine::Renderer;

struct TextDevice
{
    TextDevice(const PZ_Presentation& presentation, int width)
        : frame(0, 0, presentation.SlideWidth() > 0 ? presentation.SlideWidth() : 5760,
                presentation.SlideHeight() > 0 ? presentation.SlideHeight() : 4320),
          height(static_cast<int>(std::lround(double(width) * frame[3] / frame[2]))),
          driver(MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(width - 1, height - 1)))
    {
        dc.Init(*driver);
        dc.m_transform.SetViewTransform(CsMatrix2D<double>(1, 0, 0, -1, 0, height));
        driver->SetViewBox(dc, frame[0], frame[1], frame[2], frame[3]);
    }
    ~TextDevice() { driver->Done(dc); }

    CsRect<int32_t> frame;
    int height;
    std::unique_ptr<MfiPhoneGdiDeviceDriver> driver;
    MfGdiDeviceContext dc;
};


class NoTextPictures : public EshObjectProvider
{
public:
    MfGdiRasterBitmap* retrieveBitmapFromBlip(MfGdiIDeviceDriver&, uint32_t, MfGdiRasterBitmap::Orientation,
                                              EshBlipTypeEnums&) override
    {
        return nullptr;
    }
};

// A presentation of one slide whose document numbers slides from 7.
struct OneSlide
{
    OneSlide()
    {
        factory.init();
        PZ_Object* document = renderertest::object(new PptContainer(0x03E8));
        presentation.SetDocument(document);
        PptDocumentAtom* atom = new PptDocumentAtom;
        atom->m_slideSize = CsPoint<int32_t>(5760, 4320);
        atom->m_firstSlideNumber = 7;
        renderertest::add(*document, atom);
        presentation.setSlideSize(5760, 4320);
        ORX::Smart_ptr<PZ_Slide> s(PZ_Slide::NewL());
        s->SetSlideAtom(new PptSlideAtom);
        s->SetPersistRef(1);
        presentation.appendSlide(s);
        slide = s.get();
    }
    PptObjectFactory factory;
    PZ_Presentation presentation;
    NoTextPictures pictures;
    PZ_Slide* slide = nullptr;
};

std::tm fixedTime(int year, int month, int day, int hour, int minute, int second, int weekday)
{
    std::tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_wday = weekday;
    return t;
}

std::string narrow(const CsString& s)
{
    std::string r;
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
        r += static_cast<char>(s.m_pBuffer[i]);
    return r;
}

// Wednesday 4 March 2009; mended rows: the weekday and month names, the
// 24-hour formats 9 and 10, 12 for the hours 0 and 12 in 12-hour formats,
// no blank after the short date (0).
TEST(PptRendererText, DateFormatsForAFixedTime)
{
    OneSlide b;
    PptRenderer renderer(b.pictures, b.factory, b.presentation);
    const struct
    {
        int hour, minute;
        uint32_t format;
        const char* expected;
    } rows[] = {
        {15, 4, 0, "03/04/2009"}, // no trailing blank
        {15, 4, 1, "Wednesday, March 04, 2009"},
        {15, 4, 2, "04 March 2009"},
        {15, 4, 3, "March 04, 2009"},
        {15, 4, 4, "04-Mar-09"},
        {15, 4, 5, "March 09"},
        {15, 4, 6, "Mar 09"},
        {15, 4, 7, "03/04/2009 03:04 PM"},
        {15, 4, 8, "03/04/2009 03:04:05 PM"},
        {15, 4, 9, "15:04"},          // 24-hour clock
        {15, 4, 10, "15:04:05"},      // 24-hour clock
        {12, 30, 11, "12:30 PM"},
        {0, 5, 11, "12:05 AM"},       // midnight shows 12
        {0, 5, 12, "12:05:05 AM"},
        {15, 4, 13, ""},
        {15, 4, 0xFFFFFFFF, ""},
    };
    for (const auto& row : rows)
    {
        const std::tm t = fixedTime(2009, 3, 4, row.hour, row.minute, 5, 3);
        renderer.setClock([t] { return t; });
        CsString out;
        renderer.resolveTodayString(row.format, out);
        EXPECT_EQ(row.expected, narrow(out)) << row.format << " at " << row.hour;
    }
    // February, as the name table now spells it, with a two-digit year
    // before 2000.
    const std::tm feb = fixedTime(1999, 2, 5, 9, 0, 0, 5);
    renderer.setClock([feb] { return feb; });
    CsString out;
    renderer.resolveTodayString(4, out);
    EXPECT_EQ("05-Feb-99", narrow(out));
}

// A 20-character text with a date field of 9 characters at 5 (runs grow by
// 8 there), a header field at 12 (runs shrink by 1), a footer field out of
// order and a date field past the text (both skipped), and the slide-number
// field of slide 7 at 15 (one character: no change).
TEST(PptRendererText, FieldMarkersAreReplacedAndTheRunsFollow)
{
    OneSlide b;
    PptRenderer renderer(b.pictures, b.factory, b.presentation);
    TextDevice device(b.presentation, 64);
    renderer.renderSlide(*device.driver, device.dc, *b.slide, nullptr);
    ASSERT_EQ(7, renderer.getSlideNumber());
    const std::tm t = fixedTime(2009, 3, 4, 15, 4, 5, 3);
    renderer.setClock([t] { return t; });

    RecordingDriver driver;
    PptFlowLayout& flow = renderer.getFlowLayout();
    flow.reset();
    flow.setGraphicsDeviceDriver(driver);
    PptCharProperty c;
    PptParaProperty p;
    PptBulletStyle none;
    EshColorScheme scheme;
    flow.setTextLength(20);
    flow.appendRun(c, 12, scheme);
    flow.appendRun(c, 8, scheme);
    flow.appendRun(p, none, 0, 20);

    PptTextOnSlide records;
    PptTextCharsAtom* chars = new PptTextCharsAtom;
    chars->m_text.append("0123456789ABCDEFGHIJ");
    records.push_back(chars);
    PptDateTimeMCAtom* date = new PptDateTimeMCAtom;
    date->m_position = 5;
    date->m_formatIndex = 4;
    records.push_back(date);
    PptHeaderMCAtom* header = new PptHeaderMCAtom;
    header->m_position = 12;
    records.push_back(header);
    PptFooterMCAtom* footer = new PptFooterMCAtom;
    footer->m_position = 3;
    records.push_back(footer);
    PptSlideNumberMCAtom* number = new PptSlideNumberMCAtom;
    number->m_position = 15;
    records.push_back(number);
    PptGenericDateMCAtom* past = new PptGenericDateMCAtom;
    past->m_position = 40;
    records.push_back(past);
    // A field of the next text is not this text's.
    records.push_back(new PptTextHeaderAtom);
    PptSlideNumberMCAtom* next = new PptSlideNumberMCAtom;
    next->m_position = 0;
    records.push_back(next);

    CsString text = chars->m_text;
    renderer.resolveMetaCharacters(records, text, 0);
    EXPECT_EQ("0123404-Mar-096789ABDE7GHIJ", narrow(text));
    EXPECT_EQ(27u, flow.getTextLength());
    ASSERT_EQ(2u, flow.getCharRunCount());
    // The date (at 5) grows the first run, the header (at 12) shrinks the
    // second, the number leaves both.
    EXPECT_EQ(20u, flow.getCharRun(0)->m_count);
    EXPECT_EQ(7u, flow.getCharRun(1)->m_count);
    EXPECT_EQ(27u, flow.getParaRun(0)->m_count);
    flow.reset();
}

TEST(PptRendererText, SpacingAndAlignmentOfParagraphs)
{
    // Space before and after in percent become master units, a share of
    // 1.25 times the font size (8 units a point), or of the size itself for
    // a .pptx text; line spacing stays as it is.
    const struct
    {
        int16_t before, after, line;
        bool lineBit;
        uint16_t size;
        int16_t before2, after2, line2;
        bool ofSize;
    } spacing[] = {
        {100, 50, 100, false, 24, -240, -120, 100, false},
        {20, 30, 90, true, 32, -64, -96, 90, false},
        {20, 30, 90, true, 32, -51, -76, 90, true},
        {-30, 0, -90, true, 18, -30, 0, -90, false},
        {-30, 10, -90, true, 18, -30, -14, -90, true},
        {32767, 1, 100, false, 4000, -32768, -400, 100, false},
        {32767, 1, 100, false, 4000, -32768, -320, 100, true},
    };
    for (const auto& row : spacing)
    {
        PptParaProperty p;
        p.m_spaceBefore = row.before;
        p.m_spaceAfter = row.after;
        p.m_lineSpacing = row.line;
        p.m_mask = row.lineBit ? uint32_t(PptParaProperty::LineSpacingDefined) : 0u;
        PptRenderer::adjustSpacing(p, row.size, row.ofSize);
        EXPECT_EQ(row.before2, p.m_spaceBefore);
        EXPECT_EQ(row.after2, p.m_spaceAfter);
        EXPECT_EQ(row.line2, p.m_lineSpacing);
        EXPECT_EQ(row.before > 0, (p.m_mask & PptParaProperty::SpaceBeforeDefined) != 0);
        EXPECT_EQ(row.after > 0, (p.m_mask & PptParaProperty::SpaceAfterDefined) != 0);
    }
    for (int32_t anchor = 0; anchor <= 10; ++anchor)
    {
        PptParaProperty p;
        p.m_alignment = 0;
        PptRenderer::adjustParagraphAlignment(p, anchor);
        const bool centred = anchor == 3 || anchor == 4 || anchor == 5 || anchor == 8 || anchor == 9;
        EXPECT_EQ(centred ? 1 : 0, p.m_alignment) << anchor;
        EXPECT_EQ(centred, (p.m_mask & PptParaProperty::AlignmentDefined) != 0) << anchor;
    }
}

// Vertical text (top to bottom, flow 1, or bottom to top, flow 2) in a
// 200 x 100 rectangle centred at (500, 500) is laid out in (450, 400, 550,
// 600) and the caller's anchor follows; the turn ends with the text. A box
// without text draws nothing.
TEST(PptRendererText, VerticalTextTurnsItsRectangle)
{
    OneSlide b;
    PptRenderer renderer(b.pictures, b.factory, b.presentation);
    TextDevice device(b.presentation, 64);
    std::unique_ptr<PZ_Object> box(renderertest::object(new PptContainer(0xF00D)));
    PptShapeEshObjectIterator children(box.get());
    const CsMatrix2D<double> before = device.dc.m_transform.m_world;
    const struct
    {
        int32_t flow;
        CsRect<int32_t> anchor, expected;
    } rows[] = {
        {1, CsRect<int32_t>(400, 450, 600, 550), CsRect<int32_t>(450, 400, 550, 600)},
        {2, CsRect<int32_t>(400, 450, 600, 550), CsRect<int32_t>(450, 400, 550, 600)},
        {0, CsRect<int32_t>(400, 450, 600, 550), CsRect<int32_t>(400, 450, 600, 550)},
        {1, CsRect<int32_t>(500, 500, 500, 500), CsRect<int32_t>(500, 500, 500, 500)},
    };
    for (const auto& row : rows)
    {
        CsRect<int32_t> anchor = row.anchor;
        renderer.renderTextbox(children, anchor, device.dc, 0, 0, 0, 0, 0, row.flow, false);
        EXPECT_EQ(row.expected, anchor) << row.flow;
        const CsMatrix2D<double>& after = device.dc.m_transform.m_world;
        EXPECT_TRUE(before.m00 == after.m00 && before.m01 == after.m01 && before.m02 == after.m02 &&
                    before.m10 == after.m10 && before.m11 == after.m11 && before.m12 == after.m12);
    }
}

// Texts a file may hold that the renderer still draws (or leaves out)
// without failing: a text type outside the known ones, a paragraph at
// indent level 9, runs longer than the text, a header without text and a
// text without header.
TEST(PptRendererText, OddTextsDrawOrAreLeftOut)
{
    const struct
    {
        const char* name;
        int32_t type;
        uint16_t level;
        uint32_t runLength;
        bool header, text;
        bool drawn;
    } rows[] = {
        {"text type 77", 77, 0, 6, true, true, true},
        {"indent level 9", 1, 9, 6, true, true, true},
        {"runs ten times the text", 4, 0, 60, true, true, true},
        {"a header without text", 4, 0, 6, true, false, false},
        {"a text without header", 4, 0, 6, false, true, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        OneSlide b;
        PptRenderer renderer(b.pictures, b.factory, b.presentation);
        RecordingDriver driver;
        MfGdiDeviceContext dc;
        dc.Init(driver);
        renderer.getEshRenderer().setFrame(CsRect<int32_t>(0, 0, 5760, 4320));
        renderer.renderSlide(driver, dc, *b.slide, nullptr);
        std::unique_ptr<PZ_Object> box(renderertest::object(new PptContainer(0xF00D)));
        if (row.header)
        {
            PptTextHeaderAtom* header = new PptTextHeaderAtom;
            header->m_textType = row.type;
            renderertest::add(*box, header);
        }
        if (row.text)
        {
            PptTextCharsAtom* chars = new PptTextCharsAtom;
            chars->m_text.append("Hello\r");
            renderertest::add(*box, chars);
            PptStyleTextPropertyAtom* style = new PptStyleTextPropertyAtom;
            PptParaRun para;
            para.m_length = row.runLength;
            para.m_level = row.level;
            style->addParaRun(para);
            renderertest::add(*box, style);
        }
        PptShapeEshObjectIterator children(box.get());
        CsRect<int32_t> anchor(100, 100, 2000, 600);
        driver.log.clear();
        EXPECT_NO_THROW(renderer.renderTextbox(children, anchor, dc, 0, 0, 0, 0, 0, 0, false));
        EXPECT_EQ(row.drawn, driver.joined().find("Flow \"Hello\\u000D") != std::string::npos) << driver.joined();
    }
}

// What a text box hands the driver: body texts (of the three body kinds)
// ask to be shrunk when they overflow, titles and other texts do not; a
// text that ends with a paragraph break ends there (no empty paragraph is
// added after it); a paragraph starting inside a character run of another
// paragraph is spaced by that run's size (20 % of 20 points: 40 master
// units), not its level's.
TEST(PptRendererText, BodyTextsShrinkAndEndAtTheirLastBreak)
{
    class ShrinkDriver : public RecordingDriver
    {
    public:
        void StartFlow(MfGdiDeviceContext& dc, const ChVector<CsRect<int32_t>>& rects,
                       const ChVector<MfGdiParagraphRun::enVerticalAlignment>& alignments,
                       const ChVector<MfGdiCharacterRun*>& characterRuns,
                       const ChVector<MfGdiParagraphRun*>& paragraphRuns) override
        {
            RecordingDriver::StartFlow(dc, rects, alignments, characterRuns, paragraphRuns);
            before.clear();
            for (uint32_t i = 0; i < paragraphRuns.m_count; ++i)
                before.push_back(paragraphRuns.m_vector[i]->GetParagraphFormat().m_spaceBefore);
        }
        void ShrinkFlowOnOverflow() override { log.push_back("Shrink"); }
        void MeasureFlowAt(double pixelsPerUnit) override { reference = pixelsPerUnit; }
        void UnwrappedFlow() override { log.push_back("Unwrapped"); }
        std::vector<int32_t> before;
        double reference = 0;
    };
    const struct
    {
        int32_t type;
        const char* text;
        bool shrinks;
        const char* flowed;
    } rows[] = {
        {0, "One\rTwo", false, "One\\u000DTwo\\u000D"},
        {1, "One\rTwo", true, "One\\u000DTwo\\u000D"},
        {7, "One\rTwo", true, "One\\u000DTwo\\u000D"},
        {8, "One\rTwo", true, "One\\u000DTwo\\u000D"},
        {4, "One\rTwo", false, "One\\u000DTwo\\u000D"},
        {5, "One\rTwo", false, "One\\u000DTwo\\u000D"},
        {1, "One\rTwo\r", true, "One\\u000DTwo\\u000D\""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.type) + " " + row.text);
        OneSlide b;
        PptRenderer renderer(b.pictures, b.factory, b.presentation);
        ShrinkDriver driver;
        MfGdiDeviceContext dc;
        dc.Init(driver);
        renderer.getEshRenderer().setFrame(CsRect<int32_t>(0, 0, 5760, 4320));
        renderer.renderSlide(driver, dc, *b.slide, nullptr);
        std::unique_ptr<PZ_Object> box(renderertest::object(new PptContainer(0xF00D)));
        PptTextHeaderAtom* header = new PptTextHeaderAtom;
        header->m_textType = row.type;
        renderertest::add(*box, header);
        PptTextCharsAtom* chars = new PptTextCharsAtom;
        chars->m_text.append(row.text);
        renderertest::add(*box, chars);
        // Two paragraph runs ("One\r" and the rest with the end), one
        // character run of 20 points over both.
        const uint32_t length = static_cast<uint32_t>(std::strlen(row.text)) + 1;
        PptStyleTextPropertyAtom* style = new PptStyleTextPropertyAtom;
        PptParaRun para;
        para.m_properties.m_spaceBefore = 20;
        para.m_properties.m_mask |= PptParaProperty::SpaceBeforeDefined;
        para.m_length = 4;
        style->addParaRun(para);
        para.m_length = length - 4;
        style->addParaRun(para);
        PptCharRun run;
        run.m_length = length;
        run.m_properties.m_size = 20;
        run.m_properties.m_attributeMask |= PptCharProperty::SizeDefined;
        style->addCharRun(run);
        renderertest::add(*box, style);
        PptShapeEshObjectIterator children(box.get());
        CsRect<int32_t> anchor(100, 100, 2000, 600);
        driver.log.clear();
        renderer.renderTextbox(children, anchor, dc, 0, 0, 0, 0, 0, 0, false);
        const std::string log = driver.joined();
        EXPECT_EQ(row.shrinks, log.find("Shrink") != std::string::npos) << log;
        EXPECT_NE(std::string::npos, log.find("Flow \"" + std::string(row.flowed))) << log;
        ASSERT_EQ(2u, driver.before.size());
        EXPECT_EQ(40, driver.before[1]);
        // Every text breaks its lines as measured at 600 pixels per inch,
        // and wraps (the box asks nothing else).
        EXPECT_DOUBLE_EQ(600.0 / 576.0, driver.reference);
        EXPECT_EQ(std::string::npos, log.find("Unwrapped")) << log;
    }
}

// One run of three paragraphs spaced 20 % before: each paragraph is
// spaced by its own first size (20, 40 and 10 points: the first takes none,
// then 80 and 20 units), as LibreOffice spaces them. The characters of a
// link ("Two two") are underlined in the scheme's hyperlink colour (index
// 6) and keep together (their space does not break); the rest keeps the
// text colour and no underline.
TEST(PptRendererText, ParagraphsSpacedByTheirOwnSizeAndLinksInTheirColour)
{
    class RunsDriver : public RecordingDriver
    {
    public:
        void StartFlow(MfGdiDeviceContext& dc, const ChVector<CsRect<int32_t>>& rects,
                       const ChVector<MfGdiParagraphRun::enVerticalAlignment>& alignments,
                       const ChVector<MfGdiCharacterRun*>& characterRuns,
                       const ChVector<MfGdiParagraphRun*>& paragraphRuns) override
        {
            RecordingDriver::StartFlow(dc, rects, alignments, characterRuns, paragraphRuns);
            for (uint32_t i = 0; i < paragraphRuns.m_count; ++i)
                before.push_back(paragraphRuns.m_vector[i]->GetParagraphFormat().m_spaceBefore);
            for (uint32_t i = 0; i < characterRuns.m_count; ++i)
                runs.emplace_back(characterRuns.m_vector[i]->m_count,
                                  (characterRuns.m_vector[i]->m_format.m_textColour.blue & 0xFF) |
                                      ((characterRuns.m_vector[i]->m_format.m_styleFlags &
                                        MfGdiCharacterRun::STYLE_UNDERLINE) ? 0x100u : 0u));
        }
        std::vector<int32_t> before;
        std::vector<std::pair<uint32_t, uint32_t>> runs; // length, blue (+ 0x100 underlined)
    };
    OneSlide b;
    PptRenderer renderer(b.pictures, b.factory, b.presentation);
    RunsDriver driver;
    MfGdiDeviceContext dc;
    dc.Init(driver);
    renderer.getEshRenderer().setFrame(CsRect<int32_t>(0, 0, 5760, 4320));
    renderer.renderSlide(driver, dc, *b.slide, nullptr);
    PptColorSchemeAtom scheme;
    scheme.m_colours[1] = CsColour(0x000000u);
    scheme.m_colours[6] = CsColour(0x0099CCu);
    renderer.getEshRenderer().setHostColorScheme(scheme);

    std::unique_ptr<PZ_Object> box(renderertest::object(new PptContainer(0xF00D)));
    PptTextHeaderAtom* header = new PptTextHeaderAtom;
    header->m_textType = 4;
    renderertest::add(*box, header);
    PptTextCharsAtom* chars = new PptTextCharsAtom;
    chars->m_text.append("One\rTwo two\rThree");
    renderertest::add(*box, chars);
    PptStyleTextPropertyAtom* style = new PptStyleTextPropertyAtom;
    PptParaRun para;
    para.m_properties.m_spaceBefore = 20;
    para.m_properties.m_mask |= PptParaProperty::SpaceBeforeDefined;
    para.m_length = 19;
    style->addParaRun(para);
    for (const auto& piece : {std::make_pair(4u, 20), std::make_pair(8u, 40), std::make_pair(7u, 10)})
    {
        PptCharRun run;
        run.m_length = piece.first;
        run.m_properties.m_size = static_cast<uint16_t>(piece.second);
        run.m_properties.m_attributeMask |= PptCharProperty::SizeDefined;
        style->addCharRun(run);
    }
    renderertest::add(*box, style);
    PptTxInteracInfoAtom* link = new PptTxInteracInfoAtom;
    link->m_begin = 4;
    link->m_end = 11;
    renderertest::add(*box, link);
    PptShapeEshObjectIterator children(box.get());
    CsRect<int32_t> anchor(100, 100, 4000, 3000);
    renderer.renderTextbox(children, anchor, dc, 0, 0, 0, 0, 0, 0, false);
    const std::string log = driver.joined();
    EXPECT_EQ((std::vector<int32_t>{0, 80, 20}), driver.before) << log;
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{4, 0}, {7, 0x1CC}, {1, 0}, {6, 0}}), driver.runs) << log;
    EXPECT_NE(std::string::npos, log.find("Flow \"One\\u000DTwo\\u00A0two\\u000DThree")) << log;
}

// Runs marked all capitals (a .pptx run's cap="all") are drawn in
// capitals, other runs as stored: letters of the Latin, Greek and Cyrillic
// alphabets one for one (the runs keep their lengths), digits, signs and
// letters without a capital unchanged.
TEST(PptRendererText, AllCapitalRunsAreDrawnInCapitals)
{
    OneSlide b;
    PptRenderer renderer(b.pictures, b.factory, b.presentation);
    RecordingDriver driver;
    MfGdiDeviceContext dc;
    dc.Init(driver);
    renderer.getEshRenderer().setFrame(CsRect<int32_t>(0, 0, 5760, 4320));
    renderer.renderSlide(driver, dc, *b.slide, nullptr);

    std::unique_ptr<PZ_Object> box(renderertest::object(new PptContainer(0xF00D)));
    PptTextHeaderAtom* header = new PptTextHeaderAtom;
    header->m_textType = 4;
    renderertest::add(*box, header);
    PptTextCharsAtom* chars = new PptTextCharsAtom;
    // "Title 2b" in capitals, then "ß é ÿ ı ā ł σς я ё" and "kept" as stored.
    const unsigned short text[] = {'T', 'i', 't', 'l', 'e', ' ', '2', 'b', ' ', 0xDF, ' ', 0xE9, ' ', 0xFF, ' ', 0x131,
                                   ' ', 0x101, ' ', 0x142, ' ', 0x3C3, 0x3C2, ' ', 0x44F, ' ', 0x451, ' ', 'k', 'e',
                                   'p', 't'};
    const uint32_t n = sizeof text / sizeof text[0];
    for (unsigned short c : text)
        chars->m_text.append(c);
    renderertest::add(*box, chars);
    PptStyleTextPropertyAtom* style = new PptStyleTextPropertyAtom;
    PptParaRun para;
    para.m_length = n + 1;
    style->addParaRun(para);
    PptCharRun capitals;
    capitals.m_length = n - 4;
    capitals.m_properties.setAllCaps(true);
    style->addCharRun(capitals);
    PptCharRun plain;
    plain.m_length = 5;
    style->addCharRun(plain);
    renderertest::add(*box, style);
    PptShapeEshObjectIterator children(box.get());
    CsRect<int32_t> anchor(100, 100, 4000, 3000);
    renderer.renderTextbox(children, anchor, dc, 0, 0, 0, 0, 0, 0, false);
    const std::string log = driver.joined();
    EXPECT_NE(std::string::npos, log.find("Flow \"TITLE 2B \\u00DF \\u00C9 \\u0178 I \\u0100 \\u0141 "
                                          "\\u03A3\\u03A3 \\u042F \\u0401 kept"))
        << log;
}

TEST(PptRendererText, SlidesWithTextLookAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const char* keepEnv = std::getenv("ZV_KEEP");
    const std::string work = keepEnv ? std::string(keepEnv) : zvtest::makeTempDir("zvtest-ppt-text");
    // textframes.ppt: text in an ellipse, a rounded rectangle, a trapezoid
    // and a triangle, each laid out in its shape's text rectangle.
    const std::vector<std::string> files = {
        renderertest::kRendererData + "shapes.ppt", renderertest::kRendererData + "outline.ppt",
        renderertest::kRecordData + "factory.ppt", renderertest::kRecordData + "text.ppt",
        renderertest::kRendererData + "textframes.ppt"};
    auto stemOf = [](const std::string& file) {
        return file.substr(file.rfind('/') + 1, file.size() - file.rfind('/') - 5);
    };
    // One LibreOffice draws every file's slides.
    std::string commands;
    for (const std::string& file : files)
    {
        const std::string theirs = work + "/" + stemOf(file);
        ASSERT_EQ(0, zvtest::runCommand({"mkdir", "-p", theirs}));
        commands += (commands.empty() ? "" : " + ") + std::string("png ") + file + " " + theirs + " 960";
    }
    const PythonOutput exported = runPythonScript("engines/presentation/ppt/tests/lo_presentation.py", commands);
    ASSERT_EQ(0, exported.status) << exported.out;
    for (const std::string& file : files)
    {
        SCOPED_TRACE(file);
        const std::string stem = stemOf(file);
        const std::string theirs = work + "/" + stem;
        renderertest::LoadedPpt ppt(file);
        PZ_Presentation& presentation = ppt.presentation();
        PZ_PptObjectProvider pictures(presentation);
        PptRenderer renderer(pictures, ppt.factory(), presentation);
        for (uint32_t n = 0; n < presentation.SlideCount(); ++n)
        {
            TextDevice device(presentation, 960);
            renderer.getEshRenderer().setFrame(device.frame);
            renderer.renderSlide(*device.driver, device.dc, *presentation.Slide(n), nullptr);
            const std::string ours = work + "/" + stem + "-ours-" + std::to_string(n + 1) + ".png";
            ASSERT_TRUE(pg::savePng(*device.driver->GetContext(), ours));
            // shapes.ppt: the rotated group LibreOffice misplaces is left out.
            const std::string mask = stem == "shapes" ? " --mask 50,220,400,520" : "";
            const PythonOutput diff = zvtest::imageDiffOutput(theirs + "/" + std::to_string(n + 1) + ".png " + ours +
                                                              mask + " --mad 8 --within 32 --share 0.95");
            EXPECT_EQ(0, diff.status) << "slide " << n + 1 << ": " << diff.out;
            std::printf("%s slide %u: %s", stem.c_str(), n + 1, diff.out.c_str());
        }
    }
}

// The text of a rotated shape turns with it, and that of a vertically
// flipped one stands upside down, unmirrored (rotatedtext.ppt: boxes with
// two lines of 28-point text turned by 30, 90 and 200 degrees and one
// flipped): drawn as LibreOffice draws them. Text drawn level in the turned
// boxes leaves pixels of the text wrong beyond the bounds.
TEST(PptRendererText, TextTurnsWithItsShape)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const char* keepEnv = std::getenv("ZV_KEEP");
    const std::string work = keepEnv ? std::string(keepEnv) : zvtest::makeTempDir("zvtest-ppt-turned");
    const std::string file = renderertest::kRendererData + "rotatedtext.ppt";
    const PythonOutput exported =
        runPythonScript("engines/presentation/ppt/tests/lo_presentation.py", "png " + file + " " + work + " 960");
    ASSERT_EQ(0, exported.status) << exported.out;
    renderertest::LoadedPpt ppt(file);
    PZ_Presentation& presentation = ppt.presentation();
    PZ_PptObjectProvider pictures(presentation);
    PptRenderer renderer(pictures, ppt.factory(), presentation);
    TextDevice device(presentation, 960);
    renderer.getEshRenderer().setFrame(device.frame);
    renderer.renderSlide(*device.driver, device.dc, *presentation.Slide(0), nullptr);
    const std::string ours = work + "/ours.png";
    ASSERT_TRUE(pg::savePng(*device.driver->GetContext(), ours));
    const PythonOutput diff =
        zvtest::imageDiffOutput(work + "/1.png " + ours + " --mad 4.5 --within 32 --share 0.965");
    EXPECT_EQ(0, diff.status) << diff.out;
}

// LibreOffice's reading through python3-uno: the text boxes of
// autogrow.ppt, each grown by LibreOffice to its text when it saved the file
// (one line, three paragraphs, a paragraph wrapped in a narrow box, 28 and
// 12 points, paragraph spacing), end where renderClientTextBox measures
// their text to end (its bottom plus the bottom inset) within half a line of
// their largest text (paragraph spacing left out of the measure misses by
// most of a line); and the slides of render.ppt take the numbers
// LibreOffice gives them, shown by the number fields of the slides whose
// master shows one.
TEST(PptRendererText, TextBoxHeightsAndSlideNumbersAreLibreOffices)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string grown = renderertest::kRendererData + "autogrow.ppt";
    const std::string render = renderertest::kRendererData + "render.ppt";
    const PythonOutput read =
        runPythonScript("engines/presentation/renderer/tests/read_lo_boxes.py", grown + " " + render);
    ASSERT_EQ(0, read.status) << read.out;

    {
        const auto boxes = outputLines(read.out, "box");
        renderertest::LoadedPpt ppt(grown);
        PZ_Presentation& presentation = ppt.presentation();
        NoTextPictures pictures;
        PptRenderer renderer(pictures, ppt.factory(), presentation);
        PZ_Slide& slide = *presentation.Slide(0);
        size_t next = 0;
        for (uint32_t i = 0; i < slide.NumChildren(); ++i)
        {
            if (!slide.GetChild(i)->GetChildByType(0xF00D))
                continue;
            while (next < boxes.size() && boxes[next][1] != "0")
                ++next;
            ASSERT_LT(next, boxes.size()) << "LibreOffice reads fewer text boxes";
            const std::vector<std::string>& box = boxes[next++];
            TextDevice device(presentation, 960);
            renderer.getEshRenderer().setFrame(device.frame);
            const CsRect<int32_t> bounds = renderer.renderClientTextBox(*device.driver, device.dc, *slide.GetChild(i), slide);
            // 1/100 mm to master units (576 an inch).
            const double top = std::stod(box[4]) * 576 / 2540, height = std::stod(box[6]) * 576 / 2540;
            const double line = std::stod(box[8]) * 1.2 * 8;
            std::printf("box %u: LibreOffice %.0f, measured %d (one line %.0f)\n", i, height,
                        bounds[3] - int32_t(std::lround(top)), line);
            EXPECT_GT(bounds[3], bounds[1]) << "box " << i;
            EXPECT_NEAR(top + height, double(bounds[3]), line / 2) << "box " << i;
        }
        size_t mine = 0;
        for (const auto& box : boxes)
            mine += box[1] == "0";
        EXPECT_EQ(mine, next) << "every box LibreOffice reads is measured";
    }

    const auto pages = outputLines(read.out, "page");
    renderertest::LoadedPpt ppt(render);
    PZ_Presentation& presentation = ppt.presentation();
    NoTextPictures pictures;
    PptRenderer renderer(pictures, ppt.factory(), presentation);
    uint32_t shown = 0;
    for (const auto& page : pages)
    {
        if (page[1] != "1")
            continue;
        const uint32_t n = static_cast<uint32_t>(std::stoul(page[2]));
        ASSERT_LT(n, presentation.SlideCount());
        RecordingDriver driver;
        MfGdiDeviceContext dc;
        dc.Init(driver);
        renderer.getEshRenderer().setFrame(CsRect<int32_t>(0, 0, 5760, 4320));
        renderer.renderSlide(driver, dc, *presentation.Slide(n), nullptr);
        EXPECT_EQ(page[3], std::to_string(renderer.getSlideNumber())) << "slide " << n + 1;
        const bool field = driver.joined().find("Flow \"" + page[3] + "\\u000D\"\n") != std::string::npos;
        // render.fodp's Default master shows the number; the Second has no
        // number field.
        EXPECT_EQ(n < 2, field) << "slide " << n + 1;
        shown += field;
    }
    EXPECT_EQ(2u, shown);
}

} // namespace ppt_renderer_text_test

namespace ppt_renderer_text_test {

// The texts handed to the driver's flows, each paragraph described as
// read_lo_bullets.py --runs describes LibreOffice's: alignment, numbering
// label, the bullet's size relative to its paragraph's text, then the text's
// runs (weight, height in points, escapement sign) with the runs of equal
// format joined.
class FlowRunsDriver : public RecordingDriver
{
public:
    void StartFlow(MfGdiDeviceContext&, const ChVector<CsRect<int32_t>>&,
                   const ChVector<MfGdiParagraphRun::enVerticalAlignment>&,
                   const ChVector<MfGdiCharacterRun*>& characterRuns,
                   const ChVector<MfGdiParagraphRun*>& paragraphRuns) override
    {
        m_chars.clear();
        m_paras.clear();
        for (uint32_t i = 0; i < characterRuns.m_count; ++i)
            m_chars.emplace_back(characterRuns.m_vector[i]->m_count, characterRuns.m_vector[i]->m_format);
        for (uint32_t i = 0; i < paragraphRuns.m_count; ++i)
            m_paras.emplace_back(paragraphRuns.m_vector[i]->m_count,
                                 paragraphRuns.m_vector[i]->GetParagraphFormat());
        m_text.clear();
    }
    void Flow(const CsString& text) override
    {
        for (uint32_t i = 0; i < text.m_ulCount; ++i)
            m_text.push_back(text.m_pBuffer[i]);
    }
    void EndFlow() override { describe(); }
    void EndFlow(uint32_t&, bool) override { describe(); }

    std::string described;

private:
    static std::string hex(const std::u16string& text)
    {
        std::string out;
        char unit[5];
        for (char16_t c : text)
        {
            std::snprintf(unit, sizeof unit, "%04X", static_cast<unsigned>(c));
            out += unit;
        }
        return out;
    }
    static std::string runFormat(const MfGdiCharacterRun::CHARACTER_FORMAT& f)
    {
        const int escapement = (f.m_styleFlags & MfGdiCharacterRun::STYLE_SUPERSCRIPT)  ? 1
                               : (f.m_styleFlags & MfGdiCharacterRun::STYLE_SUBSCRIPT) ? -1
                                                                                         : 0;
        return std::string(f.m_weight >= 700 ? "150" : "100") + " " + std::to_string(f.m_size / 8) + " " +
               std::to_string(escapement);
    }
    void describe()
    {
        // The format of every character.
        std::vector<const MfGdiCharacterRun::CHARACTER_FORMAT*> formats;
        for (const auto& run : m_chars)
            formats.insert(formats.end(), run.first, &run.second);
        std::vector<const MfGdiParagraphRun::PARAGRAPH_FORMAT*> paragraphs;
        for (const auto& run : m_paras)
            paragraphs.insert(paragraphs.end(), run.first, &run.second);
        ASSERT_GE(formats.size(), m_text.size());
        ASSERT_GE(paragraphs.size(), m_text.size());
        for (size_t start = 0; start < m_text.size();)
        {
            size_t end = m_text.find(u'\r', start);
            if (end == std::u16string::npos)
                end = m_text.size();
            size_t body = start;
            const MfGdiParagraphRun::PARAGRAPH_FORMAT& para = *paragraphs[start];
            std::string label = "-", size = "0";
            if (end > start && (para.m_bulletFlags & 1u))
            {
                // The bullet and the space after it lead the paragraph.
                const size_t space = m_text.find(u' ', start);
                body = space + 1;
                // Numbers are labels of two characters or more ("1.",
                // "a)"); a bullet is one character, of a symbol font or not.
                if (m_text[start] < 0x2000 && space - start > 1)
                    label = hex(m_text.substr(start, space - start));
                size = std::to_string((formats[start]->m_size * 200 / formats[body]->m_size + 1) / 2);
            }
            if (end > body)
            {
                const int adjust = para.m_alignment == MfGdiParagraphRun::ALIGN_RIGHT     ? 1
                                   : para.m_alignment == MfGdiParagraphRun::ALIGN_JUSTIFY ? 2
                                   : para.m_alignment == MfGdiParagraphRun::ALIGN_CENTRE  ? 3
                                                                                          : 0;
                described += "para " + std::to_string(adjust) + " " + label + " " + size + "\n";
                for (size_t from = body; from < end;)
                {
                    size_t to = from + 1;
                    while (to < end && runFormat(*formats[to]) == runFormat(*formats[from]))
                        ++to;
                    described += "run " + hex(m_text.substr(from, to - from)) + " " + runFormat(*formats[from]) + "\n";
                    from = to;
                }
            }
            start = end + 1;
        }
    }

    std::vector<std::pair<uint32_t, MfGdiCharacterRun::CHARACTER_FORMAT>> m_chars;
    std::vector<std::pair<uint32_t, MfGdiParagraphRun::PARAGRAPH_FORMAT>> m_paras;
    std::u16string m_text;
};

// bullets.ppt's text boxes as the renderer hands them to the driver, after
// every text pass, against LibreOffice's reading of the same file: the
// alignment, numbering label and bullet size of each paragraph and the
// weight, height and raising of its text (each box of one kind keeps its
// own numbering; number and character bullets take their stored size).
// masterbullets.ppt's masters number their text boxes' levels: slide 2's
// bulleted box takes its master's numbering at both levels (the first level
// of the master's record carries the later format's run id word), slide 3's
// numbered box keeps its own over its master's.
TEST(PptRendererText, BulletedRunsAreThoseLibreOfficeReads)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const struct
    {
        const char* file;
        uint32_t slide; // from 1
    } cases[] = {{"bullets.ppt", 1}, {"masterbullets.ppt", 2}, {"masterbullets.ppt", 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.file << " slide " << c.slide);
        const std::string file = renderertest::kRendererData + c.file;
        const PythonOutput read = runPythonScript("engines/presentation/renderer/tests/read_lo_bullets.py",
                                                  file + " --runs --slide " + std::to_string(c.slide));
        ASSERT_EQ(0, read.status) << read.out;
        std::string theirs, line;
        std::istringstream in(read.out);
        while (std::getline(in, line))
            if (line.compare(0, 4, "run ") == 0)
                theirs += line + "\n";
            else if (line.compare(0, 5, "para ") == 0) // the shape's index left out
                theirs += "para " + line.substr(line.find(' ', 5) + 1) + "\n";

        renderertest::LoadedPpt ppt(file);
        PZ_Presentation& presentation = ppt.presentation();
        PZ_PptObjectProvider pictures(presentation);
        PptRenderer renderer(pictures, ppt.factory(), presentation);
        FlowRunsDriver driver;
        MfGdiDeviceContext dc;
        dc.Init(driver);
        renderer.getEshRenderer().setFrame(CsRect<int32_t>(0, 0, 5760, 4320));
        renderer.renderSlide(driver, dc, *presentation.Slide(c.slide - 1), nullptr);
        // LibreOffice lists the slide's own shapes; render.ppt's first master
        // draws its date, footer and number first, without numbering.
        std::string drawn = driver.described;
        if (drawn.size() > theirs.size())
        {
            const std::string footers = drawn.substr(0, drawn.size() - theirs.size());
            drawn.erase(0, footers.size());
            EXPECT_EQ(std::string::npos, footers.find("para 0 0")) << footers;
        }
        EXPECT_EQ(theirs, drawn);
    }
}

} // namespace ppt_renderer_text_test
