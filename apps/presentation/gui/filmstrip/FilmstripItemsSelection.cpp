/*
 * Holds the picked thumbnails as index and id pairs copied from the items, and walks the observer
 * set after each add or remove. Lookups scan from the oldest entry and match by index alone; a
 * later change of an item's index does not reach its entry.
 */
#include "apps/presentation/gui/filmstrip/FilmstripItemsSelection.h"

FilmstripItemsSelection::FilmstripItemsSelection(const FilmstripSelectableItem& item)
{
    m_items.push_back(Entry{item.itemIndex(), item.getItemID()});
}

// The entry is in place before the observers run, so they already see the new count. There is no
// duplicate check: an index added twice has two entries, and one removal takes out the older.
void FilmstripItemsSelection::addItem(FilmstripSelectableItem& item)
{
    m_items.push_back(Entry{item.itemIndex(), item.getItemID()});
    for (FilmstripItemsSelectionObserver* o : m_observers.beginEnumeration())
        o->filmstripItemSelected(item);
    m_observers.endEnumeration();
}

void FilmstripItemsSelection::removeItem(FilmstripSelectableItem& item)
{
    const uint32_t at = indexOfItem(item);
    // kNotFound fails this bound check, so an item that was not selected erases nothing, yet the
    // observers are still told.
    if (at < m_items.size())
        m_items.erase(m_items.begin() + at);
    for (FilmstripItemsSelectionObserver* o : m_observers.beginEnumeration())
        o->filmstripItemDeselected(item);
    m_observers.endEnumeration();
}

uint32_t FilmstripItemsSelection::indexOfItem(const FilmstripSelectableItem& item) const
{
    const int index = item.itemIndex();
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].index == index)
            return uint32_t(i);
    return kNotFound;
}

int FilmstripItemsSelection::getItemIndex(uint32_t position) const
{
    return position < m_items.size() ? m_items[position].index : -1;
}

int FilmstripItemsSelection::getItemID(uint32_t position) const
{
    return position < m_items.size() ? m_items[position].id : -1;
}

bool FilmstripItemsSelection::isFirstItem(int index) const
{
    return !m_items.empty() && index == firstItemIndex();
}

bool FilmstripItemsSelection::containsItem(int index) const
{
    for (const Entry& e : m_items)
        if (e.index == index)
            return true;
    return false;
}

std::vector<int> FilmstripItemsSelection::getFilmstripItemArray(const pf::Object* object)
{
    std::vector<int> out;
    if (const auto* selection = dynamic_cast<const FilmstripItemsSelection*>(object))
        for (const Entry& e : selection->m_items)
            out.push_back(e.index);
    return out;
}
