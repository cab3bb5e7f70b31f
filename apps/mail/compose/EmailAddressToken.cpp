/*
 * Draws one address as a bar that can be selected. The constructor sizes it from its text,
 * trimToWidth may narrow it later, and drawRect fits the text into whatever width is left. Changes
 * of selection and highlight both go through updateLook, which folds them into the one flag that
 * picks the background and the text colour. The artwork is shared by all tokens through statics in
 * backgroundImage.
 */
#include "apps/mail/compose/EmailAddressToken.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/mail/compose/EmailAddressEntry.h"
#include "apps/shell/helpers/ShellServices.h"
#include "platform/graphics/PgContext.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfTextDrawing.h"

#include <algorithm>

namespace {

// A lacking service, bundle or picture is passed along as null to the end, and drawRect then falls
// back to a plain bar.
pf::ImageRef tokenImageNamed(const char* name)
{
    ShellServices* services = ShellServices::current();
    const std::string path = services ? services->fileManagerBundlePath() : std::string();
    std::shared_ptr<pf::Bundle> bundle = path.empty() ? nullptr : pf::Bundle::bundleWithPath(path);
    pf::ImageRef image = bundle ? UIImageExtensions::imageNamed(name, bundle) : nullptr;
    return image ? image->stretchableImage(12, 0) : nullptr;
}

} // namespace

EmailAddressToken::EmailAddressToken(const std::u16string& displayName) : m_displayName(displayName)
{
    // The 19 points added are the 9.5 on either side of the text in drawRect: a text 81 wide gives
    // a token 100 wide, whose text box runs from 9.5 to 90.5.
    const double width = pf::TextDrawing::width(compose_entry::displayPrefix(displayName), EmailAddressEntryFont()) + 25 - 6;
    setFrame(pg::Rect{0, 0, width, kAddressEntryLineHeight});
    setOpaque(false);
    setBackgroundColor(pf::Color{0, 0, 0, 0});
}

std::string EmailAddressToken::describeState() const
{
    return " " + pf::quotedForDump(m_displayName) + (m_drawSelected ? " selected" : "");
}

pf::ImageRef EmailAddressToken::backgroundImage(bool selected)
{
    // Loaded once per bundle (tests change the file manager's bundle).
    static std::string loadedFrom;
    static bool loaded = false;
    static pf::ImageRef unselected, chosen;
    ShellServices* services = ShellServices::current();
    const std::string path = services ? services->fileManagerBundlePath() : std::string();
    // Null pictures are kept as well, so a failed load is not tried again until the bundle path
    // changes.
    if (!loaded || path != loadedFrom)
    {
        unselected = tokenImageNamed("UnselectedTokenBackground.png");
        chosen = tokenImageNamed("SelectedTokenBackground.png");
        loadedFrom = path;
        loaded = true;
    }
    return selected ? chosen : unselected;
}

void EmailAddressToken::trimToWidth(double width)
{
    pg::Rect b = bounds();
    b.w = width;
    setBounds(b);
    setNeedsDisplay();
}

void EmailAddressToken::setSelected(bool selected)
{
    pf::Control::setSelected(selected);
    updateLook();
}

void EmailAddressToken::setHighlighted(bool highlighted)
{
    pf::Control::setHighlighted(highlighted);
    updateLook();
}

void EmailAddressToken::updateLook()
{
    // A selected token whose highlight ends still looks selected, so nothing is redrawn.
    const bool look = isSelected() || isHighlighted();
    if (look == m_drawSelected)
        return;
    m_drawSelected = look;
    setNeedsDisplay();
}

void EmailAddressToken::drawRect(const pg::Rect&)
{
    const pg::Rect b = bounds();
    if (pf::ImageRef image = backgroundImage(m_drawSelected))
        image->drawInRect(b);
    else if (pg::Context* c = pg::currentContext())
    {
        // Without the artwork: a plain rounded bar.
        c->setFillColor(m_drawSelected ? pg::Rgba{0.2, 0.4, 0.85, 1} : pg::Rgba{0.85, 0.89, 0.97, 1});
        c->fillRect(b);
    }
    const pf::Font font = EmailAddressEntryFont();
    // A token trimmed below 19 points would otherwise give a negative width.
    const double textWidth = std::max(0.0, b.w - 19);
    const double lineHeight = font.lineHeight();
    const pg::Rect box{b.x + 9.5, b.y + (b.h - lineHeight) / 2, textWidth, lineHeight};
    if (pg::Context* c = pg::currentContext())
        pf::TextDrawing::draw(*c, compose_entry::displayPrefix(m_displayName), box, font,
                              m_drawSelected ? pf::Color{1, 1, 1, 1} : pf::Color{0, 0, 0, 1},
                              pf::LineBreakMode::TruncateTail, pf::TextAlignment::Left, 1);
}
