/*
 * Answers colour lookups from two schemes, either of which may be absent: host colours come from a
 * virtual call as a reference, system colours from a fixed switch by value. Replacing a scheme
 * deletes the old object, so a host colour reference should be copied before setHostScheme is
 * called again.
 */
#include "formats/officeart/EshColorScheme.h"

#include "foundation/base/CsException.h"

namespace {

CsColour opaque(uint16_t red, uint16_t green, uint16_t blue)
{
    CsColour c;
    c.alpha = 255;
    c.red = red;
    c.green = green;
    c.blue = blue;
    return c;
}

} // namespace

CsColour EshSystemColorScheme::getSchemeColor(EshSystemColorIndexEnums index) const
{
    switch (index)
    {
    case EshSystemColor_background:
    case EshSystemColor_captionText:
    case EshSystemColor_buttonFace:
    case EshSystemColor_buttonShadow:
        return opaque(0, 0, 0);
    case EshSystemColor_inactiveCaption:
    case EshSystemColor_menu:
    case EshSystemColor_windowFrame:
        return opaque(10, 36, 106);
    case EshSystemColor_window:
    case EshSystemColor_buttonText:
        return opaque(255, 255, 255);
    case EshSystemColor_inactiveBorder:
    case EshSystemColor_infoBackground:
        return opaque(128, 128, 128);
    case EshSystemColor_highlight:
        return opaque(255, 255, 225);
    case EshSystemColor_grayText:
        return opaque(192, 192, 192);
    case EshSystemColor_infoText:
        return opaque(58, 110, 165);
    default:
        // Takes the remaining enum values, such as scrollBar (0), and also numbers outside the
        // enum, which a cast from a raw byte can produce, so the lookup never fails.
        return opaque(212, 208, 200);
    }
}

EshColorScheme::EshColorScheme() : m_host(nullptr), m_system(nullptr) {}

EshColorScheme::~EshColorScheme()
{
    delete m_host;
    delete m_system;
}

void EshColorScheme::setHostScheme(const EshHostColorScheme& scheme)
{
    // Cloned before the old one goes, so a scheme set from itself survives.
    EshHostColorScheme* copy = scheme.clone();
    // If clone throws, this point is not reached and the old scheme stays in use.
    delete m_host;
    m_host = copy;
}

void EshColorScheme::takeSystemScheme(EshSystemColorScheme* scheme)
{
    // Handing back the scheme already held has to do nothing, because the delete below would leave
    // m_system pointing at freed memory. A null argument drops the current scheme.
    if (scheme == m_system)
        return;
    delete m_system;
    m_system = scheme;
}

const CsColour& EshColorScheme::getHostSchemeColor(uint16_t index) const
{
    if (!m_host)
        throw CsException(7014);
    const CsColour* colour = m_host->getSchemeColor(index);
    if (!colour)
        throw CsException(1005);
    return *colour;
}

CsColour EshColorScheme::getSystemSchemeColor(EshSystemColorIndexEnums index) const
{
    if (!m_system)
        throw CsException(7014);
    return m_system->getSchemeColor(index);
}
