// The address token fields: token layout (wrapping, trimming, the 50-point
// rule, heights), the keys of the entry field (Return, Delete, a letter),
// selection across list changes, the summary line, the From field's empty
// address and the subject line's inset.
#include "apps/mail/compose/EmailAddressEntry.h"
#include "apps/mail/compose/EmailAddressToken.h"
#include "apps/mail/compose/EmailSubjectView.h"
#include "apps/mail/compose/FromAddressView.h"
#include "apps/mail/tests/ComposeTestSupport.h"
#include "platform/controls/PfButton.h"
#include "platform/graphics/PgImage.h"
#include "platform/controls/PfLabel.h"
#include "platform/ui/PfTextDrawing.h"

namespace address_fields_test {

class AddressFieldsTest : public ComposeTest
{
public:
    pf::Ref<EmailAddressView> field(const ListSource::List& addresses, double width = 320)
    {
        source.set("to", addresses);
        pf::Ref<EmailAddressView> f = EmailAddressView::create(pg::Rect{0, 20, width, 38});
        f->setDataSource(&source, "to");
        window->addSubview(f);
        events = pf::make<EventLog>();
        events->watch(*f);
        return f;
    }
    void TearDown() override
    {
        for (const auto& v : window->subviews())
            if (auto* f = dynamic_cast<EmailAddressView*>(v.get()))
                f->setDataSource(nullptr, std::string());
        ComposeTest::TearDown();
    }
    static double tokenWidth(const std::u16string& text)
    {
        return pf::TextDrawing::width(text, EmailAddressEntryFont()) + 19;
    }
    ListSource source;
    pf::Ref<EventLog> events;
};

struct LayoutCase
{
    const char* name;
    std::vector<std::u16string> addresses;
};

// Frames by the rules: content inset by 4 and narrowed by the contact
// button; a token that would pass the right edge starts a new line 35
// points lower (never the first); a token wider than the content is
// trimmed to it; fewer than 50 points left moves the entry field down too;
// the field is as tall as the entry field's bottom + 6.
TEST_F(AddressFieldsTest, TokenLayoutTable)
{
    const std::u16string wide(200, u'w');
    const LayoutCase cases[] = {
        {"one line", {u"a@b.c", u"d@e.f"}},
        {"three lines", {u"first.person@example.org", u"second.person@example.org", u"third.person@example.org",
                         u"fourth.person@example.org", u"x@y.z"}},
        {"wider than the field", {wide + u"@example.org"}},
        {"fifty-point rule", {u"aaaaaaaaaaaaaaaaaaaa@example.org", u"bbbbbbbbbb@example.org"}},
    };
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        pf::Ref<EmailAddressView> f = field(c.addresses);
        f->setActive(true);
        settle();
        const double button = f->addContactButton().frame().w;
        const double left = 4, right = 4 + 312 - button;
        double x = left, y = 4;
        ASSERT_EQ(c.addresses.size(), f->addressTokens().size());
        for (size_t i = 0; i < c.addresses.size(); ++i)
        {
            const double w = std::min(tokenWidth(c.addresses[i]), right - left);
            if (i > 0 && x + w > right)
                x = left, y += 35;
            const pg::Rect t = f->addressTokens()[i]->frame();
            EXPECT_DOUBLE_EQ(x, t.x) << i;
            EXPECT_DOUBLE_EQ(y, t.y) << i;
            EXPECT_DOUBLE_EQ(w, t.w) << i;
            EXPECT_DOUBLE_EQ(25, t.h) << i;
            x += w + 6;
        }
        if (right - x < 50)
            x = left, y += 35;
        const pg::Rect e = f->emailEntryField().frame();
        EXPECT_DOUBLE_EQ(x, e.x);
        EXPECT_DOUBLE_EQ(y + 3, e.y);
        EXPECT_DOUBLE_EQ(right - x, e.w);
        EXPECT_DOUBLE_EQ(e.y + e.h + 6, f->frame().h);
        EXPECT_DOUBLE_EQ(20, f->frame().y) << "the origin stays";
        f->removeFromSuperview();
    }
}

