#pragma once
#include <memory>
#include <string>
#include <vector>

#include "apps/mail/compose/ContactItem.h"
#include "platform/controllers/PfViewController.h"
#include "platform/controls/PfTableView.h"

namespace pf {
class AddressBook;
}

class AutoCompleteDelegate
{
public:
    virtual ~AutoCompleteDelegate() = default;
    virtual void autoCompleteDidSelectContact(const pf::Ref<ContactItem>& contact) = 0;
};

// The completion list under the address being typed: one row per e-mail
// address of every person of the address book whose name begins with the
// text, in the book's order and each person's stored order.
class AutoCompleteViewController : public pf::ViewController,
                                   public pf::TableViewDataSource,
                                   public pf::TableViewDelegate
{
public:
    AutoCompleteViewController();
    ~AutoCompleteViewController() override;
    const char* className() const override { return "AutoCompleteViewController"; }
    void loadView() override;

    // The book searched (the application's, read at each search, unless one
    // is given).
    void setAddressBook(std::shared_ptr<pf::AddressBook> book) { m_book = std::move(book); }
    void searchByName(const std::u16string& text);
    bool hasMatches() const { return !m_items.empty(); }
    const std::vector<pf::Ref<ContactItem>>& autocompleteItems() const { return m_items; }
    void presentInFrame(const pg::Rect& frame);
    void dismiss();
    bool hasBeenPresented() const { return m_presented; }
    void setDelegate(AutoCompleteDelegate* d) { m_delegate = d; }
    AutoCompleteDelegate* delegate() const { return m_delegate; }
    pf::TableView& tableView();

    int tableViewNumberOfRowsInSection(pf::TableView& t, int section) override;
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;

private:
    std::vector<pf::Ref<ContactItem>> m_items;
    pf::Ref<pf::TableView> m_tableView;
    AutoCompleteDelegate* m_delegate = nullptr;
    std::shared_ptr<pf::AddressBook> m_book;
    bool m_presented = false;
};
