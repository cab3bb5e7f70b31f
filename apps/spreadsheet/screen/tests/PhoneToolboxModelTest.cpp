// The phone toolbox model's maps between the engine and the toolbox pages:
// border styles both ways, colours (a dark red round trip, a grey), the
// border page's positions and the border state's entries (keys outside 0-4
// skipped), and the alignment values both ways with the general type.
#include "apps/spreadsheet/core/CellBorderState.h"
#include "apps/spreadsheet/screen/rOza_TabulorToolboxModel.h"
#include "engines/spreadsheet/workbook/TCellFormat.h"

#include <gtest/gtest.h>

namespace phone_toolbox_model_test {

using Model = rOza_TabulorToolboxModel;
using ORX::TB_Engine::TCellFormat;

TEST(PhoneToolboxModel, BorderStyleMaps)
{
    struct Case
    {
        int in, toPage, toEngine;
    } cases[] = {{-1, -1, 0}, {0, 0, 0}, {1, 1, 1}, {6, 6, 6}, {13, 13, 13}, {14, -1, 0}, {255, -1, 0}, {-7, -1, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Model::convertStyle(c.in), c.toPage);
        EXPECT_EQ(Model::convertStyleToTBorderStyles(c.in), c.toEngine);
    }
}

TEST(PhoneToolboxModel, ColoursRoundTrip)
{
    // Red in the engine's low byte; dark red (128, 0, 0) comes back the same.
    const uint32_t darkRed = 128;
    const pf::Color c = Model::colorFromEngine(darkRed);
    EXPECT_FLOAT_EQ(c.r, 128 / 255.0f);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);
    EXPECT_EQ(c.a, 1);
    EXPECT_EQ(Model::engineFromColor(c), darkRed);
    EXPECT_EQ(Model::engineFromColor(Model::colorFromEngine(0x00336699)), 0x00336699u);
    // A grey packs into all three channels; alpha is not kept; components
    // out of range are clamped by the byte.
    EXPECT_EQ(Model::engineFromColor(pf::Color{0.5f, 0.5f, 0.5f, 0.2f}), 0x007F7F7Fu);
    EXPECT_EQ(Model::engineFromColor(pf::Color{-1, 0, 0, 1}), 0u);
}

TEST(PhoneToolboxModel, BorderPositionsAndEntries)
{
    CellBorderState read;
    read.borders[CellBorderState::kLeft].SetStyle(1);
    read.borders[CellBorderState::kLeft].colour = 0x000080;
    read.borders[CellBorderState::kRight].SetStyle(TCellFormat::TBorderStyles(-1));
    read.borders[CellBorderState::kTop].SetStyle(5);
    read.borders[CellBorderState::kBottom].SetStyle(13);
    read.borders[CellBorderState::kInner].SetStyle(TCellFormat::TBorderStyles(-1));
    const BorderMap page = Model::bordersFromState(read);
    ASSERT_EQ(page.size(), 5u);
    const int styles[5] = {1, -1, 5, 13, -1}; // left, right, top, bottom, inside
    for (int position = 0; position < 5; ++position)
        EXPECT_EQ(page.at(position)->style(), styles[position]) << position;
    ASSERT_TRUE(page.at(0)->color());
    EXPECT_EQ(Model::engineFromColor(*page.at(0)->color()), 0x000080u);

    // Written back: only the given positions are set; keys outside 0-4 are
    // skipped; page style 0 and -1 write no line; the colour is packed.
    BorderMap changes{{0, pf::make<BorderProperty>(6, pf::Color{128 / 255.0f, 0, 0, 1})},
                      {4, pf::make<BorderProperty>(-1, pf::Color{0, 0, 0, 1})},
                      {5, pf::make<BorderProperty>(2, pf::Color{0, 0, 0, 1})},
                      {-1, pf::make<BorderProperty>(2, pf::Color{0, 0, 0, 1})}};
    CellBorderState written;
    Model::stateFromBorders(changes, written);
    EXPECT_TRUE(written.changed[CellBorderState::kLeft]);
    EXPECT_TRUE(written.changed[CellBorderState::kInner]);
    EXPECT_FALSE(written.changed[CellBorderState::kRight]);
    EXPECT_FALSE(written.changed[CellBorderState::kTop]);
    EXPECT_FALSE(written.changed[CellBorderState::kBottom]);
    EXPECT_EQ(int(written.borders[CellBorderState::kLeft].style), 6);
    EXPECT_EQ(written.borders[CellBorderState::kLeft].width, 3);
    EXPECT_EQ(written.borders[CellBorderState::kLeft].colour, 128u);
    EXPECT_EQ(int(written.borders[CellBorderState::kInner].style), 0);
}

TEST(PhoneToolboxModel, AlignmentMaps)
{
    // Engine to page: right 2, centre 1, general by the general type, any
    // other 0; top 0, centre 1, any other 2.
    struct Horizontal
    {
        int engine, generalType, page;
    } horizontal[] = {{TCellFormat::EHorRight, 0, 2},   {TCellFormat::EHorCentre, 0, 1},
                      {TCellFormat::EHorLeft, 0, 0},    {TCellFormat::EHorGeneral, 1, 2},
                      {TCellFormat::EHorGeneral, 2, 1}, {TCellFormat::EHorGeneral, 0, 0},
                      {TCellFormat::EHorJustify, 1, 0}, {TCellFormat::EHorDistributed, 0, 0}};
    for (const Horizontal& h : horizontal)
        EXPECT_EQ(Model::pageHorizontal(h.engine, h.generalType), h.page) << h.engine << " " << h.generalType;
    EXPECT_EQ(Model::pageVertical(TCellFormat::EVerTop), 0);
    EXPECT_EQ(Model::pageVertical(TCellFormat::EVerCentre), 1);
    EXPECT_EQ(Model::pageVertical(TCellFormat::EVerBottom), 2);
    EXPECT_EQ(Model::pageVertical(TCellFormat::EVerJustify), 2);
    // Page to engine: 0 left, 1 centre, 2 right, other general; 0 top, 1
    // centre, other bottom.
    const int engineH[] = {TCellFormat::EHorLeft, TCellFormat::EHorCentre, TCellFormat::EHorRight,
                           TCellFormat::EHorGeneral, TCellFormat::EHorGeneral};
    const int engineV[] = {TCellFormat::EVerTop, TCellFormat::EVerCentre, TCellFormat::EVerBottom,
                           TCellFormat::EVerBottom, TCellFormat::EVerBottom};
    for (int page = 0; page < 5; ++page)
    {
        EXPECT_EQ(Model::engineHorizontal(page == 4 ? -1 : page), engineH[page]) << page;
        EXPECT_EQ(Model::engineVertical(page == 4 ? -1 : page), engineV[page]) << page;
    }
}

} // namespace phone_toolbox_model_test