TEST_F(AddressFieldsTest, HeightsOfLinesAndTheSummary)
{
    // Each token is wider than half the field: one per line.
    pf::Ref<EmailAddressView> f =
        field({u"first.person@example.org", u"second.person@example.org", u"third.person@example.org"});
    f->setActive(true);
    settle();
    // Three lines of tokens, the entry field on the third.
    EXPECT_EQ(74 + 3 + 25 + 6, f->frame().h);
    EXPECT_EQ(74, f->addressTokens().back()->frame().y);
    // Inactive: the summary line only, label bottom + 9.
    f->setActive(false);
    settle();
    EXPECT_EQ(4 + 25 + 9, f->frame().h);
    EXPECT_EQ(u"first.person@example.org and 2 more...", f->inactiveLabel().text());
    EXPECT_TRUE(f->addressTokens().front()->isHidden());
    EXPECT_TRUE(f->addContactButton().isHidden());
    source.set("to", {u"only@example.org"});
    settle();
    EXPECT_EQ(u"only@example.org", f->inactiveLabel().text());
    source.set("to", {});
    settle();
    EXPECT_EQ(u"", f->inactiveLabel().text());
}

TEST_F(AddressFieldsTest, ReturnAsksTheOwnerAndShowsOnlyWhatItAdds)
{
    pf::Ref<EmailAddressView> f = field({});
    f->takeKeyFocus();
    settle();
    ASSERT_TRUE(f->emailEntryField().isFirstResponder());
    EXPECT_TRUE(f->active());
    pf::Driver::text(u"a, b; c");
    pf::Driver::key("Return", 0);
    // One event; separators stay part of the one address; the owner added
    // nothing, so no token.
    EXPECT_EQ("accepted;", events->events);
    EXPECT_EQ(u" ", f->emailEntryField().text());
    EXPECT_TRUE(f->addressTokens().empty());
    // An owner that adds the entered address gets a token.
    f->addTarget(
        events, "add",
        [this](pf::Object&, pf::Control& c, pf::Event*) {
            ListSource::List l = source.addressesForKey("to");
            l.push_back(static_cast<EmailAddressView&>(c).enteredAddress());
            source.set("to", l);
        },
        ZVControlEventAddressAccepted);
    pf::Driver::text(u"  x@y.z  ");
    pf::Driver::key("Return", 0);
    ASSERT_EQ(1u, f->addressTokens().size());
    EXPECT_EQ(u"x@y.z", f->addressTokens()[0]->displayName());
    // Blank text is not accepted.
    events->events.clear();
    pf::Driver::text(u"   ");
    pf::Driver::key("Return", 0);
    EXPECT_EQ("", events->events);
}

TEST_F(AddressFieldsTest, DeleteSelectsTheLastTokenThenAsksForItsRemoval)
{
    pf::Ref<EmailAddressView> f = field({u"a@b.c", u"d@e.f"});
    f->takeKeyFocus();
    settle();
    pf::Driver::key("Backspace", 0);
    EXPECT_EQ(1u, f->selectedAddressIndex());
    EXPECT_TRUE(f->addressTokens()[1]->drawSelected());
    EXPECT_TRUE(f->emailEntryField().isHidden());
    EXPECT_TRUE(f->emailEntryField().isFirstResponder()) << "the keyboard stays";
    EXPECT_EQ("", events->events);
    pf::Driver::key("Backspace", 0);
    EXPECT_EQ("delete;", events->events);
    // A letter instead: the field shows again, no token stays selected and
    // the letter is kept.
    pf::Driver::text(u"q");
    EXPECT_FALSE(f->emailEntryField().isHidden());
    EXPECT_EQ(kAddressNotFound, f->selectedAddressIndex());
    EXPECT_EQ(u"q", f->enteredAddress());
    EXPECT_EQ("delete;", events->events);
}

