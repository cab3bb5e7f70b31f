// The back/forward history of directory view items: pushes, moves, the
// cap of six, folders that stop existing replaced or removed with their
// neighbouring duplicates merged, and what the key-value observers hear.
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/models/FileSystemDirectoryViewItem.h"
#include "apps/shell/models/NavigationHistoryManager.h"
#include "apps/shell/models/SearchResultsDirectoryViewItem.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "foundation/base/CsException.h"
#include "platform/runtime/PfRunLoop.h"

#include <filesystem>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class Proposer : public NavigationHistoryManagerDelegate
{
public:
    pf::Ref<AbstractDirectoryViewItem> directoryItemToReplaceInvalidItem(AbstractDirectoryViewItem& item,
                                                                         bool isCurrent) override
    {
        asked.push_back({&item, isCurrent});
        return proposal;
    }
    pf::Ref<AbstractDirectoryViewItem> proposal;
    std::vector<std::pair<AbstractDirectoryViewItem*, bool>> asked;
};

class HistoryKvoLog : public ZVKeyValueObserver
{
public:
    void observeValueForKeyPath(const char* keyPath, const void*, bool prior) override
    {
        log += std::string(prior ? "will " : "did ") + keyPath + ";";
    }
    std::string log;
};

class HistoryTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        root = home.root + "/docs";
        for (const char* n : {"A", "B", "C", "D", "E", "F", "G"})
            fs::create_directories(root + "/" + n);
        repo = std::make_unique<RVLocalRepository>("local", root);
        for (const char* n : {"A", "B", "C", "D", "E", "F", "G"})
        {
            auto item = FileListItem::fileListItemForRepositoryItem(repo->itemAtRelativePath(std::string("/") + n, nullptr));
            auto dir = FileSystemDirectoryViewItem::createDirectoryForFileListItem(item);
            dirs[n] = dir;
            names[dir.get()] = n;
        }
        history.addKeyValueObserver(&kvo);
    }
    void TearDown() override { history.removeKeyValueObserver(&kvo); }

    // "A B [C]": the entries, the current one in brackets.
    std::string state() const
    {
        std::string out;
        for (size_t i = 0; i < history.historyItems().size(); ++i)
        {
            auto it = names.find(history.historyItems()[i].get());
            const std::string n = it == names.end() ? "?" : it->second;
            out += (out.empty() ? "" : " ") + (i == history.currentHistoryIndex() ? "[" + n + "]" : n);
        }
        return out.empty() ? "(empty)" : out;
    }
    // Plays "push X", "back", "forward", "gone X" (its folder stops
    // existing), "clear", "propose X|none" and returns the state.
    std::string play(const std::string& script)
    {
        std::istringstream words(script);
        for (std::string w; words >> w;)
        {
            if (w == "back")
                history.goBack();
            else if (w == "forward")
                history.goForward();
            else if (w == "clear")
                history.clearHistory();
            else
            {
                std::string n;
                words >> n;
                if (w == "push")
                    history.pushDirectoryViewItem(dirs.at(n));
                else if (w == "gone")
                    dirs.at(n)->doBecomeNonExisting();
                else if (w == "propose")
                    proposer.proposal = n == "none" ? nullptr : pf::Ref<AbstractDirectoryViewItem>(dirs.at(n));
            }
        }
        return state();
    }

    ShellHome home;
    std::string root;
    std::unique_ptr<RVLocalRepository> repo;
    std::map<std::string, pf::Ref<FileSystemDirectoryViewItem>> dirs;
    std::map<const AbstractDirectoryViewItem*, std::string> names;
    NavigationHistoryManager history;
    Proposer proposer;
    HistoryKvoLog kvo;
};

TEST_F(HistoryTest, PushesMovesAndReplacements)
{
    history.setDelegate(&proposer);
    const struct
    {
        const char* script;
        const char* expected;
    } cases[] = {
        {"", "(empty)"},
        {"back forward", "(empty)"},
        {"push A", "[A]"},
        {"push A push B push C push D push E push F push G", "B C D E F [G]"},
        {"push A push B push C back back push D", "A [D]"},
        {"push A push B back forward forward", "A [B]"},
        {"push A push B back back", "[A] B"},
        {"push A push B push A back propose A gone B", "[A]"},
        {"push A push B push C propose none gone B", "A [C]"},
        {"push A push B push A push C propose none gone B", "A [C]"},
        {"push A push B push C back propose D gone B", "A [D] C"},
        {"push A push B push C propose C gone B", "A [C]"},
        {"push A push B push C back back propose B gone A", "[B] C"},
        // The current folder gone with nothing to take its place: the
        // browser steps back to the entry before it.
        {"push A push B push C propose none gone C", "A [B]"},
        {"push A push B back propose none gone A", "[B]"},
        {"push A propose none gone A", "(empty)"},
        {"push A push B push A propose none gone B", "[A]"},
        {"push A push B clear", "(empty)"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.expected, play(c.script)) << c.script;
        // Fresh folders for the next case.
        history.clearHistory();
        TearDown();
        dirs.clear();
        names.clear();
        SetUp();
    }
}

