// The command model: firing and toggles, exclusive groups, automatic ids,
// groups losing a deleted member, observers, icon choice and cell cutting.
#include "apps/kit/commands/CommandController.h"
#include "apps/kit/commands/CommandList.h"
#include "apps/kit/commands/ImageTable.h"
#include "platform/graphics/PgImage.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace command_model_test {

// Records every call it responds to, as one line each.
struct Recorder : CommandControllerObserver
{
    std::string name;
    // Not owned; the log must outlive the recorder.
    std::vector<std::string>* log;
    // When false, the recorder stands for an observer that implements none of the optional
    // methods, and its log must stay empty.
    bool respondsToAll = true;
    Recorder(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    bool responds(const char*) const override { return respondsToAll; }
    void willFireWithSender(pf::Object*) override { log->push_back(name + " will-fire"); }
    void firedWithSender(pf::Object*) override { log->push_back(name + " fired"); }
    void stateChangedTo(int a, int b) override
    {
        log->push_back(name + " state " + std::to_string(a) + "->" + std::to_string(b));
    }
    void iconIndexChangedTo(_Position2D a, _Position2D b) override
    {
        log->push_back(name + " icon " + std::to_string(a.x) + "," + std::to_string(a.y) + "->" +
                       std::to_string(b.x) + "," + std::to_string(b.y));
    }
    void captionChangedTo(const std::optional<std::u16string>& a, const std::optional<std::u16string>& b) override
    {
        // Narrows the text unit by unit, which is enough for the plain ASCII captions used here;
        // an unset caption is written as nil.
        log->push_back(name + " caption " + (a ? std::string(a->begin(), a->end()) : "nil") + "->" +
                       (b ? std::string(b->begin(), b->end()) : "nil"));
    }
};

// Serves both as delegate and as sender, so an action can tell whether it was sent by its own
// target.
struct Target : pf::Object
{
    std::vector<std::string>* log;
    // The command's state at the moment the action ran, which is how a test sees that a toggle
    // flips first.
    int stateSeen = 0;
    // A strong reference is harmless to ownership here, because the command holds its delegate
    // only weakly.
    pf::Ref<CommandController> command;
    explicit Target(std::vector<std::string>* l) : log(l) {}
    void one(pf::Object* sender)
    {
        stateSeen = command ? command->state() : 0;
        log->push_back(std::string("action one ") + (sender == this ? "self" : "other"));
    }
    void two(pf::Object*, pf::Object* argument) { log->push_back(std::string("action two ") + (argument ? "arg" : "nil")); }
};

// Gives each test a list of its own, which is also the shared one while the test runs.
class CommandModel : public ::testing::Test
{
protected:
    void SetUp() override { list = CommandList::create(); }
    void TearDown() override
    {
        // Empties the shared slot as well, so the next test or any later caller starts without
        // these commands.
        list->Reset();
        list.reset();
    }
    // Expects the id to come back unchanged, so it is meant for fixed ids and not for
    // kCommandNotFound, which would be exchanged for an automatic one.
    pf::Ref<CommandController> add(int type, uint32_t id)
    {
        auto c = pf::make<CommandController>(type);
        EXPECT_EQ(list->addCommandWithCommandId(c, id), id);
        return c;
    }
    pf::Ref<CommandList> list;
    std::vector<std::string> log;
};

// Follows one toggle through checked, back to normal and then disabled, and after that a plain
// command with an argument and with its delegate gone.
TEST_F(CommandModel, FiringPlainToggleAndDisabled)
{
    auto target = pf::make<Target>(&log);
    auto sender = pf::make<Target>(&log);
    auto toggle = add(CommandController::kTypeToggle, 5);
    // Different stored and sticky cells, so that iconIndex() shows which of the two was chosen.
    toggle->setIconIndex({1, 0});
    toggle->setStickyIconIndex({2, 0});
    toggle->setDelegate(target);
    toggle->setSelector(CommandController::selector(&Target::one));
    target->command = toggle;
    toggle->registerObserver(pf::make<Recorder>("t", &log));

    // The state goes from 1 to 2 before anything is sent. The sender is the delegate itself, hence
    // "self" in the log.
    toggle->fireWithSender(target.get());
    EXPECT_EQ(target->stateSeen, 2) << "the action sees the flipped state";
    EXPECT_EQ(toggle->iconIndex(), (_Position2D{2, 0})) << "a checked toggle shows its sticky cell";
    EXPECT_EQ(log, (std::vector<std::string>{"t will-fire", "action one self", "t fired"}))
        << "no state notification for the flip";
    log.clear();
    // The second fire takes the state from 2 back to 1, and the stored cell shows again.
    toggle->fireWithSender(sender.get());
    EXPECT_EQ(toggle->state(), 1);
    EXPECT_EQ(toggle->iconIndex(), (_Position2D{1, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"t will-fire", "action one other", "t fired"}));

    log.clear();
    toggle->setState(CommandController::kStateDisabled);
    // setState() does announce the change to disabled, so that line is cleared before the fire
    // under test.
    log.clear();
    toggle->fireWithSender(target.get());
    EXPECT_TRUE(log.empty()) << "a disabled command sends nothing";

    // With an argument the two-object form is performed; a gone delegate
    // performs nothing, observers still hear.
    auto plain = add(CommandController::kTypePlain, 6);
    plain->setDelegate(target);
    plain->setSelector(CommandController::selector(&Target::two));
    plain->setArgument(pf::make<pf::Object>());
    plain->fireWithSender(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"action two arg"}));
    log.clear();
    target->command.reset();
    // Drops the only strong reference to the delegate. The command's weak one then locks to null,
    // and the action is skipped.
    target.reset();
    plain->registerObserver(pf::make<Recorder>("p", &log));
    plain->fireWithSender(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"p will-fire", "p fired"}));
}