TEST_F(AddressFieldsTest, DeleteWithoutTokensSendsNothing)
{
    pf::Ref<EmailAddressView> f = field({});
    f->takeKeyFocus();
    settle();
    const double height = f->frame().h;
    pf::Driver::key("Backspace", 0);
    pf::Driver::key("Backspace", 0);
    EXPECT_EQ("", events->events);
    EXPECT_EQ(kAddressNotFound, f->selectedAddressIndex());
    EXPECT_FALSE(f->emailEntryField().isHidden());
    EXPECT_EQ(height, f->frame().h);
}

TEST_F(AddressFieldsTest, SelectionSurvivesChangesThatKeepItsIndex)
{
    pf::Ref<EmailAddressView> f = field({u"a@b.c", u"d@e.f", u"g@h.i"});
    f->takeKeyFocus();
    settle();
    pf::Driver::tap(middle(*f->addressTokens()[1]), 1);
    ASSERT_EQ(1u, f->selectedAddressIndex());
    source.set("to", {u"x@y.z", u"new@one.org"});
    EXPECT_EQ(1u, f->selectedAddressIndex());
    EXPECT_EQ(u"new@one.org", f->addressTokens()[1]->displayName());
    EXPECT_TRUE(f->addressTokens()[1]->drawSelected());
    source.set("to", {u"x@y.z"});
    EXPECT_EQ(kAddressNotFound, f->selectedAddressIndex());
    EXPECT_EQ(nullptr, f->selectedToken());
}

TEST_F(AddressFieldsTest, TappingATokenAcceptsTheTypedTextFirst)
{
    pf::Ref<EmailAddressView> f = field({u"a@b.c"});
    f->takeKeyFocus();
    settle();
    pf::Driver::text(u"typed@x.org");
    pf::Driver::tap(middle(*f->addressTokens()[0]), 1);
    EXPECT_EQ("accepted;", events->events);
    EXPECT_EQ(0u, f->selectedAddressIndex());
    EXPECT_TRUE(f->emailEntryField().isHidden());
}

TEST_F(AddressFieldsTest, ContactButtonSendsItsEvent)
{
    pf::Ref<EmailAddressView> f = field({});
    f->takeKeyFocus();
    settle();
    ASSERT_FALSE(f->addContactButton().isHidden());
    pf::Driver::tap(middle(f->addContactButton()), 1);
    EXPECT_EQ("contact;", events->events);
    // Centred on the entry line, right of the content.
    const pg::Rect b = f->addContactButton().frame(), e = f->emailEntryField().frame();
    EXPECT_DOUBLE_EQ(e.y + e.h / 2, b.y + b.h / 2);
    EXPECT_DOUBLE_EQ(316 - b.w, b.x);
}

TEST_F(AddressFieldsTest, FromFieldAcceptsAnEmptyAddress)
{
    pf::Ref<FromAddressView> from = FromAddressView::create(pg::Rect{0, 100, 320, 38});
    window->addSubview(from);
    auto log = pf::make<EventLog>();
    log->watch(*from);
    EXPECT_TRUE(from->isPlaceholder());
    from->setEnteredAddress(u"me@x.org");
    EXPECT_EQ(u"me@x.org", from->placeholderAddressLabel().text());
    pf::Driver::tap(middle(*from), 1);
    EXPECT_FALSE(from->isPlaceholder());
    ASSERT_TRUE(from->entryField().isFirstResponder());
    EXPECT_EQ(u"me@x.org", from->entryField().text());
    from->entryField().setText(u"");
    pf::Driver::key("Return", 0);
    EXPECT_EQ("accepted;", log->events);
    EXPECT_EQ(u"", from->enteredAddress());
    EXPECT_FALSE(from->entryField().isFirstResponder());
}

