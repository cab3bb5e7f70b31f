// The insert-function browser: its catalogue against the engine's function
// registry, the reader's limits, the separator rule, the order of a
// category, the three levels with choosing, refusing and cancelling, the
// state a relaunch restores, and pictures of the three levels.
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/panels/functions/FunctionDetailCell.h"
#include "apps/spreadsheet/panels/functions/FunctionDetailViewController.h"
#include "apps/spreadsheet/panels/functions/FunctionsCategoriesListController.h"
#include "apps/spreadsheet/panels/functions/FunctionsData.h"
#include "apps/spreadsheet/panels/functions/FunctionsListController.h"
#include "engines/spreadsheet/formula/FunctionInfo.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "foundation/base/tests/TempFolders.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfTextView.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/store/PfKeyedUnarchiver.h"
#include "platform/store/PfPropertyList.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfTextDrawing.h"
#include "platform/ui/PfWindow.h"
#include "platform/ui/tests/PfTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>

namespace functions_browser_test {

namespace {

// The catalogue in the source tree, loaded by path so that the catalogue test needs no bundle.
const char* const kCatalogue = ZV_SOURCE_DIR "/apps/spreadsheet/resources/TabulorViewerRes/functionsData.plist";

// Cuts each code unit down to a char, which keeps the text intact only for ASCII such as function
// names.
std::string narrow(const std::u16string& s)
{
    return std::string(s.begin(), s.end());
}

// The arguments of a full name "NAME(a;[b];...)": how many are named, how
// many of those are required, and whether the list is open.
struct Arguments
{
    int named = 0, required = 0;
    bool open = false;
};

// Splits the text between the first "(" and the last ")" at each ";".
// "IF(test;value_if_true;[value_if_false])" gives named 3, required 2 and open false; a name
// without a proper pair of parentheses gives zeros.
Arguments argumentsOf(const std::u16string& fullName)
{
    Arguments a;
    const size_t l = fullName.find(u'('), r = fullName.rfind(u')');
    if (l == std::u16string::npos || r == std::u16string::npos || r < l)
        return a;
    const std::u16string list = fullName.substr(l + 1, r - l - 1);
    // An empty list must leave here, since the loop below would run once and count one nameless
    // required argument for "NAME()".
    if (list.empty())
        return a;
    size_t start = 0;
    // The "<=" lets a trailing ";" count as one more, empty argument. After the last piece start
    // is size + 1, which ends the loop.
    while (start <= list.size())
    {
        size_t end = list.find(u';', start);
        if (end == std::u16string::npos)
            end = list.size();
        const std::u16string arg = list.substr(start, end - start);
        // The "..." marks the list as open and is not counted as a named argument.
        if (arg == u"...")
            a.open = true;
        else
        {
            ++a.named;
            if (arg.empty() || arg[0] != u'[')
                ++a.required;
        }
        start = end + 1;
    }
    return a;
}

// One function as the reader expects it, with both texts present, so that a test can break a
// single property at a time.
pf::Value entry(const std::u16string& fullName)
{
    pf::Value::Dictionary d;
    d[u"FullName"] = pf::Value(fullName);
    d[u"Description"] = pf::Value(std::u16string(u"About ") + fullName);
    return pf::Value(std::move(d));
}

// Gives every key the same two arguments: "ONLY" gets the full name "ONLY(a;b)". The keys land in
// a dictionary, so the order they are passed in is not kept.
pf::Value category(const std::u16string& name, const std::vector<std::u16string>& keys)
{
    pf::Value::Dictionary content;
    for (const std::u16string& k : keys)
        content[k] = entry(k + u"(a;b)");
    pf::Value::Dictionary d;
    d[u"Name"] = pf::Value(name);
    d[u"Content"] = pf::Value(std::move(content));
    return pf::Value(std::move(d));
}

// Goes through real property-list bytes, so the tests exercise the parsing as well as the checks
// on the parsed values.
std::vector<FunctionsData::Category> readValue(const pf::Value& v)
{
    const std::string bytes = pf::PropertyList::write(v);
    return FunctionsData::read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Compares both ways: each function the engine supports must be in the catalogue, and the
// catalogue must list nothing beyond them.
TEST(FunctionsCatalogue, HoldsEveryFunctionTheEngineCalculatesOnceWithItsArgumentCounts)
{
    const FunctionsData data(kCatalogue);
    const std::vector<FunctionsData::Category>& cats = data.categoriesArray();
    // Index 0 for all functions, index 1 empty in this catalogue, and the eight named categories
    // at 2 to 9.
    ASSERT_EQ(cats.size(), 10u);
    EXPECT_TRUE(cats[1].content.empty());
    const std::vector<std::u16string> names = {u"Math", u"Statistical", u"Financial", u"Date and time",
                                               u"Text", u"Logical", u"Information", u"Lookup"};
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(data.categoryNameForIndex(unsigned(i + 2)), names[i]);

    ORX::TB_Engine::FunctionRegistry registry;
    std::set<std::string> supported;
    for (int code = 0; code < 1024; ++code)
    {
        const ORX::TB_Engine::BuiltInFunction* f = registry.find(ORX::TB_Engine::ExcelFunctionCode(code));
        // Listed: what the registry calculates and the formula text knows
        // by name (the engine's function table).
        if (!f->isSupported() ||
            !ORX::TB_Engine::FindMatchingFunctionRecord<ORX::TB_Engine::MatchExcelFunctionCode>(code))
            continue;
        const char* name = ORX::TB_Engine::BuiltInFunctionName(code);
        ASSERT_TRUE(name) << code;
        // A set, so a name reached through two codes counts once when the sizes are compared
        // below.
        supported.insert(name);
        const FunctionsData::Function* entry = data.functionFromAllForKey(std::u16string(name, name + strlen(name)));
        EXPECT_TRUE(entry) << name;
        if (!entry)
            continue;
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for the prefix "NAME(".
        EXPECT_EQ(narrow(entry->fullName).rfind(std::string(name) + "(", 0), 0u) << name;
        EXPECT_FALSE(entry->description.empty()) << name;
        const Arguments a = argumentsOf(entry->fullName);
        if (a.open)
        {
            // An open list has no last argument to count, so the registry's maximum must be 30.
            // The catalogue may name one required argument more than the minimum: three required
            // names fit a minimum of 3 or 2.
            EXPECT_EQ(f->getMaxArgs(), 30) << name;
            EXPECT_GE(a.required, f->getMinArgs()) << name;
            EXPECT_LE(a.required, f->getMinArgs() + 1) << name;
        }
        else
        {
            // In a closed list the counts must match exactly: IF with three named arguments, one
            // of them in brackets, needs a minimum of 2 and a maximum of 3.
            EXPECT_EQ(a.required, f->getMinArgs()) << name;
            EXPECT_EQ(a.named, f->getMaxArgs()) << name;
        }
        // Counts from index 2, since category 0 repeats every function; exactly one ordinary
        // category may hold it.
        int homes = 0;
        for (size_t i = 2; i < cats.size(); ++i)
            homes += int(cats[i].content.count(std::u16string(name, name + strlen(name))));
        EXPECT_EQ(homes, 1) << name;
    }
    // As each supported name was looked up in category 0 above, equal sizes mean that category 0
    // holds no further entries.
    EXPECT_EQ(supported.size(), cats[0].content.size());
    EXPECT_EQ(supported.size(), ORX::TB_Engine::kFunctionCount);
    // The opposite direction for the ordinary categories: a key there that the engine doesn't
    // support fails here.
    for (size_t i = 2; i < cats.size(); ++i)
        for (const auto& e : cats[i].content)
            EXPECT_TRUE(supported.count(narrow(e.first))) << narrow(e.first);
}

TEST(FunctionsCatalogue, ReaderKeepsItsLimitsAndSkipsWrongKinds)
{
    // A missing file, or bytes that are no property list: no categories.
    EXPECT_TRUE(FunctionsData("/nonexistent/functionsData.plist").categoriesArray().empty());
    // The tags are opened and never closed, so parsing fails rather than giving an empty
    // catalogue.
    const std::string junk = "<plist><array><dict>";
    EXPECT_TRUE(FunctionsData::read(reinterpret_cast<const uint8_t*>(junk.data()), junk.size()).empty());

    // Entries of the wrong kinds are skipped; a category of the wrong kind
    // keeps its place, empty.
    pf::Value::Dictionary content;
    content[u"GOOD"] = entry(u"GOOD(x)");
    content[u"NUMBER"] = pf::Value(7);
    pf::Value::Dictionary noName;
    noName[u"Description"] = pf::Value(std::u16string(u"no full name"));
    content[u"NONAME"] = pf::Value(std::move(noName));
    // One character over the limit, 4097 against 4096. The whole entry is dropped, not shortened.
    content[u"LONG"] = entry(std::u16string(FunctionsData::kMaxString + 1, u'x'));
    pf::Value::Dictionary c0;
    // A name that is no text is read as empty, and the category's content is still used.
    c0[u"Name"] = pf::Value(42);
    c0[u"Content"] = pf::Value(std::move(content));
    const std::vector<FunctionsData::Category> read =
        readValue(pf::Value(pf::Value::Array{pf::Value(std::move(c0)), pf::Value(std::u16string(u"wrong"))}));
    // The second element is a plain string, yet it counts as a category. Dropping it would shift
    // the indexes of those after it, and categories are addressed by index.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].name, u"");
    ASSERT_EQ(read[0].content.size(), 1u);
    EXPECT_EQ(read[0].content.begin()->first, u"GOOD");
    EXPECT_TRUE(read[1].content.empty());

    // Nesting beyond eight levels, and files over 1 MiB, are not read.
    pf::Value deep = category(u"Deep", {u"A"});
    // Eight arrays around a category that itself nests three dictionaries go well past the limit.
    // The same kind of category inside one array is read just below, so the depth alone makes the
    // difference.
    for (int i = 0; i < 8; ++i)
        deep = pf::Value(pf::Value::Array{deep});
    EXPECT_TRUE(readValue(deep).empty());
    EXPECT_EQ(readValue(pf::Value(pf::Value::Array{category(u"Flat", {u"A"})})).size(), 1u);
    std::string big = pf::PropertyList::write(pf::Value(pf::Value::Array{category(u"Big", {u"A"})}));
    // The padding alone is as large as the limit, so the text around it takes the file over. White
    // space before the root element is valid XML, which leaves the size as the only reason for
    // refusal.
    big.insert(big.find("<plist"), std::string(FunctionsData::kMaxFileSize, ' '));
    EXPECT_TRUE(FunctionsData::read(reinterpret_cast<const uint8_t*>(big.data()), big.size()).empty());
}

TEST(FunctionsCatalogue, ArgumentSeparatorFollowsTheLocale)
{
    // The full name is the same in all four cases; only the default locale changes what is shown.
    const struct
    {
        const char* locale;
        std::u16string shown;
    } cases[] = {{"en_US", u"IF(test,yes,[no])"}, {"de_DE", u"IF(test;yes;[no])"}, {"fr_FR", u"IF(test;yes;[no])"},
                 {"en_GB", u"IF(test,yes,[no])"}};
    for (const auto& c : cases)
    {
        ORX::TB_Engine::SetDefaultLocale(c.locale);
        EXPECT_EQ(FunctionsData::checkArgumentsSeparatorForFullFunctionName(u"IF(test;yes;[no])"), c.shown)
            << c.locale;
    }
    // The default locale outlives this test, so it is put back for the tests that expect commas.
    ORX::TB_Engine::SetDefaultLocale("en_US");
}

// The spreadsheet screen's side: records what it is given, answers as told
// and dismisses the browser when asked.
class Presenter : public pf::ViewController
{
public:
    std::vector<std::u16string> chosen;
    // Counts the calls of the cancel and dismiss actions that open() installs. A refused cancel is
    // counted as well.
    int cancelled = 0, dismissed = 0;
    // What the select and cancel actions return: false plays a screen that refuses.
    bool answer = true;
};

// A responder that records getting the keyboard back.
class Keyboarder : public pf::View
{
public:
    int became = 0;
    bool canBecomeFirstResponder() const override { return true; }
    // Only counts the call and doesn't pass it to the base class, so a test can tell exactly how
    // often the keyboard was handed back.
    bool becomeFirstResponder() override
    {
        ++became;
        return true;
    }
};

class FunctionsBrowser : public ::testing::Test
{
protected:
    // Sets up fonts, locale, bundle, clock and screen before any window or controller exists, so
    // that layout and pictures don't depend on the machine or on an earlier test.
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        ORX::TB_Engine::SetDefaultLocale("en_US");
        ASSERT_TRUE(ZVLoadTabulorViewerBundle(ZV_SOURCE_DIR "/apps/spreadsheet/resources/TabulorViewerRes"));
        // Time moves only when a test advances this clock, so transitions end at settle() and not
        // after a real delay.
        clock.install();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        pf::Application::shared().reset();
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->setBackgroundColor(pf::Color{1, 1, 1, 1});
        presenter = pf::make<Presenter>();
        pf::ViewController::setRootViewController(*window, presenter);
        window->makeKeyAndVisible();
        keyboarder = pf::make<Keyboarder>();
        pf::RunLoop::main().runUntilIdle();
    }
    // The browser goes first, while its presenter and the window still exist. The run loop then
    // works off what the releases left behind, and only after that is the clock taken out, before
    // the fixture that owns it is destroyed.
    void TearDown() override
    {
        browser.reset();
        presenter.reset();
        pf::Application::shared().reset();
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    // Presents a new browser and waits until it is up. The presenter, its counters and its answer
    // carry over from an earlier open() in the same test.
    void open(bool interrupted = false)
    {
        browser = pf::make<FunctionsCategoriesListController>();
        browser->setTarget(presenter);
        // The cast holds because setTarget was given the presenter. The choice is recorded before
        // the answer is returned, so refused choices show up in chosen too.
        browser->setSelectAction([](pf::Object& t, const std::u16string& s) {
            Presenter& p = static_cast<Presenter&>(t);
            p.chosen.push_back(s);
            return p.answer;
        });
        browser->setCancelAction([](pf::Object& t) {
            Presenter& p = static_cast<Presenter&>(t);
            ++p.cancelled;
            return p.answer;
        });
        browser->setDismissAction([](pf::Object& t) {
            Presenter& p = static_cast<Presenter&>(t);
            ++p.dismissed;
            // The browser only asks to be dismissed; the dismissal itself is done here, as the
            // presenting screen would do it.
            p.dismissModalViewController(true);
        });
        browser->setFirstResponderID(keyboarder);
        browser->setInterruptedInput(interrupted);
        ASSERT_TRUE(presenter->presentModalViewController(browser, true));
        settle();
    }
    void settle() { clock.advance(1); }
    pf::ViewController* top() { return browser->innerNavigationController().topViewController(); }
    // Needs an open category. An unknown key gives the list's size, a row that selectFunction and
    // openDetails ignore.
    int rowOf(const std::u16string& key)
    {
        const std::vector<std::u16string>& f = browser->functionsListController()->functions();
        return int(std::find(f.begin(), f.end(), key) - f.begin());
    }
    void expectSnapshot(const std::string& name)
    {
        const std::string reference = ZV_SOURCE_DIR "/apps/spreadsheet/panels/tests/data/snapshots/" + name + ".png";
        const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
        // With ZV_UPDATE_SNAPSHOTS set to 1 the reference is written first and the comparison
        // still runs, now against the picture just saved.
        if (update && std::string(update) == "1")
        {
            ASSERT_TRUE(pf::Driver::savePng(reference, 1));
        }
        pg::ImageRef got = pf::Driver::snapshot(1);
        pg::ImageRef want = pf::test::readPng(reference);
        ASSERT_TRUE(want) << reference;
        EXPECT_TRUE(pf::test::withinLimits(pf::test::compareImages(*got, *want, 40), pf::test::CompareLimits()))
            << name;
    }

    // Declared first and therefore destroyed last, after the window and the controllers.
    pf::VirtualClock clock;
    pf::Ref<pf::Window> window;
    pf::Ref<Presenter> presenter;
    pf::Ref<Keyboarder> keyboarder;
    pf::Ref<FunctionsCategoriesListController> browser;
};

TEST_F(FunctionsBrowser, ThreeLevelsChooseAFunctionWithTheLocalesSeparator)
{
    open();
    // One row per category, including the full list and the empty category at index 1, so a row
    // number is also a category index: row 5 is "Date and time".
    ASSERT_EQ(browser->mainTableView().numberOfRowsInSection(0), 10);
    EXPECT_EQ(browser->mainTableView().cellForRowAtIndexPath(pf::IndexPath::indexPathForRowInSection(5, 0))
                  ->textLabel()
                  .text(),
              u"Date and time");
    expectSnapshot("functions-categories");

    // Math, in case-insensitive order, with its title.
    browser->openCategory(2);
    settle();
    ASSERT_TRUE(browser->functionsListController());
    EXPECT_EQ(top(), browser->functionsListController().get());
    EXPECT_EQ(browser->functionsListController()->title(), u"Math");
    const std::vector<std::u16string>& f = browser->functionsListController()->functions();
    // Uses the controller's own comparison; FunctionsCatalogueOrder checks that order against a
    // written-out list.
    EXPECT_TRUE(std::is_sorted(f.begin(), f.end(), FunctionKeyLess));
    EXPECT_EQ(f.front(), u"ABS");
    expectSnapshot("functions-list");

    // The details of ROUND: its category as title, "Insert" on the right.
    browser->functionsListController()->openDetails(rowOf(u"ROUND"));
    settle();
    FunctionDetailViewController& detail = *browser->functionsListController()->detailController();
    EXPECT_EQ(top(), &detail);
    EXPECT_EQ(detail.title(), u"Math");
    EXPECT_EQ(detail.functionNameCell().descriptionTextView().text(), u"ROUND(number,digits)");
    ASSERT_TRUE(detail.navigationItem().rightBarButtonItem());
    EXPECT_EQ(detail.navigationItem().rightBarButtonItem()->title(), TabulorLocalizedString(u"Insert"));
    expectSnapshot("functions-detail");

    // A refused choice leaves every level; an accepted one is handed over
    // once and the browser is dismissed.
    presenter->answer = false;
    // The refusal must stop the chain before any level is popped, so the detail screen is still on
    // top and the presenter isn't asked to dismiss.
    detail.OnInsertButton();
    settle();
    EXPECT_EQ(top(), &detail);
    EXPECT_EQ(presenter->dismissed, 0);
    presenter->answer = true;
    detail.OnInsertButton();
    settle();
    // Two entries, because the refused attempt was recorded as well as the accepted one.
    EXPECT_EQ(presenter->chosen, (std::vector<std::u16string>{u"ROUND(number,digits)", u"ROUND(number,digits)"}));
    EXPECT_EQ(presenter->dismissed, 1);
    EXPECT_EQ(presenter->modalViewController(), nullptr);

    // Under de_DE the stored ";" stays.
    ORX::TB_Engine::SetDefaultLocale("de_DE");
    presenter->chosen.clear();
    open();
    // Category 7 is "Logical". This time the function is picked straight from the list, without
    // its detail screen.
    browser->openCategory(7);
    settle();
    browser->functionsListController()->selectFunction(rowOf(u"IF"));
    settle();
    EXPECT_EQ(presenter->chosen, (std::vector<std::u16string>{u"IF(test;value_if_true;[value_if_false])"}));
    // FunctionsCatalogueOrder expects commas but sets no locale itself, so en_US has to be left
    // behind.
    ORX::TB_Engine::SetDefaultLocale("en_US");
}

TEST_F(FunctionsBrowser, CancelAndKeyboardHandBack)
{
    open(true);
    presenter->answer = false;
    // A refused cancel reaches the presenter but must not go on to the dismissal; with the
    // accepted one below, cancelled ends at 2 and dismissed at 1.
    EXPECT_FALSE(browser->onCancel());
    EXPECT_EQ(presenter->dismissed, 0);
    presenter->answer = true;
    EXPECT_TRUE(browser->onCancel());
    settle();
    EXPECT_EQ(presenter->cancelled, 2);
    EXPECT_EQ(presenter->dismissed, 1);
    // The browser is dismissed but the fixture still holds it. The keyboard is handed back only
    // once that last reference is dropped and the run loop has run.
    EXPECT_EQ(keyboarder->became, 0);
    browser.reset();
    pf::RunLoop::main().runUntilIdle();
    EXPECT_EQ(keyboarder->became, 1);

    // Without interrupted input the keyboard stays where it is.
    open(false);
    browser->onCancel();
    settle();
    browser.reset();
    pf::RunLoop::main().runUntilIdle();
    // Still the 1 from the first half: this browser was opened without interrupted input and adds
    // nothing.
    EXPECT_EQ(keyboarder->became, 1);
}

TEST_F(FunctionsBrowser, RestoreWithADetailScreenOpenKeepsTheInterruptedInput)
{
    open(true);
    // Opens two levels, category 4 ("Financial") and the details of NPV, so that the saved state
    // has to describe the whole stack.
    browser->openCategory(4);
    settle();
    browser->functionsListController()->openDetails(rowOf(u"NPV"));
    settle();
    pf::KeyedArchiver archiver;
    browser->saveStateWithCoder(archiver);
    const std::vector<uint8_t> bytes = archiver.finishEncoding();
    browser->onCancel();
    settle();
    browser.reset();
    // Starts the count afresh, so that the 1 expected further down is counted from here on.
    keyboarder->became = 0;

    // Opened with false on purpose: the true found after loading can then come only from the saved
    // state.
    open(false);
    pf::KeyedUnarchiver unarchiver(bytes);
    browser->loadStateWithCoder(unarchiver);
    settle();
    EXPECT_EQ(browser->currentCategoryIndex(), 4);
    EXPECT_TRUE(browser->interruptedInput());
    ASSERT_TRUE(browser->functionsListController());
    ASSERT_TRUE(browser->functionsListController()->detailController());
    EXPECT_EQ(top(), browser->functionsListController()->detailController().get());
    EXPECT_EQ(browser->functionsListController()->detailController()->functionNameCell().descriptionTextView().text(),
              u"NPV(rate,value1,value2,...)");
    browser->onCancel();
    settle();
    browser.reset();
    pf::RunLoop::main().runUntilIdle();
    // The restored flag has to work as well as be reported: releasing this browser hands the
    // keyboard back.
    EXPECT_EQ(keyboarder->became, 1);

    // Indexes off the lists open nothing.
    pf::KeyedArchiver far;
    // A state written by hand that claims a category was open at index 99, while the catalogue has
    // ten. The key texts must match those the browser reads, or the test would pass without
    // reaching the range check.
    far.encodeBool("FunctionsCategoriesIsCurrentController", false);
    far.encodeInt32("Functions_CurrentCategoryIndex", 99);
    far.encodeBool("FunctionsCategoriesInterruptedInput", false);
    const std::vector<uint8_t> farBytes = far.finishEncoding();
    open(false);
    pf::KeyedUnarchiver farState(farBytes);
    browser->loadStateWithCoder(farState);
    settle();
    EXPECT_FALSE(browser->functionsListController());
    // Nothing was pushed, so the category level is still on top.
    EXPECT_EQ(top(), &browser->innerResourceController());
}

TEST(FunctionsCatalogueOrder, CategoryListsCaseInsensitivelyAndAKeyOutsideTheCategoriesHasNoTitle)
{
    std::string path = zvtest::tempPattern("zvfunctions");
    // mkstemp fills in the pattern in place, so path names the new file afterwards. The descriptor
    // is closed because the file is written through a stream.
    const int fd = mkstemp(&path[0]);
    ASSERT_GE(fd, 0);
    close(fd);
    // Three categories, so that "Mixed" sits at index 2, the first one searched for a function's
    // category. "ONLY" is listed just at 0 and 1.
    const std::string bytes = pf::PropertyList::write(pf::Value(pf::Value::Array{
        category(u"All", {u"beta", u"Alpha", u"alpha2", u"GAMMA", u"ONLY"}), category(u"Recent", {u"ONLY"}),
        category(u"Mixed", {u"GAMMA", u"beta", u"alpha2", u"Alpha"})}));
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before it is read.
    std::ofstream(path, std::ios::binary) << bytes;
    const FunctionsData data(path);
    // The catalogue was read whole in the constructor, so the file is no longer needed.
    std::remove(path.c_str());
    // A list on the stack works here because only its constructor and functions() are used;
    // loading the view would need a shared owner.
    const FunctionsListController list(data, 2);
    // Plain code-unit order would give Alpha, GAMMA, alpha2, beta, so this list shows that the
    // folding takes effect.
    EXPECT_EQ(list.functions(), (std::vector<std::u16string>{u"Alpha", u"alpha2", u"beta", u"GAMMA"}));
    EXPECT_EQ(data.categoryNameForFunctionKey(u"beta"), u"Mixed");
    // Found in category 1 but not from index 2 on, so it gets the same empty answer as a key that
    // is listed nowhere.
    EXPECT_EQ(data.categoryNameForFunctionKey(u"ONLY"), u"");
    EXPECT_EQ(data.categoryNameForFunctionKey(u"MISSING"), u"");
    const FunctionDetailViewController detail(data, u"ONLY");
    EXPECT_EQ(detail.functionCategory(), u"");
    EXPECT_EQ(detail.functionNameCell().descriptionTextView().text(), u"ONLY(a,b)");
}

TEST(FunctionDetailCellHeight, CaptionPlusBodyPlusTwenty)
{
    // Set again because this test doesn't use the fixture, and the measured heights depend on the
    // fonts found.
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    pf::Ref<FunctionDetailCell> cell = FunctionDetailCell::create(pg::Rect{0, 0, 300, 200}, "FunctionDescriptionCell");
    const std::u16string body = u"Gives the repayment part of one payment of a loan or investment of equal periodic "
                                u"payments, over several lines.";
    cell->nameLabel().setText(u"Description");
    cell->descriptionTextView().setText(body);
    // Measures with the fonts and the width of 270 that the cell is expected to use in its 300, so
    // the expected height follows the fonts instead of being a fixed number.
    const double caption =
        pf::TextDrawing::measure(u"Description", pf::Font::boldSystemFontOfSize(17), 270, pf::LineBreakMode::WordWrap).h;
    const double text =
        pf::TextDrawing::measure(body, pf::Font::boldSystemFontOfSize(14), 270, pf::LineBreakMode::WordWrap).h;
    // Makes sure the body really wraps; a single line would not show whether the width is taken
    // into account.
    EXPECT_GT(text, pf::Font::boldSystemFontOfSize(14).lineHeight());
    EXPECT_DOUBLE_EQ(cell->calculateHeight(), caption + text + 20);
    cell->layoutSubviews();
    EXPECT_EQ(cell->nameLabel().frame().x, 12);
    EXPECT_DOUBLE_EQ(static_cast<pf::View&>(cell->descriptionTextView()).frame().y, caption);
    // The body starts right below the caption and is 15 taller than its text. Of the 20 added to
    // the cell's height, 5 are left beneath it.
    EXPECT_DOUBLE_EQ(static_cast<pf::View&>(cell->descriptionTextView()).frame().h, text + 15);
}

} // namespace

} // namespace functions_browser_test
