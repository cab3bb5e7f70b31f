#include "formats/metafile/driver/iPhoneBrush.h"

#include "formats/metafile/MfGdiDeviceContext.h"

iPhoneBrush::iPhoneBrush() : m_style(BS_NULL), m_gradientRect(0, 0, 0, 0) {}

iPhoneBrush::iPhoneBrush(const std::shared_ptr<TextureData>& texture)
    : m_style(BS_PATTERN), m_texture(texture), m_gradientRect(0, 0, 0, 0)
{
}

void iPhoneBrush::SelectInto(MfGdiDeviceContext& dc) const
{
    dc.SetBrush(*this);
}