TEST_F(AddressFieldsTest, SubjectInsetOnlyWhenTallerThanEight)
{
    pf::Ref<EmailSubjectView> low = EmailSubjectView::create(pg::Rect{0, 0, 320, 8});
    low->layoutSubviews();
    EXPECT_EQ(0, low->subjectTitle().frame().x);
    EXPECT_EQ(0, low->subjectTitle().frame().y);
    EXPECT_EQ(0, low->entryField().frame().y);
    EXPECT_DOUBLE_EQ(low->subjectTitle().frame().w + 4, low->entryField().frame().x);
    pf::Ref<EmailSubjectView> tall = EmailSubjectView::create(pg::Rect{0, 0, 320, 9});
    tall->layoutSubviews();
    EXPECT_EQ(4, tall->subjectTitle().frame().x);
    EXPECT_EQ(4, tall->entryField().frame().y);
    const pg::Rect e = tall->entryField().frame();
    EXPECT_DOUBLE_EQ(316, e.x + e.w) << "the field ends at the inner right edge";
    EXPECT_EQ(4 + 25 + 4, tall->frame().h);
}

// The look: white with a one-point line of grey 0.7 along the bottom, and
// the tokens' two backgrounds.
TEST_F(AddressFieldsTest, BottomLineAndTokenLookByPixels)
{
    pf::Ref<EmailAddressView> f = field({u"a@b.c", u"d@e.f"});
    f->takeKeyFocus();
    settle();
    pf::Driver::tap(middle(*f->addressTokens()[1]), 1);
    settle();
    pg::ImageRef shot = pf::Driver::snapshot(1);
    const pg::Rect frame = f->frame();
    const int bottom = int(frame.y + frame.h) - 1;
    for (int x : {0, 150, 319})
    {
        const uint32_t line = shot->pixel(x, bottom);
        EXPECT_NEAR(178.5, double((line >> 16) & 0xFF), 1.0) << x;
        EXPECT_NEAR(178.5, double(line & 0xFF), 1.0) << x;
        EXPECT_EQ(0xFFFFFFFFu, shot->pixel(x, bottom - 1)) << x;
    }
    // The selected token is the darker blue, the other the light one.
    const pg::Point sel = middle(*f->addressTokens()[1]), other = middle(*f->addressTokens()[0]);
    const uint32_t s = shot->pixel(int(sel.x), int(f->addressTokens()[1]->frame().y + frame.y + 3));
    const uint32_t o = shot->pixel(int(other.x), int(f->addressTokens()[0]->frame().y + frame.y + 3));
    EXPECT_LT((s >> 16) & 0xFF, 0x80u);
    EXPECT_GT((o >> 16) & 0xFF, 0xC0u);
}

// Bad input: a very long address and a thousand tokens lay out with
// bounded work and without a fault.
TEST_F(AddressFieldsTest, LongAddressAndAThousandTokens)
{
    const std::u16string huge(100000, u'x');
    pf::Ref<EmailAddressView> f = field({huge + u"@example.org"});
    f->setActive(true);
    settle();
    ASSERT_EQ(1u, f->addressTokens().size());
    EXPECT_DOUBLE_EQ(312 - f->addContactButton().frame().w, f->addressTokens()[0]->frame().w);
    pf::Driver::snapshot(1);
    f->setActive(false);
    settle();
    EXPECT_LE(f->inactiveLabel().text().size(), 512u);
    f->removeFromSuperview();

    ListSource::List many;
    for (int i = 0; i < 1000; ++i)
        many.push_back(u"person" + std::u16string(1, char16_t(u'a' + i % 26)) + u"@example.org");
    pf::Ref<EmailAddressView> g = field(many);
    g->setActive(true);
    settle();
    ASSERT_EQ(1000u, g->addressTokens().size());
    const pg::Rect last = g->addressTokens().back()->frame();
    EXPECT_GT(last.y, 35 * 100.0);
    EXPECT_DOUBLE_EQ(g->emailEntryField().frame().y + 25 + 6, g->frame().h);
    pf::Driver::snapshot(1);
}

} // namespace address_fields_test
