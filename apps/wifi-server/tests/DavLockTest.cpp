// The lock table: tokens, owners, the checks by file and by folder, the
// time-outs on the virtual clock and the "lockdiscovery" text.
#include "apps/wifi-server/dav/ResourcesLockManager.h"
#include "apps/wifi-server/dav/XMLNode.h"
#include "apps/wifi-server/tests/WifiTestSupport.h"
#include "platform/runtime/PfClock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Every body gets a lockinfo root that binds D to DAV:, so the inner text may use the prefix
// freely. Callers pass get() of the returned pointer straight to a ResourceLockItem constructor;
// their own reference to the tree ends with that statement.
std::shared_ptr<XMLNode> lockBody(const std::string& inner)
{
    return parseDavXml("<D:lockinfo xmlns:D=\"DAV:\">" + inner + "</D:lockinfo>");
}

// The prop element declares D for everything below it. Without that declaration each nested
// element would carry its own xmlns:D and the exact text expected further down would not match.
std::string discoveryText(const ResourceLockItem& lock)
{
    auto prop = XMLNode::make("prop", "DAV:", "D");
    prop->addVisibleNamespace("DAV:", "D");
    lock.appendXmlNodeWithInfo(*prop);
    return XMLSerializer::serializeXMlNode(*prop);
}

TEST(DavLock, TokensAndChecksByFile)
{
    ResourcesLockManager manager;
    auto lock = manager.addResourceLockItemForAbsolutePath("/r/a.doc", "DeviceReceptionist", true);
    ASSERT_TRUE(lock);
    // The token is an upper-case UUID, used whole.
    ASSERT_EQ(lock->token().size(), 36u);
    // One character from this set is enough to fail: a lower-case hex digit, or a bracket of the
    // kind that wraps a token in the Lock-Token and If headers.
    EXPECT_EQ(lock->token().find_first_of("abcdef<>()"), std::string::npos);
    EXPECT_EQ(lock->timeOut(), InfiniteTimeOut);
    EXPECT_FALSE(lock->hasLifeTimer());

    const std::string own = lock->token(), other = "X";
    // The file check asks whether the caller is kept out. The holder's own token gives false,
    // while another token or none at all gives true; a path without a lock is free even without a
    // token.
    EXPECT_FALSE(manager.isFileLockedAtAbsolutePath("/r/a.doc", &own));
    EXPECT_TRUE(manager.isFileLockedAtAbsolutePath("/r/a.doc", &other));
    EXPECT_TRUE(manager.isFileLockedAtAbsolutePath("/r/a.doc", nullptr));
    EXPECT_FALSE(manager.isFileLockedAtAbsolutePath("/r/b.doc", nullptr));

    // A wrong token leaves the lock; a path without lock answers true.
    EXPECT_FALSE(manager.removeResourceLockItemForAbsolutePath("/r/a.doc", other));
    EXPECT_TRUE(manager.resourceLockItemForAbsolutePath("/r/a.doc"));
    EXPECT_TRUE(manager.removeResourceLockItemForAbsolutePath("/r/none.doc", other));
    EXPECT_TRUE(manager.removeResourceLockItemForAbsolutePath("/r/a.doc", own));
    EXPECT_FALSE(manager.resourceLockItemForAbsolutePath("/r/a.doc"));

    // A new lock for a path replaces the old one.
    auto first = manager.addResourceLockItemForAbsolutePath("/r/c.doc", "x", false);
    // The test still holds the first item after the table has let it go, so its token can be
    // compared with the new one.
    auto second = manager.addResourceLockItemForAbsolutePath("/r/c.doc", "y", false);
    EXPECT_NE(first->token(), second->token());
    EXPECT_EQ(manager.resourceLockItemForAbsolutePath("/r/c.doc"), second);
    EXPECT_EQ(manager.count(), 1u);
    manager.unlockAll();
    EXPECT_EQ(manager.count(), 0u);
}

