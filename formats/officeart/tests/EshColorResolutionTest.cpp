/*
 * Checks how a stored EshColor becomes a concrete CsColour. An EshColorScheme supplies host and
 * system colours, a shape or background supplies the colours that property references point to,
 * and adjustColour alters the result. The tests first cover the scheme and the adjustment by
 * themselves, then resolveColor, which brings them together and may follow one reference to
 * another. Failures are compared by exception code: 7014 where a needed scheme is not set, 1004
 * for a kind or adjustment that cannot be resolved, and 1009 for a property that has no source or
 * leads back to itself.
 */
#include "formats/officeart/EshBackground.h"
#include "formats/officeart/EshColorScheme.h"
#include "formats/officeart/EshShape.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "foundation/base/tests/ExceptionCode.h"

namespace esh_color_resolution_test {

namespace {

// Alpha comes first. The channels are 16 bits wide, but the values used here stay within 0 to 255.
CsColour argb(uint16_t a, uint16_t r, uint16_t g, uint16_t b)
{
    CsColour c;
    c.alpha = a;
    c.red = r;
    c.green = g;
    c.blue = b;
    return c;
}

// A host scheme whose colour i is (i, 10 i, 20 i) with alpha 200.
class TestHostScheme : public EshHostColorScheme
{
public:
    // Each call overwrites the one member and returns its address, so a result must be copied
    // before the next call. Index 3 gives (3, 30, 60).
    const CsColour* getSchemeColor(uint16_t index) const override
    {
        m_colour = argb(200, index, uint16_t(10 * index), uint16_t(20 * index));
        return &m_colour;
    }
    EshHostColorScheme* clone() const override
    {
        ++s_clones;
        return new TestHostScheme;
    }

