// The colour scheme of the theme part read into the workbook's theme table,
// which themed colours of cells are resolved against.
#include "openxml/xlsx/XlsxStyles.h"

#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "openxml/drawingml/DmlBuilders.h"

#include <cmath>

namespace ORX { namespace XlsXFilter {

using namespace ::DML::DrawMain;
using ORX::TB_Engine::CWorkbook;

namespace {

// 0xRRGGBB of the file as 0x00BBGGRR.
uint32_t FromDrawing(uint32_t rgb)
{
    return RgbFromFile(rgb & 0xFFFFFFu);
}

class SRgbReader : public iCT_SRgbColor_Builder_Default
{
public:
    explicit SRgbReader(uint32_t& value) : m_value(value) {}
    void set_val_Attribute(unsigned int value) override { m_value = FromDrawing(value); }

private:
    uint32_t& m_value;
};

// Components in thousandths of a percent, 100 % when absent.
class ScRgbReader : public iCT_ScRgbColor_Builder_Default
{
public:
    explicit ScRgbReader(uint32_t& value) : m_value(value) {}
    void set_r_Attribute(int value) override { m_r = value; }
    void set_g_Attribute(int value) override { m_g = value; }
    void set_b_Attribute(int value) override { m_b = value; }
    void FinishChildren(const ORX::OfficeOpenXML::XmlName&) override
    {
        m_value = component(m_r) | component(m_g) << 8 | component(m_b) << 16;
    }

private:
    static uint32_t component(int c)
    {
        // Integer arithmetic as wide as the product needs; low 8 bits kept.
        return static_cast<uint32_t>(static_cast<int64_t>(c) * 255 / 100000) & 0xFFu;
    }
    uint32_t& m_value;
    int m_r = 100000, m_g = 100000, m_b = 100000;
};

class SystemColorReader : public iCT_SystemColor_Builder_Default
{
public:
    explicit SystemColorReader(uint32_t& value) : m_value(value) {}
    void set_val_Attribute(ST_SystemColorVal::Values value) override
    {
        // Without a last colour, the usual text colour is black.
        if (value == ST_SystemColorVal::windowText)
            m_value = 0;
        else if (value == ST_SystemColorVal::window)
            m_value = 0xFFFFFFu;
    }
    void set_lastClr_Attribute(unsigned int value) override { m_value = FromDrawing(value); }

private:
    uint32_t& m_value;
};

class HslReader : public iCT_HslColor_Builder_Default
{
public:
    explicit HslReader(uint32_t& value) : m_value(value) {}
    void set_hue_Attribute(int value) override { m_hue = value; }
    void set_sat_Attribute(int value) override { m_sat = value; }
    void set_lum_Attribute(int value) override { m_lum = value; }
    void FinishChildren(const ORX::OfficeOpenXML::XmlName&) override { m_value = HslToRgb(m_hue, m_sat, m_lum); }

private:
    uint32_t& m_value;
    int m_hue = 0, m_sat = 0, m_lum = 0;
};

// One colour of the scheme: white until a colour kind sets it; stored when
// the element ends.
class SchemeColorReader : public iCT_Color_Builder_Default
{
public:
    SchemeColorReader(CWorkbook& workbook, int slot) : m_workbook(workbook), m_slot(slot) {}
    iCT_ScRgbColor_Builder* GetscrgbClrBuilder() override { return new ScRgbReader(m_value); }
    iCT_SRgbColor_Builder* GetsrgbClrBuilder() override { return new SRgbReader(m_value); }
    iCT_HslColor_Builder* GethslClrBuilder() override { return new HslReader(m_value); }
    iCT_SystemColor_Builder* GetsysClrBuilder() override { return new SystemColorReader(m_value); }
    void FinishChildren(const ORX::OfficeOpenXML::XmlName&) override
    {
        m_workbook.Theme().ReserveAndSetL(m_slot, m_value);
    }

private:
    CWorkbook& m_workbook;
    int m_slot;
    uint32_t m_value = 0xFFFFFFu;
};

class ColorSchemeReader : public iCT_ColorScheme_Builder_Default
{
public:
    explicit ColorSchemeReader(CWorkbook& workbook) : m_workbook(workbook) {}
    iCT_Color_Builder* Getlt1Builder() override { return slot(0); }
    iCT_Color_Builder* Getdk1Builder() override { return slot(1); }
    iCT_Color_Builder* Getlt2Builder() override { return slot(2); }
    iCT_Color_Builder* Getdk2Builder() override { return slot(3); }
    iCT_Color_Builder* Getaccent1Builder() override { return slot(4); }
    iCT_Color_Builder* Getaccent2Builder() override { return slot(5); }
    iCT_Color_Builder* Getaccent3Builder() override { return slot(6); }
    iCT_Color_Builder* Getaccent4Builder() override { return slot(7); }
    iCT_Color_Builder* Getaccent5Builder() override { return slot(8); }
    iCT_Color_Builder* Getaccent6Builder() override { return slot(9); }
    iCT_Color_Builder* GethlinkBuilder() override { return slot(10); }
    iCT_Color_Builder* GetfolHlinkBuilder() override { return slot(11); }

private:
    iCT_Color_Builder* slot(int n) { return new SchemeColorReader(m_workbook, n); }
    CWorkbook& m_workbook;
};

class ThemeElementsReader : public iCT_BaseStyles_Builder_Default
{
public:
    explicit ThemeElementsReader(CWorkbook& workbook) : m_workbook(workbook) {}
    iCT_ColorScheme_Builder* GetclrSchemeBuilder() override { return new ColorSchemeReader(m_workbook); }

private:
    CWorkbook& m_workbook;
};

class ThemeReader : public iCT_OfficeStyleSheet_Builder_Default
{
public:
    explicit ThemeReader(CWorkbook& workbook) : m_workbook(workbook) {}
    iCT_BaseStyles_Builder* GetthemeElementsBuilder() override { return new ThemeElementsReader(m_workbook); }

private:
    CWorkbook& m_workbook;
};

class ThemeRoot : public itheme_Builder
{
public:
    explicit ThemeRoot(CWorkbook& workbook) : m_workbook(workbook) {}
    iCT_OfficeStyleSheet_Builder* GetthemeBuilder() override { return new ThemeReader(m_workbook); }

private:
    CWorkbook& m_workbook;
};

} // namespace

uint32_t HslToRgb(int32_t hue, int32_t saturation, int32_t luminance)
{
    auto clamp01 = [](double v) { return v < 0 ? 0.0 : v > 1 ? 1.0 : v; };
    double h = std::fmod(hue / 60000.0, 360.0);
    if (h < 0)
        h += 360.0;
    const double s = clamp01(saturation / 100000.0);
    const double l = clamp01(luminance / 100000.0);
    const double c = (1 - std::fabs(2 * l - 1)) * s;
    const double x = c * (1 - std::fabs(std::fmod(h / 60.0, 2.0) - 1));
    const double m = l - c / 2;
    double r = 0, g = 0, b = 0;
    if (h < 60)
        r = c, g = x;
    else if (h < 120)
        r = x, g = c;
    else if (h < 180)
        g = c, b = x;
    else if (h < 240)
        g = x, b = c;
    else if (h < 300)
        r = x, b = c;
    else
        r = c, b = x;
    auto byte = [&](double v) { return static_cast<uint32_t>(std::lround(clamp01(v + m) * 255.0)); };
    return byte(r) | byte(g) << 8 | byte(b) << 16;
}

itheme_Builder* NewThemeRootBuilder(CWorkbook& workbook)
{
    return new ThemeRoot(workbook);
}

} } // namespace ORX::XlsXFilter