TEST(DavLock, FoldersByWholeComponents)
{
    WifiFolder folder;
    // The path of near is a plain string prefix of far, so a check that compared characters alone
    // would report near as locked. The file x.doc is never created on disk; its lock is made for
    // the path alone.
    const std::string docs = folder.root + "/Docs", near = folder.root + "/Docs/a", far = folder.root + "/Docs/ab";
    ASSERT_EQ(mkdir(docs.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(near.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(far.c_str(), 0700), 0);
    ResourcesLockManager manager;
    auto lock = manager.addResourceLockItemForAbsolutePath(far + "/x.doc", "DeviceReceptionist", true);
    const std::string token = lock->token();
    // "/Docs/a" is not a parent of "/Docs/ab/x.doc"; any token counts.
    EXPECT_FALSE(manager.isItemLockedAtAbsolutePath(near, nullptr));
    // Even the holder's token leaves the folder locked, whereas the same token opens the file
    // itself a few lines below.
    EXPECT_TRUE(manager.isItemLockedAtAbsolutePath(far, &token));
    EXPECT_TRUE(manager.isItemLockedAtAbsolutePath(far + "/", nullptr));
    EXPECT_TRUE(manager.isItemLockedAtAbsolutePath(docs, nullptr));
    EXPECT_TRUE(manager.isItemLockedAtAbsolutePath(folder.root, nullptr));
    // The file itself goes by the file rule.
    EXPECT_FALSE(manager.isItemLockedAtAbsolutePath(far + "/x.doc", &token));
    ASSERT_TRUE(manager.removeResourceLockItemForAbsolutePath(far + "/x.doc", token));
    // Removing the one lock below frees its parent folders as well; no mark of it may stay behind
    // on them.
    EXPECT_FALSE(manager.isItemLockedAtAbsolutePath(docs, nullptr));
}

TEST(DavLock, BodyLocksExpireOnTheirTimer)
{
    // The virtual clock goes in before any lock is made, so that the timers started below run on
    // it and move only with advance().
    pf::VirtualClock clock;
    clock.install();
    ResourcesLockManager manager;
    auto lock = std::make_shared<ResourceLockItem>(lockBody("<D:owner>me</D:owner>").get(), 500, 0);
    manager.addResourceLockItem(lock, "/r/a.doc");
    auto app = manager.addResourceLockItemForAbsolutePath("/r/b.doc", "DeviceReceptionist", true);
    auto shown = manager.addResourceLockItemForAbsolutePath("/r/c.doc", "DeviceReceptionist", false);
    // From here the table holds the item without help from the test, so the lookups below show
    // that it keeps the lock alive itself and lets it go on expiry.
    lock.reset();
    EXPECT_TRUE(manager.resourceLockItemForAbsolutePath("/r/a.doc")->hasLifeTimer());

    clock.advance(400);
    // A refresh gives the whole time-out again.
    manager.resourceLockItemForAbsolutePath("/r/a.doc")->restartTimer();
    // The refresh came at 400, which moves the end from 500 to 900. At 899 the lock still stands,
    // and the next step to 901 is past its end.
    clock.advance(499);
    EXPECT_TRUE(manager.resourceLockItemForAbsolutePath("/r/a.doc"));
    clock.advance(2);
    EXPECT_FALSE(manager.resourceLockItemForAbsolutePath("/r/a.doc"));
    EXPECT_FALSE(manager.isFileLockedAtAbsolutePath("/r/a.doc", nullptr));
    // Application locks never expire, whatever time-out they show.
    clock.advance(100000);
    // The clock now stands at 100901, far beyond the 600 that the second of these locks reports,
    // and the table still answers the very same objects.
    EXPECT_EQ(manager.resourceLockItemForAbsolutePath("/r/b.doc"), app);
    EXPECT_EQ(manager.resourceLockItemForAbsolutePath("/r/c.doc"), shown);
    EXPECT_EQ(shown->timeOut(), 600);

    // A lock removed before its time leaves no timer behind.
    auto early = std::make_shared<ResourceLockItem>(nullptr, 500, 0);
    // This item was built from a null body, which the constructor accepts; it still gets a token
    // and a place in the table.
    manager.addResourceLockItem(early, "/r/d.doc");
    EXPECT_TRUE(manager.removeResourceLockItemForAbsolutePath("/r/d.doc", early->token()));
    // The removal itself has to stop the timer, since the test still holds the item at this point
    // and its destruction cannot have done so.
    EXPECT_FALSE(early->hasLifeTimer());
    early.reset();
    // This goes past the 500 after the last reference held by the test is gone. A timer left
    // running would fire here for an item that no longer exists.
    clock.advance(600);
    // The clock is a local object, so it is taken out before it leaves scope. Keep to EXPECT in
    // this test: a failing ASSERT would return early and skip this line.
    pf::Clock::install(nullptr);
}

TEST(DavLock, ReadsLockBodiesAndWritesDiscovery)
{
    const char kDecl[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    ResourcesLockManager manager;
    // A shared read lock with an href owner.
    ResourceLockItem shared(lockBody("<D:lockscope><D:shared/></D:lockscope><D:locktype><D:read/></D:locktype>"
                                     "<D:owner><D:href>mailto:a@b</D:href></D:owner>")
                                .get(),
                            500, 0);
    // A shared scope and a read type both read as 0; the plain item below gets 1 for each when its
    // elements have no children.
    EXPECT_EQ(shared.scope(), 0);
    EXPECT_EQ(shared.type(), 0);
    EXPECT_TRUE(shared.isOwnerHref());
    EXPECT_EQ(shared.owner(), "mailto:a@b");
    // The whole text is compared, so the order of the elements counts too. The item was made with
    // 500 and the text says 499: the number written is not simply the constructor's argument.
    EXPECT_EQ(discoveryText(shared),
              std::string(kDecl) + "<D:prop xmlns:D=\"DAV:\"><D:lockdiscovery><D:activelock><D:locktype><D:read />"
                                   "</D:locktype><D:lockscope><D:shared /></D:lockscope><D:depth>0</D:depth><D:owner>"
                                   "<D:href>mailto:a@b</D:href></D:owner><D:timeout>Second-499</D:timeout><D:locktoken>"
                                   "<D:href>opaquelocktoken:" + shared.token() + "</D:href></D:locktoken></D:activelock>"
                                   "</D:lockdiscovery></D:prop>");
    // A shared lock keeps everyone else out all the same.
    auto sharedLock = std::make_shared<ResourceLockItem>(
        lockBody("<D:lockscope><D:shared/></D:lockscope>").get(), 500, 0);
    manager.addResourceLockItem(sharedLock, "/r/s.doc");
    const std::string other = "X";
    EXPECT_TRUE(manager.isFileLockedAtAbsolutePath("/r/s.doc", &other));

    // A plain owner, the defaults, and elements without children as absent.
    ResourceLockItem plain(lockBody("<D:lockscope/><D:locktype/><D:owner>Anna</D:owner>").get(), 500, 0);
    EXPECT_EQ(plain.scope(), 1);
    EXPECT_EQ(plain.type(), 1);
    EXPECT_FALSE(plain.isOwnerHref());
    EXPECT_EQ(plain.owner(), "Anna");
    ResourceLockItem none(lockBody("<D:owner/>").get(), 500, 0);
    EXPECT_EQ(none.owner(), "");

    // An application lock reads "Infinite".
    auto app = manager.addResourceLockItemForAbsolutePath("/r/a.doc", "DeviceReceptionist", true);
    // Only a fragment is searched for, ending before the lock token, whose value is new for each
    // lock.
    const std::string text = discoveryText(*app);
    EXPECT_NE(text.find("<D:write /></D:locktype><D:lockscope><D:exclusive /></D:lockscope><D:depth>0</D:depth>"
                        "<D:owner>DeviceReceptionist</D:owner><D:timeout>Infinite</D:timeout>"),
              std::string::npos)
        << text;
}

} // namespace