    static int s_clones;

private:
    // Mutable because getSchemeColor is const yet needs storage that outlives the call.
    mutable CsColour m_colour;
};
int TestHostScheme::s_clones = 0;

// A scheme with both sources set, so that no lookup ends in 7014. The temporary host dies at the
// end of its statement, which is fine because the scheme keeps a clone; the system scheme is
// handed over for good and must come from new.
struct FullScheme : EshColorScheme
{
    FullScheme()
    {
        setHostScheme(TestHostScheme());
        takeSystemScheme(new EshSystemColorScheme);
    }
};

EshColor rgb(unsigned char r, unsigned char g, unsigned char b)
{
    EshColor c;
    EshColor::rgb(r, g, b, c);
    return c;
}

// Reorders the arguments of EshColor::property, which takes its output second, and returns the
// colour so that it can be used inside table rows and calls.
EshColor property(EshColorPropertyEnums index, EshColorAdjustTypeEnums type = EshColorAdjust_none,
                  unsigned char param = 0)
{
    EshColor c;
    EshColor::property(index, c, type, param);
    return c;
}

} // namespace

TEST(EshColorScheme, SystemColoursFollowTheFixedTable)
{
    const EshSystemColorScheme scheme;
    for (unsigned i = 0; i <= 40; ++i)
    {
        // Indices without a case below, such as 0 or 40, must give this light grey.
        CsColour want = argb(255, 212, 208, 200);
        switch (i)
        {
        case 1: case 9: case 15: case 16: want = argb(255, 0, 0, 0); break;
        case 3: case 4: case 6: want = argb(255, 10, 36, 106); break;
        case 5: case 18: want = argb(255, 255, 255, 255); break;
        case 11: case 24: want = argb(255, 128, 128, 128); break;
        case 13: want = argb(255, 255, 255, 225); break;
        case 17: want = argb(255, 192, 192, 192); break;
        case 23: want = argb(255, 58, 110, 165); break;
        default: break;
        }
        EXPECT_EQ(scheme.getSchemeColor(static_cast<EshSystemColorIndexEnums>(i)), want) << i;
    }
}

TEST(EshColorScheme, KeepsAHostCloneAndOwnsTheSystemScheme)
{
    EshColorScheme scheme;
    // A new scheme holds neither source, and asking for a colour throws instead of giving a
    // default.
    EXPECT_EQ(codeOf([&] { scheme.getHostSchemeColor(1); }), 7014);
    EXPECT_EQ(codeOf([&] { scheme.getSystemSchemeColor(EshSystemColor_window); }), 7014);

    // The counter is static and every FullScheme adds to it, so it is reset before counting.
    TestHostScheme::s_clones = 0;
    {
        TestHostScheme host;
        scheme.setHostScheme(host);
        // The argument is the very object that the call replaces, so it has to be cloned before
        // the old copy is freed. The two calls make two clones.
        scheme.setHostScheme(*scheme.getHostScheme()); // from its own copy
    }
    EXPECT_EQ(TestHostScheme::s_clones, 2);
    // The original host is gone by now; the colour can only come from the clone.
    EXPECT_EQ(scheme.getHostSchemeColor(3), argb(200, 3, 30, 60));

    scheme.takeSystemScheme(new EshSystemColorScheme);
    scheme.takeSystemScheme(new EshSystemColorScheme); // the first one is freed (leak check)
    EXPECT_EQ(scheme.getSystemSchemeColor(EshSystemColor_window), argb(255, 255, 255, 255));
}

TEST(EshColorAdjustment, AgreesWithThePythonModel)
{
    std::ifstream in(ZV_SOURCE_DIR "/formats/officeart/tests/data/colour_adjustments.txt");
    ASSERT_TRUE(in.good());
    // All eight columns are read as int, because >> into an unsigned char would take a single
    // character and not a number.
    int r, g, b, type, param, wr, wg, wb;
    int rows = 0;
    while (in >> r >> g >> b >> type >> param >> wr >> wg >> wb)
    {
        // Alpha 77 stands on both sides of the comparison: an adjustment may change red, green and
        // blue only.
        CsColour c = argb(77, uint16_t(r), uint16_t(g), uint16_t(b));
        EshContentBase::adjustColour(c, static_cast<EshColorAdjustTypeEnums>(type), static_cast<unsigned char>(param));
        EXPECT_EQ(c, argb(77, uint16_t(wr), uint16_t(wg), uint16_t(wb)))
            << r << " " << g << " " << b << " type " << type << " param " << param;
        ++rows;
    }
    // An empty file also passes in.good(), so the count shows that at least one row was compared.
    EXPECT_GT(rows, 0);
}

TEST(EshColorAdjustment, RejectsAnUnknownTypeWithoutTouchingTheColour)
{
    CsColour c = argb(1, 2, 3, 4);
    // The type has to be rejected before any channel is written, since the caller's colour must
    // survive the exception.
    EXPECT_EQ(codeOf([&] { EshContentBase::adjustColour(c, static_cast<EshColorAdjustTypeEnums>(7), 10); }), 1004);
    EXPECT_EQ(c, argb(1, 2, 3, 4));
}

TEST(EshColorResolution, BaseKindsUseTheSchemeOrTheRgbBytes)
{
    FullScheme scheme;
    EshShape shape;
    CsColour out = argb(0, 9, 9, 9);
    // Stored RGB bytes carry no alpha, so out keeps the one it had. A scheme colour, as in the
    // next step, replaces all four values, here with alpha 200.
    shape.resolveColor(out, rgb(10, 20, 30), scheme);
    EXPECT_EQ(out, argb(0, 10, 20, 30)); // alpha left alone

    EshColor c;
    EshColor::schemeIndex(4, c);
    shape.resolveColor(out, c, scheme);
    EXPECT_EQ(out, argb(200, 4, 40, 80));

    // A system colour's adjustment is not applied.
    EshColor::systemIndex(EshSystemColor_infoText, c, EshColorAdjust_darken, 0);
    // Darken with parameter 0 gives black where it is applied, so the unchanged (58, 110, 165)
    // proves that it was skipped.
    shape.resolveColor(out, c, scheme, nullptr);
    EXPECT_EQ(out, argb(255, 58, 110, 165));

    // Both factories take just the output colour, so they share one pointer type and can stand in
    // one list. Neither kind names a colour, and resolving it throws.
    for (auto make : {EshColor::none, EshColor::noModification})
    {
        make(c);
        EXPECT_EQ(codeOf([&] { shape.resolveColor(out, c, scheme, nullptr); }), 1004);
    }
    EshColor::paletteIndex(3, c);
    EXPECT_EQ(codeOf([&] { shape.resolveColor(out, c, scheme, nullptr); }), 1004);
    // The base resolution knows no property colours.
    EXPECT_EQ(codeOf([&] { shape.EshContentBase::resolveColor(out, property(EshColorProperty_fillColor), scheme); }),
              1004);

    // The same two kinds that need a scheme now meet one without sources; the 7014 from the lookup
    // passes through resolveColor unchanged.
    EshColorScheme empty;
    EshColor::schemeIndex(4, c);
    EXPECT_EQ(codeOf([&] { shape.resolveColor(out, c, empty); }), 7014);
    EshColor::systemIndex(EshSystemColor_window, c);
    EXPECT_EQ(codeOf([&] { shape.resolveColor(out, c, empty); }), 7014);
}

TEST(EshColorResolution, ShapePropertyColoursPickTheirSource)
{
    // Bare leaves the shape with its defaults. The other three set every colour, and LineOff and
    // FillOff then also switch off the line or the fill.
    enum Setup { Bare, Coloured, LineOff, FillOff };
    struct Case
    {
        const char* what;
        Setup setup;
        EshColor color;
        CsColour want;
    };
    const CsColour white = argb(255, 255, 255, 255), black = argb(255, 0, 0, 0);
    // The two mixed properties prefer the part they name first and fall back to the other when it
    // is off: with the line off, lineOrFill gives the fill's (1, 2, 3). Adjustments apply to the
    // colour found, so darken 128 halves (200, 100, 50) to (100, 50, 25). The fill back row shows
    // alpha 200 because it is a scheme colour, index 2.
    const Case cases[] = {
        {"fill colour", Coloured, property(EshColorProperty_fillColor), argb(255, 1, 2, 3)},
        {"fill colour default", Bare, property(EshColorProperty_fillColor), white},
        {"line or fill, line on", Coloured, property(EshColorProperty_lineOrFillColor), argb(255, 200, 100, 50)},
        {"line or fill, line on, default", Bare, property(EshColorProperty_lineOrFillColor), black},
        {"line or fill, line off", LineOff, property(EshColorProperty_lineOrFillColor), argb(255, 1, 2, 3)},
        {"line colour darkened", Coloured, property(EshColorProperty_lineColor, EshColorAdjust_darken, 128),
         argb(255, 100, 50, 25)},
        {"line colour default", Bare, property(EshColorProperty_lineColor), black},
        {"shadow colour", Coloured, property(EshColorProperty_shadowColor), argb(255, 7, 8, 9)},
        {"shadow colour default", Bare, property(EshColorProperty_shadowColor), argb(255, 128, 128, 128)},
        {"fill back colour (a scheme colour)", Coloured, property(EshColorProperty_fillBackColor),
         argb(200, 2, 20, 40)},
        {"fill back colour default", Bare, property(EshColorProperty_fillBackColor), argb(255, 203, 203, 203)},
        {"line back colour", Coloured, property(EshColorProperty_lineBackColor), argb(255, 4, 5, 6)},
        {"line back colour default", Bare, property(EshColorProperty_lineBackColor), white},
        {"fill or line, fill on", Coloured, property(EshColorProperty_fillOrLineColor), argb(255, 1, 2, 3)},
        {"fill or line, fill off", FillOff, property(EshColorProperty_fillOrLineColor), argb(255, 200, 100, 50)},
        {"fill or line, lightened", Coloured, property(EshColorProperty_fillOrLineColor, EshColorAdjust_lighten, 0),
         white},
    };
    FullScheme scheme;
    for (const Case& c : cases)
    {
        // A new shape for each case keeps colours and on/off settings from leaking into the next
        // one.
        EshShape shape;
        if (c.setup != Bare)
        {
            shape.getFill().setColor(rgb(1, 2, 3));
            EshColor back;
            EshColor::schemeIndex(2, back);
            shape.getFill().setColor2(back);
            shape.getStroke().setColor(rgb(200, 100, 50));
            shape.getStroke().setColor2(rgb(4, 5, 6));
            shape.getContentData().getPrimary().setColorProperty(EshShadow::ColorId, rgb(7, 8, 9));
        }
        if (c.setup == LineOff)
            shape.getStroke().setOn(false);
        if (c.setup == FillOff)
            shape.getFill().setOn(false);
        CsColour out = argb(255, 0, 0, 0); // RGB results keep the alpha they find
        shape.resolveColor(out, c.color, scheme, nullptr);
        EXPECT_EQ(out, c.want) << c.what;
    }
}

TEST(EshColorResolution, ShapeUsesAGivenFillAndChainsPropertyColours)
{
    FullScheme scheme;
    EshShape shape;
    shape.getFill().setColor(rgb(1, 1, 1));
    // given works on this separate option table through a pointer; other is declared first and so
    // outlives it.
    EshOpt other;
    EshFill given(EshFill::Kind, &other);
    given.setColor(rgb(90, 90, 90));
    CsColour out = argb(255, 0, 0, 0);
    // The fill passed in takes the place of the shape's own, so the result is 90 and not 1.
    shape.resolveColor(out, property(EshColorProperty_fillColor), scheme, &given);
    EXPECT_EQ(out, argb(255, 90, 90, 90));

    // The line colour refers to the fill colour; both adjustments apply, the
    // inner one first.
    shape.getStroke().setColor(property(EshColorProperty_fillColor, EshColorAdjust_add, 10));
    // The fill's 1 becomes 11 by the line's own add of 10, then 7 by the subtract of 4 asked for
    // here. In the other order the subtraction would go below zero first.
    shape.resolveColor(out, property(EshColorProperty_lineColor, EshColorAdjust_subtract, 4), scheme, nullptr);
    EXPECT_EQ(out, argb(255, 7, 7, 7));
    // Line on: the fill argument is not passed down the chain.
    shape.resolveColor(out, property(EshColorProperty_lineOrFillColor), scheme, &given);
    // 11 is the shape's own fill plus 10; had the given fill been passed on, the result would be
    // 100.
    EXPECT_EQ(out, argb(255, 11, 11, 11));

    // Invert, invert-by-128 and grey flags are not applied.
    EshColor flagged;
    EshColor::property(EshColorProperty_fillColor, flagged, EshColorAdjust_none, 0, true, true, true);
    shape.resolveColor(out, flagged, scheme, nullptr);
    // Inverting would have turned 1 into 254, so the flags plainly had no effect.
    EXPECT_EQ(out, argb(255, 1, 1, 1));
}

TEST(EshColorResolution, UnresolvablePropertyColoursThrow)
{
    FullScheme scheme;
    EshShape shape;
    CsColour out;
    EshColor c;
    EshColor::Data data = {EshColorType_property, {}};
    // 0xF4 is written straight into the data as a property index that the shape does not resolve,
    // which gives 1009. The unknown adjustment in the next check gives 1004 instead, although its
    // fill colour can be found.
    data.adjusted.index = 0xF4;
    EXPECT_EQ(codeOf([&] { shape.resolveColor(out, EshColor(data), scheme, nullptr); }), 1009);
    // An unknown adjustment type on a property colour.
    EXPECT_EQ(codeOf([&] {
                  shape.resolveColor(out, property(EshColorProperty_fillColor, EshColorAdjustTypeEnums(9), 1), scheme,
                                     nullptr);
              }),
              1004);
    // Colours that refer to each other in a circle end, not recurse for ever.
    shape.getFill().setColor(property(EshColorProperty_lineColor));
    // Fill now points to line and line to fill; further down the fill points to itself, the
    // shortest circle. Both must end in 1009.
    shape.getStroke().setColor(property(EshColorProperty_fillColor));
    EXPECT_EQ(codeOf([&] { shape.resolveColor(out, property(EshColorProperty_fillColor), scheme, nullptr); }), 1009);
    shape.getFill().setColor(property(EshColorProperty_fillColor));
    EXPECT_EQ(codeOf([&] { shape.resolveColor(out, property(EshColorProperty_fillColor), scheme, nullptr); }), 1009);
    // The object stays usable afterwards.
    shape.getFill().setColor(rgb(5, 6, 7));
    // The circles above ended in exceptions, and these must leave nothing behind that makes a
    // later, valid colour fail.
    shape.resolveColor(out, property(EshColorProperty_fillColor), scheme, nullptr);
    // out was never given an alpha of its own and RGB leaves alpha alone, so the expected value
    // borrows it from the result.
    EXPECT_EQ(out, argb(out.alpha, 5, 6, 7));
}

TEST(EshColorResolution, BackgroundUsesItsFillOnly)
{
    FullScheme scheme;
    CsColour out = argb(255, 0, 0, 0);
    {
        EshBackground background;
        background.resolveColor(out, property(EshColorProperty_fillColor), scheme);
        EXPECT_EQ(out, argb(255, 255, 255, 255));
        background.resolveColor(out, property(EshColorProperty_fillOrLineColor, EshColorAdjust_darken, 0), scheme);
        EXPECT_EQ(out, argb(255, 0, 0, 0));
        // Unlike a shape, which falls back to a default grey, a background without a second fill
        // colour throws.
        EXPECT_EQ(codeOf([&] { background.resolveColor(out, property(EshColorProperty_fillBackColor), scheme); }),
                  1009);
        for (EshColorPropertyEnums index : {EshColorProperty_lineOrFillColor, EshColorProperty_lineColor,
                                            EshColorProperty_shadowColor, EshColorProperty_lineBackColor})
            EXPECT_EQ(codeOf([&] { background.resolveColor(out, property(index), scheme); }), 1009) << int(index);
    }
    {
        EshBackground background;
        EshColor c;
        EshColor::schemeIndex(5, c);
        background.getFill().setColor(c);
        background.getFill().setColor2(rgb(40, 50, 60));
        background.resolveColor(out, property(EshColorProperty_fillColor), scheme);
        EXPECT_EQ(out, argb(200, 5, 50, 100));
        // out still has alpha 200 from the scheme colour before it, and the RGB second colour
        // keeps it while 10 is added to each channel.
        background.resolveColor(out, property(EshColorProperty_fillBackColor, EshColorAdjust_add, 10), scheme);
        EXPECT_EQ(out, argb(200, 50, 60, 70));
        // A shape would now turn to its line; a background has none to offer, so the property
        // cannot be resolved.
        background.getFill().setOn(false);
        EXPECT_EQ(codeOf([&] { background.resolveColor(out, property(EshColorProperty_fillOrLineColor), scheme); }),
                  1009);
        background.getFill().setColor(property(EshColorProperty_fillColor));
        EXPECT_EQ(codeOf([&] { background.resolveColor(out, property(EshColorProperty_fillColor), scheme); }), 1009);
    }
}

}  // namespace esh_color_resolution_test
