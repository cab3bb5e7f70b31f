/*
 * Fills a completion list for typed text: a search rebuilds a vector of contact items, and the
 * table asks back for its row count and cells from that same vector. A tap hands the chosen item
 * to the delegate, a plain pointer this controller does not own. Showing and hiding leave the
 * items alone, so they survive a dismissal.
 */
#include "apps/mail/compose/AutoCompleteViewController.h"

#include "apps/mail/compose/ContactCell.h"
#include "platform/controllers/PfAddressBook.h"

AutoCompleteViewController::AutoCompleteViewController() = default;

AutoCompleteViewController::~AutoCompleteViewController() = default;

void AutoCompleteViewController::loadView()
{
    m_tableView = pf::make<pf::TableView>(pf::TableView::Style::Plain);
    m_tableView->setFrame(pg::Rect{0, 0, 320, 200});
    m_tableView->setRowHeight(44);
    // The aliasing shared_ptr points at the interface but shares the controller's own reference
    // count, so a shared_ptr must already own the controller when the view loads.
    m_tableView->setDataSource(std::shared_ptr<pf::TableViewDataSource>(shared_from_this(), this));
    m_tableView->setTableDelegate(std::shared_ptr<pf::TableViewDelegate>(shared_from_this(), this));
    m_tableView->setIdentifier("completions");
    setView(m_tableView);
}

pf::TableView& AutoCompleteViewController::tableView()
{
    // Called for its effect: m_tableView is set only in loadView, so the view has to be loaded
    // before the dereference.
    view();
    return *m_tableView;
}

// A person with two addresses gives two rows and one without addresses gives none. The table
// reloads last, once m_items is complete.
void AutoCompleteViewController::searchByName(const std::u16string& text)
{
    m_items.clear();
    std::shared_ptr<pf::AddressBook> book = m_book ? m_book : std::make_shared<pf::AddressBook>();
    for (const pf::AddressBook::Person& person : book->peopleMatchingName(text + u"*"))
        for (const pf::AddressBook::EmailValue& e : person.emails)
            m_items.push_back(
                pf::make<ContactItem>(person.compositeName, e.value, pf::AddressBook::labelKind(e.label)));
    tableView().reloadData();
}

void AutoCompleteViewController::presentInFrame(const pg::Rect& frame)
{
    view().setFrame(frame);
    view().setHidden(false);
    m_presented = true;
}

void AutoCompleteViewController::dismiss()
{
    view().setHidden(true);
    m_presented = false;
}

int AutoCompleteViewController::tableViewNumberOfRowsInSection(pf::TableView&, int)
{
    return int(m_items.size());
}

pf::Ref<pf::TableViewCell> AutoCompleteViewController::tableViewCellForRowAtIndexPath(pf::TableView& t,
                                                                                   const pf::IndexPath& p)
{
    if (p.row < 0 || size_t(p.row) >= m_items.size())
        return nullptr;
    const pf::Ref<ContactItem>& item = m_items[size_t(p.row)];
    pf::Ref<pf::TableViewCell> reused = t.dequeueReusableCellWithIdentifier(ContactCell::kReuseIdentifier);
    if (auto cell = std::dynamic_pointer_cast<ContactCell>(reused))
    {
        cell->setContact(item);
        return cell;
    }
    return ContactCell::create(item);
}

void AutoCompleteViewController::tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p)
{
    // Keeps the controller alive should the delegate drop its last reference during the call.
    pf::Ref<pf::Object> keep = shared_from_this();
    if (p.row >= 0 && size_t(p.row) < m_items.size() && m_delegate)
        m_delegate->autoCompleteDidSelectContact(m_items[size_t(p.row)]);
    t.deselectRowAtIndexPath(p, false);
}
