// Change records of indexed lists: ordered filing of removals and
// insertions (equal paths in arrival order), moves standing in both lists,
// and a consumer applying a change to a list of names.
#include "apps/shell/helpers/ZVIndexedTreeChange.h"

#include <gtest/gtest.h>

namespace {

using Change = ZVIndexedTreeChange<std::string>;

pf::IndexPath at(int section, int row) { return pf::IndexPath{section, row}; }

std::string order(const Change::List& list, bool old)
{
    std::string out;
    for (const auto& c : list)
    {
        const pf::IndexPath p = old ? *c->oldIndexPath() : *c->newIndexPath();
        out += c->object() + "@" + std::to_string(p.section) + "." + std::to_string(p.row) + " ";
    }
    return out;
}

// Applies the change as every consumer does: removals from the end, then
// insertions from the start (one section only here).
std::vector<std::string> apply(std::vector<std::string> rows, const Change& change)
{
    const auto& removed = change.removedItems();
    for (auto it = removed.rbegin(); it != removed.rend(); ++it)
        rows.erase(rows.begin() + (*it)->oldIndexPath()->row);
    for (const auto& c : change.insertedItems())
        rows.insert(rows.begin() + c->newIndexPath()->row, c->object());
    return rows;
}

} // namespace

TEST(ZVIndexedTreeChangeTest, EmptyChangeHasNoChangesAndEmptyLists)
{
    Change change;
    EXPECT_FALSE(change.hasChanges());
    EXPECT_TRUE(change.removedItems().empty());
    EXPECT_TRUE(change.insertedItems().empty());
    EXPECT_FALSE(change.objectWasInserted("a"));
    EXPECT_FALSE(change.objectWasRemoved("a"));
    // An entry change with neither path files nothing and creates no list.
    change.insertItemChange(std::make_shared<Change::ItemChange>("x", std::nullopt, std::nullopt));
    EXPECT_FALSE(change.hasChanges());
}

TEST(ZVIndexedTreeChangeTest, FilesByPathWithEqualPathsInArrivalOrder)
{
    struct Case
    {
        std::vector<std::pair<std::string, pf::IndexPath>> removals;
        std::string expected;
    } cases[] = {
        {{{"e", at(0, 5)}, {"a", at(0, 1)}, {"c", at(0, 3)}}, "a@0.1 c@0.3 e@0.5 "},
        {{{"s1", at(1, 0)}, {"s0", at(0, 9)}, {"s2", at(2, 0)}}, "s0@0.9 s1@1.0 s2@2.0 "},
        {{{"first", at(0, 2)}, {"second", at(0, 2)}, {"zero", at(0, 0)}, {"third", at(0, 2)}},
         "zero@0.0 first@0.2 second@0.2 third@0.2 "},
    };
    for (const Case& c : cases)
    {
        Change removals, insertions;
        for (const auto& [name, path] : c.removals)
        {
            removals.removeObject(name, path);
            insertions.insertObject(name, path);
        }
        EXPECT_TRUE(removals.hasChanges());
        EXPECT_EQ(c.expected, order(removals.removedItems(), true));
        EXPECT_EQ(c.expected, order(insertions.insertedItems(), false));
        EXPECT_TRUE(removals.insertedItems().empty());
        EXPECT_TRUE(insertions.removedItems().empty());
    }
}

TEST(ZVIndexedTreeChangeTest, MoveIsOneEntryInBothListsAndAppliesInOnePass)
{
    Change change;
    change.moveObject("c", at(0, 2), at(0, 0));
    ASSERT_EQ(1u, change.removedItems().size());
    ASSERT_EQ(1u, change.insertedItems().size());
    EXPECT_EQ(change.removedItems()[0], change.insertedItems()[0]);
    EXPECT_TRUE(change.objectWasRemoved("c"));
    EXPECT_TRUE(change.objectWasInserted("c"));
    EXPECT_FALSE(change.objectWasInserted("a"));
    EXPECT_EQ((std::vector<std::string>{"c", "a", "b"}), apply({"a", "b", "c"}, change));

    // Removals of rows 5, 1, 3 applied from the end remove 5, 3, 1; then
    // the insertions land at their new rows.
    Change batch;
    batch.removeObject("r5", at(0, 5));
    batch.removeObject("r1", at(0, 1));
    batch.removeObject("r3", at(0, 3));
    batch.insertObject("new2", at(0, 2));
    batch.insertObject("new0", at(0, 0));
    EXPECT_EQ((std::vector<std::string>{"new0", "r0", "new2", "r2", "r4"}),
              apply({"r0", "r1", "r2", "r3", "r4", "r5"}, batch));

    const std::string text = change.removedItems()[0]->description([](const std::string& s) { return s; });
    EXPECT_NE(std::string::npos, text.find("> object: c oldIndexPath: [0, 2] newIndexPath: [0, 0]")) << text;
    EXPECT_EQ(0u, text.find("<ZVIndexedTreeItemChange: "));
    EXPECT_EQ("(null)", ZVIndexPathDescription(std::nullopt));
}
