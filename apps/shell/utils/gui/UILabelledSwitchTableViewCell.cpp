/*
 * Builds a 320 by 44 row and readies it for use and reuse. The constructor makes and places both
 * parts; create then calls addParts and awakeFromNib, which lets the label stretch. On reuse the
 * row drops what tied it to its former content.
 */
#include "apps/shell/utils/gui/UILabelledSwitchTableViewCell.h"

#include "platform/controls/PfLabel.h"
#include "platform/controls/PfSwitch.h"
#include "platform/ui/PfFont.h"

namespace {

constexpr double kSwitchCellWidth = 320;
constexpr double kSwitchCellHeight = 44;

} // namespace

UILabelledSwitchTableViewCell::UILabelledSwitchTableViewCell(const std::string& reuseIdentifier)
    : pf::TableViewCell(pf::TableViewCell::Style::Default, reuseIdentifier)
{
    setFrame(pg::Rect{0, 0, kSwitchCellWidth, kSwitchCellHeight});
    contentView().setFrame(pg::Rect{0, 0, kSwitchCellWidth, kSwitchCellHeight});
    // The layout's parts: the switch at the right edge, the label before it.
    m_uiSwitch = pf::make<pf::Switch>();
    // 10 points stay free at the right, and y centres the switch in the row's height.
    m_uiSwitch->setFrame(pg::Rect{kSwitchCellWidth - pf::Switch::kWidth - 10,
                                  (kSwitchCellHeight - pf::Switch::kHeight) / 2, pf::Switch::kWidth,
                                  pf::Switch::kHeight});
    // The left margin takes up any change of width, so the switch keeps its distance from the
    // right edge.
    m_uiSwitch->setAutoresizingMask(pf::FlexibleLeftMargin);
    m_uiLabel = pf::make<pf::Label>();
    // Starts at 10 and is 20 narrower than the switch's x, so it ends 10 points before the switch.
    m_uiLabel->setFrame(pg::Rect{10, 11, m_uiSwitch->frame().x - 20, 21});
    m_uiLabel->setFont(pf::Font::boldSystemFontOfSize(17));
    m_uiLabel->setBackgroundColor(pf::Color::clear());
    contentView().addSubview(m_uiLabel);
    contentView().addSubview(m_uiSwitch);
    m_uiLabel->setText(u"");
    m_uiSwitch->setOn(false);
}

UILabelledSwitchTableViewCell::~UILabelledSwitchTableViewCell()
{
    m_uiLabel.reset();
    m_uiSwitch.reset();
}

pf::Ref<UILabelledSwitchTableViewCell> UILabelledSwitchTableViewCell::create(const std::string& reuseIdentifier)
{
    pf::Ref<UILabelledSwitchTableViewCell> cell = pf::make<UILabelledSwitchTableViewCell>(reuseIdentifier);
    cell->addParts();
    cell->awakeFromNib();
    return cell;
}

void UILabelledSwitchTableViewCell::awakeFromNib()
{
    if (m_uiLabel)
        m_uiLabel->setAutoresizingMask(pf::FlexibleWidth);
}

void UILabelledSwitchTableViewCell::prepareForReuse()
{
    pf::TableViewCell::prepareForReuse();
    // The setters accept null, so either part may be absent.
    if (m_uiLabel)
        m_uiLabel->setText(u"");
    // A null target with an empty selector matches every target.
    if (m_uiSwitch)
        m_uiSwitch->removeTarget(nullptr, std::string(), pf::ControlEventAllEvents);
}
