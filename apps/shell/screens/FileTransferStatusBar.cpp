#include "apps/shell/screens/FileTransferStatusBar.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "platform/controls/PfImageView.h"
#include "platform/controls/PfLabel.h"
#include "platform/graphics/PgContext.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfTextDrawing.h"

#include <cmath>

FileTransferStatusBar::FileTransferStatusBar()
{
    setFrame(pg::Rect{0, 0, 320, kHeight});
    setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleTopMargin);
    m_icon = pf::make<pf::ImageView>(UIImageExtensions::imageNamed("FileTransferStatus.png", gStowboxResBundle));
    m_icon->setFrame(pg::Rect{kIconX, kIconY, kIconSide, kIconSide});
    addSubview(m_icon);
    m_label = pf::make<pf::Label>();
    m_label->setFrame(pg::Rect{kLabelX, kLabelY, 320 - kLabelX - 10, kLabelHeight});
    m_label->setFont(pf::Font::boldSystemFontOfSize(14));
    m_label->setTextColor(pf::Color::white(1));
    m_label->setShadowColor(pf::Color::white(0, 0.6));
    m_label->setShadowOffset(pf::Size{0, -1});
    m_label->setBackgroundColor(pf::Color::clear());
    m_label->setMinimumFontSize(8);
    addSubview(m_label);
    m_gap = std::floor(kLabelX - (kIconX + kIconSide));
}

void FileTransferStatusBar::setStatusText(const std::u16string& text)
{
    m_label->setText(text);
    setNeedsLayout();
}

void FileTransferStatusBar::layoutSubviews()
{
    const double width = bounds().w;
    const pg::Rect icon = m_icon->frame();
    pg::Rect label = m_label->frame();
    const pf::Font font = m_label->font();
    double labelWidth = std::ceil(pf::TextDrawing::measure(m_label->text(), font, 1e6, pf::LineBreakMode::Clip, 1).w);
    const bool tooWide = width < icon.w + m_gap + labelWidth;
    m_label->setAdjustsFontSizeToFitWidth(tooWide);
    if (tooWide)
        labelWidth = width - icon.w - m_gap - 0.07 * width;
    const double iconX = std::floor((width - std::floor(icon.w + m_gap + labelWidth)) / 2);
    m_icon->setFrame(pg::Rect{iconX, icon.y, icon.w, icon.h});
    label.x = iconX + icon.w + m_gap;
    label.w = labelWidth;
    m_label->setFrame(label);
}

void FileTransferStatusBar::drawRect(const pg::Rect&)
{
    pg::Context* c = pg::currentContext();
    if (!c)
        return;
    const pg::Rect b = bounds();
    c->save();
    c->clipToRect(b);
    const pg::Gradient shade(pg::Rgba{0.5, 0.5, 0.5, 1}, pg::Rgba{0.4, 0.4, 0.4, 1});
    c->drawRadialGradient(shade, pg::Point{b.x + b.w / 2, b.y}, 0, pg::Point{b.x + b.w / 2, b.y + b.h}, b.w / 2);
    c->setLineWidth(1);
    c->setLineCap(pg::LineCap::Square);
    c->setStrokeColor(pg::Rgba{0.3, 0.3, 0.3, 1});
    c->setShadow(pg::Point{1, 1}, 3, pg::Rgba{0.2, 0.2, 0.2, 1});
    c->beginPath();
    c->moveTo(0.5, 0.5);
    c->lineTo(b.x + b.w - 0.5, b.y + 0.5);
    c->strokePath();
    c->restore();
}
