#include "apps/presentation/gui/slideshow/LaserPointer.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/presentation/core/PrezmoViewerRes.h"

pf::Ref<LaserPointer> LaserPointer::initForView(pf::View& parent)
{
    pf::Ref<LaserPointer> laser = pf::make<LaserPointer>();
    laser->m_laserImage =
        gPrezmoViewerBundle ? UIImageExtensions::imageNamed("LaserMedium.png", gPrezmoViewerBundle) : nullptr;
    const pf::Size s = laser->m_laserImage ? laser->m_laserImage->size() : pf::Size{0, 0};
    laser->setFrame(pg::Rect{0, 0, s.w, s.h});
    laser->setBackgroundColor(pf::Color::clear());
    laser->setUserInteractionEnabled(false);
    laser->m_parentView = &parent;
    parent.addSubview(laser);
    laser->setNeedsDisplay();
    return laser;
}

void LaserPointer::moveTo(pg::Point p)
{
    m_currentPoint = p;
    const pg::Rect b = bounds();
    setFrame(pg::Rect{p.x - b.w / 2, p.y - b.h / 2, b.w, b.h});
    m_moved = true;
}

void LaserPointer::teardown()
{
    removeFromSuperview();
    m_parentView = nullptr;
}

void LaserPointer::drawRect(const pg::Rect&)
{
    if (m_laserImage)
        m_laserImage->drawInRect(bounds());
}
