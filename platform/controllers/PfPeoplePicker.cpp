/*
 * Shows an address book as a two-level navigation: a table of people, then a table of the chosen
 * person's addresses. The two table controllers store no link to the picker; they look it up
 * through navigationController() when needed and hand it the row's person or address identifier.
 * The picker passes that to its delegate, whose answer decides whether the second table is pushed.
 * Without a delegate, choosing a person pushes nothing. Taking the picker off the screen is left
 * to the delegate.
 */
#include "platform/controllers/PfPeoplePicker.h"

#include "platform/controllers/PfTableViewController.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfLabel.h"

namespace pf {

namespace {

// The people of the book, one row each.
class PeopleListController : public TableViewController
{
public:
    const char* className() const override { return "PeopleListController"; }
    void viewDidLoad() override
    {
        setTitle(u"All Contacts");
        auto cancel = make<BarButtonItem>(BarButtonItem::SystemItem::Cancel, shared_from_this(),
                                          [](Object& target, BarButtonItem&) {
                                              // The cast holds because the target given above is
                                              // this same controller.
                                              static_cast<PeopleListController&>(target).cancel();
                                          });
        navigationItem().setRightBarButtonItem(cancel);
    }
    int tableViewNumberOfRowsInSection(TableView&, int) override
    {
        PeoplePicker* p = picker();
        // No picker or no book counts as an empty list, so a table asked before create has set the
        // book just has no rows.
        return p && p->addressBook() ? int(p->addressBook()->people().size()) : 0;
    }
    Ref<TableViewCell> tableViewCellForRowAtIndexPath(TableView& t, const IndexPath& path) override
    {
        PeoplePicker* p = picker();
        // The book is read afresh on each call, so the row is checked against its present size.
        if (!p || !p->addressBook() || path.row < 0 || size_t(path.row) >= p->addressBook()->people().size())
            return nullptr;
        Ref<TableViewCell> cell = t.dequeueReusableCellWithIdentifier("PeoplePickerPerson");
        if (!cell)
            cell = TableViewCell::create(TableViewCell::Style::Default, "PeoplePickerPerson");
        cell->textLabel().setText(p->addressBook()->people()[size_t(path.row)].compositeName);
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(TableView& t, const IndexPath& path) override
    {
        // Deselected first: personChosen may push the next table or let the delegate take the
        // picker away.
        t.deselectRowAtIndexPath(path, false);
        PeoplePicker* p = picker();
        if (p && p->addressBook() && path.row >= 0 && size_t(path.row) < p->addressBook()->people().size())
            p->personChosen(p->addressBook()->people()[size_t(path.row)]);
    }
    void cancel()
    {
        if (PeoplePicker* p = picker())
            p->cancelled();
    }

private:
    // Null while the controller is in no stack, or in one that is not a PeoplePicker; callers test
    // for it.
    PeoplePicker* picker() const { return dynamic_cast<PeoplePicker*>(navigationController()); }
};

// One person's addresses, one row each: the label kind, then the address.
class PersonAddressesController : public TableViewController
{
public:
    // Keeps its own copy of the person, so the rows stay the same while this page is up, whatever
    // happens to the book.
    explicit PersonAddressesController(AddressBook::Person person) : m_person(std::move(person)) {}
    const char* className() const override { return "PersonAddressesController"; }
    void viewDidLoad() override { setTitle(m_person.compositeName); }
    int tableViewNumberOfRowsInSection(TableView&, int) override { return int(m_person.emails.size()); }
    Ref<TableViewCell> tableViewCellForRowAtIndexPath(TableView& t, const IndexPath& path) override
    {
        if (path.row < 0 || size_t(path.row) >= m_person.emails.size())
            return nullptr;
        Ref<TableViewCell> cell = t.dequeueReusableCellWithIdentifier("PeoplePickerAddress");
        if (!cell)
            cell = TableViewCell::create(TableViewCell::Style::Value2, "PeoplePickerAddress");
        const AddressBook::EmailValue& e = m_person.emails[size_t(path.row)];
        cell->textLabel().setText(AddressBook::labelKind(e.label));
        if (Label* detail = cell->detailTextLabel())
            detail->setText(e.value);
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(TableView& t, const IndexPath& path) override
    {
        t.deselectRowAtIndexPath(path, false);
        auto* p = dynamic_cast<PeoplePicker*>(navigationController());
        // The identifier, not the row, goes to the picker: with addresses whose identifiers are 0
        // and 5, choosing row 1 reports 5.
        if (p && path.row >= 0 && size_t(path.row) < m_person.emails.size())
            p->addressChosen(m_person, m_person.emails[size_t(path.row)].identifier);
    }

private:
    AddressBook::Person m_person;
};

} // namespace

Ref<PeoplePicker> PeoplePicker::create(std::shared_ptr<AddressBook> book)
{
    auto picker = make<PeoplePicker>(make<PeopleListController>());
    // The book arrives after construction, so the list has to cope with a picker that has none
    // yet. A null argument gives a default-made AddressBook, so addressBook() is not null once
    // create returns.
    picker->m_book = book ? std::move(book) : std::make_shared<AddressBook>();
    return picker;
}

PeoplePicker::PeoplePicker(const Ref<ViewController>& root) : NavigationController(root) {}

void PeoplePicker::personChosen(const AddressBook::Person& person)
{
    // The delegate may drop the last reference to the picker from inside its call; this one keeps
    // it alive until the method returns.
    Ref<Object> keep = weak_from_this().lock();
    Ref<PeoplePickerNavigationControllerDelegate> d = m_delegate.lock();
    if (d && d->peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(*this, person))
        pushViewController(make<PersonAddressesController>(person), true);
}

void PeoplePicker::addressChosen(const AddressBook::Person& person, int32_t identifier)
{
    Ref<Object> keep = weak_from_this().lock();
    // Nothing is pushed or closed here whatever the delegate answers, since the addresses are the
    // last level.
    if (Ref<PeoplePickerNavigationControllerDelegate> d = m_delegate.lock())
        d->peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(*this, person,
                                                                                                m_property, identifier);
}

void PeoplePicker::cancelled()
{
    Ref<Object> keep = weak_from_this().lock();
    if (Ref<PeoplePickerNavigationControllerDelegate> d = m_delegate.lock())
        d->peoplePickerNavigationControllerDidCancel(*this);
}

} // namespace pf
