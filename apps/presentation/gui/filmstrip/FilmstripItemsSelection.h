#pragma once
// The filmstrip's selection of thumbnails: the item index and slide id each
// item had when it was added, in the order they were added, and observers
// told of each item selected or deselected.
#include "apps/kit/base/ZVObserverSet.h"
#include "platform/runtime/PfObject.h"

#include <cstdint>
#include <vector>

// What the selection reads of a filmstrip item view.
class FilmstripSelectableItem
{
public:
    virtual ~FilmstripSelectableItem() = default;
    virtual int itemIndex() const = 0;
    virtual int getItemID() const = 0;
};

class FilmstripItemsSelectionObserver
{
public:
    virtual ~FilmstripItemsSelectionObserver() = default;
    virtual void filmstripItemSelected(FilmstripSelectableItem& item) = 0;
    virtual void filmstripItemDeselected(FilmstripSelectableItem& item) = 0;
};

class FilmstripItemsSelection : public pf::Object
{
public:
    static constexpr uint32_t kNotFound = 0x7FFFFFFF;
    struct Entry
    {
        int index;
        int id;
    };

    FilmstripItemsSelection() = default;
    // One entry for the item, observers not told.
    explicit FilmstripItemsSelection(const FilmstripSelectableItem& item);

    const std::vector<Entry>& items() const { return m_items; }
    void addItem(FilmstripSelectableItem& item);
    void removeItem(FilmstripSelectableItem& item);
    // The position of the first entry with the item's index; kNotFound when
    // none.
    uint32_t indexOfItem(const FilmstripSelectableItem& item) const;
    // -1 for a position not below the count.
    int getItemIndex(uint32_t position) const;
    int getItemID(uint32_t position) const;
    int firstItemIndex() const { return getItemIndex(0); }
    bool isFirstItem(int index) const;
    bool containsItem(int index) const;
    uint32_t itemCount() const { return uint32_t(m_items.size()); }
    bool canSelectItem(int index) const
    {
        (void)index;
        return true;
    }
    void addObserver(FilmstripItemsSelectionObserver* observer) { m_observers.addObject(observer); }
    void removeObserver(FilmstripItemsSelectionObserver* observer) { m_observers.removeObject(observer); }
    // The entries' indexes in order, for a selection with entries; empty
    // otherwise.
    static std::vector<int> getFilmstripItemArray(const pf::Object* object);

private:
    std::vector<Entry> m_items;
    ZVObserverSet<FilmstripItemsSelectionObserver> m_observers;
};
