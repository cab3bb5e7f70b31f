// The settings cells: each prototype call makes a new cell of its kind,
// the factories reset what they hand out, the label of the text-field cell
// follows the two texts (fits: its own width plus 10; does not fit: what is
// left beside the text, its font shrinking), and reuse clears labels, user
// info, secure entry and every target-action.
#include "apps/shell/screens/ShellTableCells.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfSwitch.h"
#include "platform/controls/PfTextView.h"
#include "platform/ui/PfTextDrawing.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ShellTableCellsTest, PrototypesAreNewCellsOfTheirKindWithDistinctIdentifiers)
{
    struct Case
    {
        const char* key;
        const char* className;
        const char* reuse;
    } cases[] = {
        {"labelCell", "LabelTableCell", "LabelTableCell"},
        {"labelledSwitchCell", "LabelledSwitchTableCell", "LabelledSwitchTableCell"},
        {"labelledTextCell", "LabelledTextTableCell", "LabelledTextTableCell"},
        {"longTextCell", "LongTextTableCell", "LongTextTableCell"},
    };
    for (const Case& c : cases)
    {
        auto a = PrototypeTableCellWithLabel(c.key), b = PrototypeTableCellWithLabel(c.key);
        ASSERT_TRUE(a && b) << c.key;
        EXPECT_NE(a, b) << "a new cell on each call";
        EXPECT_STREQ(c.className, a->className());
        EXPECT_EQ(c.reuse, a->reuseIdentifier());
    }
    EXPECT_FALSE(PrototypeTableCellWithLabel("nothing"));

    auto tableRef = pf::make<pf::TableView>();
    pf::TableView& table = *tableRef;
    auto text = LabelledTextTableCell::labelledTextTableCellForTableView(table);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->adjustingEnabled());
    EXPECT_TRUE(text->textFieldShouldReturn(text->textField()));
    auto sw = LabelledSwitchTableCell::labelledSwitchTableCellForTableView(table);
    EXPECT_FALSE(sw->on());
    EXPECT_EQ(u"", LongTextTableCell::longTextTableCellForTableView(table)->text());
    EXPECT_EQ(u"", LabelTableCell::labelTableCellForTableView(table)->label());
}

TEST(ShellTableCellsTest, TextCellLabelFitsOrShrinks)
{
    struct Case
    {
        std::u16string label, text;
        bool fits;
    } cases[] = {
        {u"Name", u"Ann", true},
        {u"Server", u"", true},
        {u"Password of the account", u"a rather long text that fills the field", false},
        {u"Label", std::u16string(200, u'W'), false}, // nothing left: width 0, never negative
    };
    for (const Case& c : cases)
    {
        LabelledTextTableCell cell;
        cell.setLabel(c.label);
        cell.setText(c.text);
        const double L = std::floor(pf::TextDrawing::width(c.label, cell.labelView().font()));
        const double T = std::floor(pf::TextDrawing::width(c.text, cell.textField().font()));
        const double A = std::floor(cell.contentView().frame().w - 40);
        ASSERT_GT(L, 0) << "the label's font measures";
        const pg::Rect before = cell.textField().frame();
        const double y = cell.labelView().frame().y;
        if (c.fits)
        {
            EXPECT_EQ(L + 10, cell.labelView().frame().w);
            EXPECT_FALSE(cell.labelView().adjustsFontSizeToFitWidth());
        }
        else
        {
            EXPECT_EQ(std::max(0.0, A - T - 10), cell.labelView().frame().w);
            EXPECT_TRUE(cell.labelView().adjustsFontSizeToFitWidth());
        }
        EXPECT_EQ(y, cell.labelView().frame().y);
        EXPECT_EQ(before.x, cell.textField().frame().x) << "the field stays";
        EXPECT_EQ(before.w, cell.textField().frame().w);
    }
    // Not adjusting: the width stays.
    LabelledTextTableCell still;
    still.setAdjustingEnabled(false);
    const double w = still.labelView().frame().w;
    still.setLabel(u"Long label text here");
    EXPECT_EQ(w, still.labelView().frame().w);
}

TEST(ShellTableCellsTest, ReuseClearsLabelsUserInfoSecureEntryAndActions)
{
    auto target = pf::make<pf::Object>();
    LabelledTextTableCell text;
    text.setLabel(u"User");
    text.textLabel().setText(u"standard");
    text.setSecure(true);
    text.setUserInfo(target);
    text.textField().addTarget(target, "changed", [](pf::Object&, pf::Control&, pf::Event*) {},
                               pf::ControlEventEditingChanged);
    text.prepareForReuse();
    EXPECT_EQ(u"", text.label());
    EXPECT_EQ(u"", text.textLabel().text());
    EXPECT_FALSE(text.secure());
    EXPECT_FALSE(text.userInfo());
    EXPECT_EQ(0u, text.textField().allControlEvents());

    LabelledSwitchTableCell sw;
    sw.setLabel(u"On");
    sw.setUserInfo(target);
    sw.switchView().addTarget(target, "flip", [](pf::Object&, pf::Control&, pf::Event*) {},
                              pf::ControlEventValueChanged);
    sw.prepareForReuse();
    EXPECT_EQ(u"", sw.label());
    EXPECT_FALSE(sw.userInfo());
    EXPECT_EQ(0u, sw.switchView().allControlEvents());

    LongTextTableCell longText;
    longText.setLabel(u"Notes");
    longText.setUserInfo(target);
    longText.prepareForReuse();
    EXPECT_FALSE(longText.userInfo());
    EXPECT_EQ(u"Notes", longText.label()) << "the long-text cell keeps its label";
}