TEST_F(HistoryTest, NotificationsAndFlags)
{
    history.setDelegate(&proposer);
    EXPECT_FALSE(history.canGoBack());
    EXPECT_FALSE(history.canGoForward());
    EXPECT_EQ(nullptr, history.currentItem());
    EXPECT_EQ(NavigationHistoryManager::kNotFound, history.currentHistoryIndex());
    EXPECT_EQ(nullptr, history.goBack());

    play("push A");
    EXPECT_EQ("will canGoBack;will canGoForward;did canGoForward;did canGoBack;", kvo.log);
    EXPECT_FALSE(history.canGoBack());
    EXPECT_FALSE(history.canGoForward());
    kvo.log.clear();
    // The current entry again: nothing at all.
    play("push A");
    EXPECT_EQ("", kvo.log);
    play("push B push C push D push E push F push G");
    EXPECT_TRUE(history.canGoBack());
    EXPECT_FALSE(history.canGoForward());
    kvo.log.clear();
    // At the last entry forward returns it and tells nothing; back at the
    // first likewise.
    EXPECT_EQ(dirs["G"], history.goForward());
    EXPECT_EQ("", kvo.log);
    for (int i = 0; i < 5; ++i)
        history.goBack();
    kvo.log.clear();
    EXPECT_EQ(dirs["B"], history.goBack());
    EXPECT_EQ("", kvo.log);
    EXPECT_TRUE(history.canGoForward());
    EXPECT_FALSE(history.canGoBack());

    // A folder's loss is one announced change; the delegate hears whether
    // it was current.
    play("clear push A push B push C");
    kvo.log.clear();
    proposer.asked.clear();
    proposer.proposal = nullptr;
    dirs["B"]->doBecomeNonExisting();
    EXPECT_EQ("will canGoBack;will canGoForward;did canGoForward;did canGoBack;", kvo.log);
    ASSERT_EQ(1u, proposer.asked.size());
    EXPECT_EQ(dirs["B"].get(), proposer.asked[0].first);
    EXPECT_FALSE(proposer.asked[0].second);
    EXPECT_EQ("A [C]", state());
    proposer.asked.clear();
    dirs["C"]->doBecomeNonExisting();
    ASSERT_EQ(1u, proposer.asked.size());
    EXPECT_TRUE(proposer.asked[0].second);
}

TEST_F(HistoryTest, ClearedAndDroppedEntriesAreNoLongerObserved)
{
    history.setDelegate(&proposer);
    play("push A push B push C");
    history.clearHistory();
    kvo.log.clear();
    dirs["A"]->doBecomeNonExisting();
    EXPECT_TRUE(proposer.asked.empty());
    EXPECT_EQ("", kvo.log);
    // Entries dropped by a push or by the cap are not observed either.
    play("push B push C push D back back push E");
    EXPECT_EQ("B [E]", state());
    dirs["C"]->doBecomeNonExisting();
    dirs["D"]->doBecomeNonExisting();
    EXPECT_TRUE(proposer.asked.empty());
    // A replaced entry is not observed any more, its replacement is.
    proposer.proposal = dirs["F"];
    dirs["B"]->doBecomeNonExisting();
    EXPECT_EQ("F [E]", state());
    proposer.proposal = nullptr;
    proposer.asked.clear();
    dirs["F"]->doBecomeNonExisting();
    EXPECT_EQ(1u, proposer.asked.size());
    EXPECT_EQ("[E]", state());
}

TEST_F(HistoryTest, OtherDirectoryItemsAndProgrammingErrors)
{
    MutableRepositoriesArray array;
    auto search = SearchResultsDirectoryViewItem::initWithRepositoriesArray(&array);
    names[search.get()] = "S";
    history.pushDirectoryViewItem(dirs["A"]);
    history.pushDirectoryViewItem(search);
    EXPECT_EQ("A [S]", state());
    EXPECT_EQ(search, history.currentItem());
    // Without a delegate a lost folder is removed.
    dirs["A"]->doBecomeNonExisting();
    EXPECT_EQ("[S]", state());

    EXPECT_THROW(history.pushDirectoryViewItem(nullptr), CsException);
    EXPECT_THROW(history.pushDirectoryViewItem(dirs["A"]), CsException); // no longer exists
    EXPECT_EQ("[S]", state());
    history.clearHistory(); // the search goes before its array
}

} // namespace