// Members are linked when the group enters the list, and selecting one then resets the other
// through that link.
TEST_F(CommandModel, ExclusiveGroupSelectsOneMember)
{
    auto a = add(CommandController::kTypePlain, 10);
    auto b = add(CommandController::kTypePlain, 11);
    auto c = add(CommandController::kTypePlain, 12);
    auto group = pf::make<CommandController>(CommandController::kTypeExclusiveGroup);
    // The group is filled before it is added, and not made with add(), because entering the list
    // is the moment its members learn their parent.
    for (uint32_t id : {10u, 11u, 12u})
        group->addCommand(id);
    list->addCommandWithCommandId(group, 20); // members first, then the group
    EXPECT_EQ(b->parentCommandControllerId(), 20);
    EXPECT_EQ(b->parentCommandController(), group);
    a->registerObserver(pf::make<Recorder>("a", &log));
    b->registerObserver(pf::make<Recorder>("b", &log));

    a->setState(CommandController::kStateSelected);
    // b finds group 20 through its parent id, walks 10, 11, 12 and resets a, the first other
    // member in state 4. Only then are b's own observers told.
    b->setState(CommandController::kStateSelected);
    EXPECT_EQ(a->state(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a state 1->4", "a state 4->1", "b state 1->4"}))
        << "the old selection is reset before the new one is announced";
    log.clear();
    b->setState(CommandController::kStateSelected);
    EXPECT_TRUE(log.empty()) << "the same state twice sends nothing";

    // In a plain group selecting changes no sibling.
    auto d = add(CommandController::kTypePlain, 13);
    auto e = add(CommandController::kTypePlain, 14);
    auto plainGroup = pf::make<CommandController>(CommandController::kTypeGroup);
    plainGroup->addCommand(13);
    plainGroup->addCommand(14);
    // The members do get 21 as their parent, but the parent's kind is plain, so setState() leaves
    // the siblings alone and both end up selected.
    list->addCommandWithCommandId(plainGroup, 21);
    d->setState(CommandController::kStateSelected);
    e->setState(CommandController::kStateSelected);
    EXPECT_EQ(d->state(), 4);
    // Member 12 was in the normal state all along, so neither selection had a reason to touch it.
    EXPECT_EQ(c->state(), 1);
}

TEST_F(CommandModel, IdsReplacementAndDeletion)
{
    const uint32_t auto1 = list->addCommandWithCommandId(pf::make<CommandController>(1), kCommandNotFound);
    EXPECT_EQ(auto1, 1024u);
    // Takes an id ahead of the counter, which stands at 1025 now: the next automatic id is still
    // 1025, and the one after has to step over 1026.
    add(CommandController::kTypePlain, 1026);
    EXPECT_EQ(list->addCommandWithCommandId(pf::make<CommandController>(1), kCommandNotFound), 1025u);
    EXPECT_EQ(list->addCommandWithCommandId(pf::make<CommandController>(1), kCommandNotFound), 1027u)
        << "a fixed id in use is skipped";

    auto first = add(CommandController::kTypePlain, 7);
    // The map keeps one command per id. The first stays alive through the test's own reference but
    // can no longer be looked up.
    auto second = add(CommandController::kTypePlain, 7);
    EXPECT_EQ(list->getCommandByCommandId(7), second) << "a second command under an id replaces the first";
    EXPECT_EQ(second->commandControllerId(), 7u);
    EXPECT_EQ(second->commandList(), list);
    EXPECT_EQ(list->getCommandByCommandId(99), nullptr);

    auto g1 = pf::make<CommandController>(CommandController::kTypeGroup);
    auto g2 = pf::make<CommandController>(CommandController::kTypeExclusiveGroup);
    // Id 7 stands at both ends of each group, so the result shows which occurrence a deletion
    // takes. Both kinds of group are covered.
    for (auto& g : {g1, g2})
    {
        g->addCommand(7);
        g->addCommand(1024);
        g->addCommand(7);
    }
    list->addCommandWithCommandId(g1, 30);
    list->addCommandWithCommandId(g2, 31);
    // Erases the command, then passes through every group in the list: 7, 1024, 7 becomes 1024, 7
    // in both.
    list->deleteCommandByCommandId(7);
    EXPECT_EQ(list->getCommandByCommandId(7), nullptr);
    EXPECT_EQ(*g1->allCommands(), (std::vector<uint32_t>{1024, 7})) << "the first occurrence goes from every group";
    EXPECT_EQ(*g2->allCommands(), (std::vector<uint32_t>{1024, 7}));
    // What remains is 1024 to 1027 and the two groups, 30 and 31.
    EXPECT_EQ(list->allCommands().size(), 6u);
}

// The group never joins a list, as editing members works on ids alone and looks nothing up.
TEST_F(CommandModel, MemberListEdits)
{
    auto g = pf::make<CommandController>(CommandController::kTypeGroup);
    g->addCommand(1);
    g->addCommand(2);
    // Replaces in place, giving 5, 2. The next two calls name indexes at and beyond the end, and
    // both append: 5, 2, 6 and then 5, 2, 6, 7.
    g->setCommandAtIndex(5, 0);
    g->setCommandAtIndex(6, 2); // index == count appends
    g->setCommandAtIndex(7, 40);
    EXPECT_EQ(*g->allCommands(), (std::vector<uint32_t>{5, 2, 6, 7}));
    // Removes the 2 and closes the gap. The two calls after it name an index and an id that are
    // not there, and change nothing.
    g->deleteCommandAtIndex(1);
    g->deleteCommandAtIndex(99); // outside: nothing
    g->deleteCommandByCommandId(42);
    EXPECT_EQ(*g->allCommands(), (std::vector<uint32_t>{5, 6, 7}));
    EXPECT_EQ(g->getCommandAtIndex(2), 7u);
    EXPECT_EQ(g->getCommandAtIndex(3), SEPARATOR_ID);
    EXPECT_EQ(g->commandCount(), 3u);

    // May live on the stack because nothing below takes a reference to the command itself, as
    // firing it would.
    CommandController plain(CommandController::kTypeToggle);
    // Ignored, since a toggle has no member array; the checks below see null and a count of zero.
    plain.addCommand(3);
    EXPECT_EQ(plain.allCommands(), nullptr);
    EXPECT_EQ(plain.commandCount(), 0u);
    EXPECT_FALSE(plain.isGroupType());
    EXPECT_EQ(plain.parentCommandController(), nullptr);
    EXPECT_TRUE(plain.dismissPopoverOnButtonPressed());
}

TEST_F(CommandModel, ObserversAndTextNotifications)
{
    auto c = add(CommandController::kTypePlain, 3);
    auto r = pf::make<Recorder>("r", &log);
    auto silent = pf::make<Recorder>("s", &log);
    silent->respondsToAll = false;
    c->registerObserver(r);
    // The same observer again: the count stays at one for it, and each change is logged once. The
    // silent one counts as registered although it hears nothing.
    c->registerObserver(r);
    c->registerObserver(silent);
    EXPECT_EQ(c->observers().size(), 2u);
    // Never registered, so removing it must leave the others alone; look-up goes by address.
    Recorder stranger("x", &log);
    c->unregisterObserver(&stranger);
    EXPECT_EQ(c->observers().size(), 2u);

    // Of the four caption calls three are logged. Only the repeated "Bold" is dropped, because
    // both texts are set and equal.
    c->setCaption(u"Bold");
    c->setCaption(u"Bold");
    c->setCaption(std::nullopt);
    c->setCaption(std::nullopt); // nil to nil is still told (nothing was set)
    // Equal to the cell a new command starts with, so nothing is sent; only the move to 0,3 is.
    c->setIconIndex({0, 0});
    c->setIconIndex({0, 3});
    EXPECT_EQ(log, (std::vector<std::string>{"r caption nil->Bold", "r caption Bold->nil", "r caption nil->nil",
                                             "r icon 0,0->0,3"}));
    c->unregisterObserver(r.get());
    log.clear();
    // Just the silent observer is left, so the state changes and the log stays empty.
    c->setState(2);
    EXPECT_TRUE(log.empty());
}

// A 3 x 2 strip of 4 x 4-point cells at scale 2, each cell a colour of its own.
pf::ImageRef makeStrip()
{
    // 3 columns x 4 points x scale 2 is 24 pixels, and 2 rows make 16. Each cell is 8 x 8 pixels;
    // its column sets the red and its row the green, so cell 2,1 is 0xFF804000.
    const int w = 24, h = 16;
    std::vector<uint32_t> px(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[y * w + x] = 0xFF000000u | uint32_t((x / 8) * 0x40) << 16 | uint32_t((y / 8) * 0x40) << 8;
    return pf::Image::withBitmap(pg::Image::fromArgb32(reinterpret_cast<unsigned char*>(px.data()), w, h, w * 4), 2);
}

TEST_F(CommandModel, CellsAndIconChoice)
{
    // The strip measures 12 x 8 points. Column 3 would end at 16 and row 2 at 12, so both get the
    // placeholder, as does the null position.
    ImageTable strip(makeStrip(), pf::Size{4, 4});
    struct Case
    {
        _Position2D at;
        uint32_t colour; // 0: the white placeholder
    } cases[] = {
        {{0, 0}, 0xFF000000u}, {{2, 1}, 0xFF804000u}, {{1, 0}, 0xFF400000u},
        {{3, 0}, 0},           {{0, 2}, 0},           {Position2DNull, 0},
    };
    for (const Case& k : cases)
    {
        pf::ImageRef cell = strip.imageByIndex(k.at);
        ASSERT_TRUE(cell);
        if (k.colour)
        {
            EXPECT_EQ(cell->scale(), 2);
            EXPECT_EQ(cell->bitmap()->width(), 8);
            // The last pixel of the cell: a cut shifted right or down would show a neighbour's
            // colour or run out of the strip.
            EXPECT_EQ(cell->bitmap()->pixel(7, 7), k.colour) << k.at.x << "," << k.at.y;
        }
        else
        {
            // The placeholder has scale 1, so 4 x 4 points are 4 x 4 pixels and 3,3 is its last
            // one.
            EXPECT_EQ(cell->size(), (pf::Size{4, 4})) << k.at.x << "," << k.at.y;
            EXPECT_EQ(cell->bitmap()->pixel(3, 3), 0xFFFFFFFFu);
        }
    }
    ImageTable none(nullptr, pf::Size{10, 10});
    EXPECT_EQ(none.imageByIndex({0, 0})->bitmap()->pixel(9, 9), 0xFFFFFFFFu);
    // Both images live until the comparison is done, so two different pointers really mean two
    // images.
    EXPECT_NE(none.emptyImage(), none.emptyImage()) << "a fresh image every call";

    // Checked: the checked table, else the normal one; other states the
    // default white 10 x 10 placeholder.
    auto normal = pf::make<ImageTable>(makeStrip(), pf::Size{4, 4});
    // With cells of 8 points, cell 1,0 would end at 16 in a strip 12 wide, so this table answers
    // with its 8 x 8 placeholder. That still counts as an answer, and the normal table is not
    // asked.
    auto checked = pf::make<ImageTable>(makeStrip(), pf::Size{8, 8});
    list->setNormalImageTable(normal);
    // Returns the icon's size. The item sizes are 4, 8 and 10, so the size alone tells which table
    // answered.
    auto colour = [&](_Position2D at, int state) { return list->getIconByIndexWithState(at, state)->size(); };
    EXPECT_EQ(colour({1, 0}, 1), (pf::Size{4, 4}));
    EXPECT_EQ(colour({1, 0}, 2), (pf::Size{4, 4}));
    list->setCheckedImageTable(checked);
    EXPECT_EQ(colour({1, 0}, 2), (pf::Size{8, 8}));
    EXPECT_EQ(colour({1, 0}, 3), (pf::Size{4, 4}));
    // The selected state belongs to neither branch of the choice and goes straight to the default
    // table.
    EXPECT_EQ(colour({1, 0}, 4), (pf::Size{10, 10}));
    list->setNormalImageTable(nullptr);
    EXPECT_EQ(colour({1, 0}, 1), (pf::Size{10, 10}));

    auto c = add(CommandController::kTypeToggle, 1);
    c->setIconIndex({1, 0});
    list->setNormalImageTable(normal);
    // The whole path from command to pixels: the stored cell 1,0 goes through the list to the
    // normal table, whose second column has red 0x40.
    EXPECT_EQ(c->getIcon()->bitmap()->pixel(0, 0), 0xFF400000u);
}

TEST(CommandListShared, MadeOnceAndResetFromAnyThread)
{
    // Sized beforehand, so each thread writes an element of its own and the vector needs no lock.
    std::vector<pf::Ref<CommandList>> seen(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&seen, i] { seen[i] = CommandList::sharedCommandList(); });
    // All writes must be finished before the results are compared.
    for (auto& t : threads)
        t.join();
    for (const auto& s : seen)
        EXPECT_EQ(s, seen[0]);
    auto c = pf::make<CommandController>(1);
    seen[0]->addCommandWithCommandId(c, 4);
    seen[0]->Reset();
    // The old list is still held in seen, so the new one cannot reuse its address and the
    // inequality means something.
    auto fresh = CommandList::sharedCommandList();
    EXPECT_NE(fresh, seen[0]);
    EXPECT_EQ(seen[0]->getCommandByCommandId(4), nullptr);
    auto made = CommandList::create();
    EXPECT_EQ(CommandList::sharedCommandList(), made) << "a new list becomes the shared one";
    // Leaves no shared list behind for tests that run later.
    made->Reset();
}

} // namespace command_model_test
