#pragma once
// One change record for a whole batch of changes to an indexed list (a file
// list, a grouped list, a row of segments): the entries removed, each with
// its old index path, and the entries inserted, each with its new index
// path. A move is one entry change standing in both lists.
//
// Removals are kept in ascending order of old path and insertions in
// ascending order of new path; entries with equal paths keep their arrival
// order. A consumer applies a change by removing from the end of
// removedItems (so that earlier removals do not shift later ones), then
// inserting from the start of insertedItems.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/PfTableView.h"

// "[section, row]", or "(null)" for no path.
std::string ZVIndexPathDescription(const std::optional<pf::IndexPath>& path);

// One entry: the object and where it was and / or is. T is compared with
// its own operator== when asked whether an object was inserted or removed.
template <class T>
class ZVIndexedTreeItemChange
{
public:
    ZVIndexedTreeItemChange(T object, std::optional<pf::IndexPath> oldIndexPath,
                            std::optional<pf::IndexPath> newIndexPath)
        : m_object(std::move(object)), m_old(oldIndexPath), m_new(newIndexPath)
    {
    }
    const T& object() const { return m_object; }
    const std::optional<pf::IndexPath>& oldIndexPath() const { return m_old; }
    const std::optional<pf::IndexPath>& newIndexPath() const { return m_new; }
    // "<ZVIndexedTreeItemChange: 0x...> object: OBJ oldIndexPath: P newIndexPath: P"
    // with the object's text as describe gives it.
    template <class Describe>
    std::string description(Describe describe) const
    {
        char address[32];
        std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
        return "<ZVIndexedTreeItemChange: " + std::string(address) + "> object: " + describe(m_object) +
               " oldIndexPath: " + ZVIndexPathDescription(m_old) + " newIndexPath: " + ZVIndexPathDescription(m_new);
    }

private:
    T m_object;
    std::optional<pf::IndexPath> m_old;
    std::optional<pf::IndexPath> m_new;
};

template <class T>
class ZVIndexedTreeChange
{
public:
    using ItemChange = ZVIndexedTreeItemChange<T>;
    using ItemChangeRef = std::shared_ptr<const ItemChange>;
    using List = std::vector<ItemChangeRef>;

    void removeObject(T object, const pf::IndexPath& at)
    {
        insertItemChange(std::make_shared<ItemChange>(std::move(object), at, std::nullopt));
    }
    void insertObject(T object, const pf::IndexPath& at)
    {
        insertItemChange(std::make_shared<ItemChange>(std::move(object), std::nullopt, at));
    }
    // One entry change in both lists.
    void moveObject(T object, const pf::IndexPath& from, const pf::IndexPath& to)
    {
        insertItemChange(std::make_shared<ItemChange>(std::move(object), from, to));
    }
    // Files the entry among the removals when it has an old path, then among
    // the insertions when it has a new path.
    void insertItemChange(const ItemChangeRef& change)
    {
        if (!change)
            return;
        if (change->oldIndexPath())
            insertRemovement(change);
        if (change->newIndexPath())
            insertInsertion(change);
    }
    void insertRemovement(const ItemChangeRef& change) { file(m_removed, change, &ItemChange::oldIndexPath); }
    void insertInsertion(const ItemChangeRef& change) { file(m_inserted, change, &ItemChange::newIndexPath); }

    // The lists; empty when never created.
    const List& removedItems() const { return m_removed ? *m_removed : empty(); }
    const List& insertedItems() const { return m_inserted ? *m_inserted : empty(); }
    // Whether either list was ever created.
    bool hasChanges() const { return m_removed.has_value() || m_inserted.has_value(); }
    bool objectWasInserted(const T& object) const { return changesArrayContainsObject(m_inserted, object); }
    bool objectWasRemoved(const T& object) const { return changesArrayContainsObject(m_removed, object); }

    static bool changesArrayContainsObject(const std::optional<List>& list, const T& object)
    {
        if (!list)
            return false;
        for (const ItemChangeRef& change : *list)
            if (change->object() == object)
                return true;
        return false;
    }

private:
    static const List& empty()
    {
        static const List none;
        return none;
    }
    // Inserts before the first entry whose path is greater: after every
    // entry with an equal path.
    static void file(std::optional<List>& list, const ItemChangeRef& change,
                     const std::optional<pf::IndexPath>& (ItemChange::*pathOf)() const)
    {
        if (!list)
            list.emplace();
        const pf::IndexPath& path = *((*change).*pathOf)();
        // The list is sorted: a binary search finds the place, so a batch
        // of many entries in order is filed in linear time.
        auto at = std::upper_bound(list->begin(), list->end(), path,
                                   [pathOf](const pf::IndexPath& p, const ItemChangeRef& entry) {
                                       return p < *((*entry).*pathOf)();
                                   });
        list->insert(at, change);
    }
    std::optional<List> m_removed;
    std::optional<List> m_inserted;
};
