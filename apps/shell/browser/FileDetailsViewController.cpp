/*
 * Shows an item's name, size, kind and dates in a fixed set of table rows and lets the user rename
 * it in the name row. Return checks the typed name and an alert confirms a changed extension.
 * renameFile then starts a chain of requests: the parent item, any item already using the name,
 * and the rename itself. Each request carries a tag by which the completion and failure reports
 * choose the next step. m_proposedItemName carries the name along the chain, while
 * m_alertOverEditing and m_resumeEditing keep an edit alive under an alert.
 */
#include "apps/shell/browser/FileDetailsViewController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/browser/FileListProtocols.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/navigation/NavigationText.h"
#include "apps/shell/navigation/ProgressAlertController.h"
#include "apps/shell/screens/ScreensText.h"
#include "apps/shell/utils/ISO8601DateFormatter.h"
#include "apps/shell/utils/ZVFileNameValidation.h"
#include "apps/storage-client/model/RVRepository.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
#include "platform/controllers/PfNavigationController.h"
#include "platform/controllers/PfSystemSound.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfTextDrawing.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/ui/PfView.h"

#include <algorithm>

#include <unicode/uchar.h>

const char* const kFileDetailsGetParentItemContextString = "FileDetailsGetParentItemContextString";
const char* const kFetchExistingItemContextString = "FetchExistingItemContextString";
const char* const kFileDetailsRenameFileContextString = "FileDetailsRenameFileContextString";
const char16_t* const kChangeExtensionAlertViewContext = u"kChangeExtensionAlertViewContext";

namespace {

// The tag a details request carries as its info.
class FileDetailsRequestTag : public pf::Object
{
public:
    // The text is neither copied nor freed, so it has to outlive the request. The string constants
    // above do.
    explicit FileDetailsRequestTag(const char* t) : tag(t) {}
    const char* tag;
};

bool detailsTagIs(const pf::Ref<pf::Object>& info, const char* tag)
{
    // The cast gives null both for missing info and for info of another class, and neither matches
    // a tag. The tags are compared as text, not by address.
    auto* t = dynamic_cast<FileDetailsRequestTag*>(info.get());
    return t && std::string(t->tag) == tag;
}

// The layout of the details: rows of a label and a field, the rename
// button's footer.
constexpr double kDetailsRowHeight = 44;
constexpr double kDetailsLabelWidth = 80;
const char16_t* const kDetailsRowLabels[FileDetailsViewController::kRowCount] = {u"Name", u"Size", u"Kind",
                                                                                u"Created", u"Modified"};
// The values' type: 14 points, made smaller (to 9 at the least) where a
// shown value, a date with its time of day, would be cut in a narrow row.
constexpr double kDetailsValueFontSize = 14, kDetailsSmallestValueFontSize = 9;

// A details row: the label at the left, the value's field over the rest of
// the row, whatever the table's width (a phone's or a tablet's, upright or
// turned).
class FileDetailsCell : public pf::TableViewCell
{
public:
    FileDetailsCell() : pf::TableViewCell(pf::TableViewCell::Style::Default, "FileDetailsCell") {}
    // Only remembers the field for layout and fitting. The caller has to add it to the content
    // view itself.
    void setValueField(const pf::Ref<pf::TextField>& field, bool fitted)
    {
        m_field = field;
        m_fitted = fitted;
    }
    void layoutSubviews() override
    {
        pf::TableViewCell::layoutSubviews();
        if (!m_field)
            return;
        const double w = contentView().bounds().w;
        // A content width of 300 gives a field from 90 to 290, 200 wide, with 10 left at the
        // right. Below a width of 100 the field gets width 0 instead of a negative one.
        m_field->setFrame(pg::Rect{10 + kDetailsLabelWidth, 11, std::max(0.0, w - 20 - kDetailsLabelWidth), 22});
        fitValue();
    }
    // The largest size from 14 points down at which the value fits its
    // field (a value that fits nowhere is cut at the smallest).
    void fitValue()
    {
        if (!m_field || !m_fitted)
            return;
        const double room = m_field->frame().w;
        // Each fit starts again from the full size, so a value made small in a narrow row grows
        // back when the row becomes wider.
        double size = kDetailsValueFontSize;
        // The size goes down 14, 13.5, 13 and so on. At 9 the loop stops without measuring, which
        // is how a value too long for any size ends.
        while (size > kDetailsSmallestValueFontSize &&
               pf::TextDrawing::width(m_field->text(), pf::Font::systemFontOfSize(size)) > room)
            size -= 0.5;
        // Halves are exact in floating point, so comparing the sizes with != is reliable here, and
        // an unchanged size costs no new font.
        if (m_field->font().pointSize() != size)
            m_field->setFont(pf::Font::systemFontOfSize(size));
    }

private:
    pf::Ref<pf::TextField> m_field;
    bool m_fitted = false;
};

// Ignoring case: full case folding of both.
std::u16string detailsFolded(const std::u16string& s)
{
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();)
    {
        UChar32 c = s[i];
        size_t n = 1;
        // A surrogate pair is joined into one code point before folding: D83D DE00 becomes 0x10000
        // + 0xF400 + 0x200 = 0x1F600. A lone surrogate is taken as a unit of its own, and the
        // length test keeps the look ahead inside the string.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            n = 2;
        }
        // u_foldCase maps one code point to one, so "A" matches "a" but "ß" does not match "ss".
        const UChar32 f = u_foldCase(c, U_FOLD_CASE_DEFAULT);
        if (f >= 0x10000)
        {
            out += char16_t(0xD800 + ((f - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((f - 0x10000) & 0x3FF));
        }
        else
            out += char16_t(f);
        i += n;
    }
    return out;
}

// The path extension without its dot ("" when none), and the name
// without it.
std::u16string detailsExtension(const std::u16string& name)
{
    // "photo.jpg" gives "jpg" and "archive.tar.gz" gives "gz". "readme", ".profile" and "name."
    // have no extension: a dot counts only with something on both sides of it.
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string::npos || dot == 0 || dot + 1 == name.size())
        return std::u16string();
    return name.substr(dot + 1);
}

std::u16string detailsWithoutExtension(const std::u16string& name)
{
    // The conditions have to stay the same as in detailsExtension, so that both split a name at
    // the same place. ".profile" and "name." come back whole.
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string::npos || dot == 0 || dot + 1 == name.size())
        return name;
    return name.substr(0, dot);
}

void detailsVibrate()
{
    pf::SystemSound::play(pf::SystemSound::kVibrate);
}

} // namespace

FileDetailsViewController::FileDetailsViewController(const pf::Ref<FileListItem>& item,
                                                     NavigationDelegate* navigationDelegate)
    : pf::ViewController("FileDetailsView"), m_fileListItem(item), m_navigationDelegate(navigationDelegate)
{
    if (item)
        setTitle(item->fileName());
}

FileDetailsViewController::~FileDetailsViewController()
{
    // The name field refers to this controller as its delegate. Clearing that leaves a field that
    // outlives the controller with nobody to call. If the view was never loaded, the list is
    // empty.
    for (const pf::Ref<pf::TextField>& field : m_textViews)
        field->setDelegate(pf::Weak<pf::TextFieldDelegate>());
}

bool FileDetailsViewController::shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation o)
{
    return ZelvaneAppDelegate::shouldAutorotateToOrientation(*this, int(o));
}

// Unlike the weak delegates given to the table and the name field, this is a strong reference: a
// request that holds it keeps the controller alive until its report has come.
pf::Ref<RVRequestDelegate> FileDetailsViewController::selfDelegate()
{
    auto self = std::static_pointer_cast<FileDetailsViewController>(shared_from_this());
    return pf::Ref<RVRequestDelegate>(std::shared_ptr<RVRequestDelegate>(self));
}

bool FileDetailsViewController::responds(const char*) const
{
    // Says yes to every selector without looking at it, so a caller that asks first goes on to
    // make the call.
    return true;
}

// -- View ---------------------------------------------------------------------

void FileDetailsViewController::loadView()
{
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 320, 416});
    view->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    m_tableView = pf::make<pf::TableView>(pf::TableView::Style::Grouped);
    m_tableView->setFrame(view->bounds());
    m_tableView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    view->addSubview(m_tableView);
    // The cell and the field of a row get the same index in m_cellsArray and m_textViews, and the
    // table methods rely on that. They are made once and kept instead of being recycled, so a
    // field keeps its text when the table asks for its row again.
    for (int row = 0; row < kRowCount; ++row)
    {
        pf::Ref<FileDetailsCell> cell = pf::make<FileDetailsCell>();
        cell->addParts();
        cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
        pf::View& content = cell->contentView();
        pf::Ref<pf::Label> label = pf::View::create<pf::Label>(pg::Rect{10, 11, kDetailsLabelWidth, 22});
        label->setText(navText(kDetailsRowLabels[row]));
        label->setFont(pf::Font::boldSystemFontOfSize(15));
        label->setBackgroundColor(pf::Color::clear());
        content.addSubview(label);
        // The value's field ends inside the row (a long date is cut there).
        pf::Ref<pf::TextField> field =
            pf::View::create<pf::TextField>(pg::Rect{10 + kDetailsLabelWidth, 11, 300 - 20 - kDetailsLabelWidth, 22});
        field->setFont(pf::Font::systemFontOfSize(kDetailsValueFontSize));
        field->setClipsToBounds(true);
        // Only the name can be typed. The other rows use a field merely to display a value.
        field->setEnabled(row == 0);
        content.addSubview(field);
        // The name stays at its size while it is typed.
        cell->setValueField(field, row != 0);
        m_cellsArray.push_back(cell);
        m_textViews.push_back(field);
    }
    m_renameButtonView = pf::View::create(pg::Rect{0, 0, 320, 64});
    m_renameButton = pf::Button::buttonWithType(pf::Button::Type::RoundedRect);
    m_renameButton->setFrame(pg::Rect{10, 10, 300, 44});
    m_renameButton->setTitle(navText(u"Rename"), pf::ControlStateNormal);
    m_renameButton->setAutoresizingMask(pf::FlexibleWidth);
    m_renameButtonView->addSubview(m_renameButton);
    setView(view);
}

void FileDetailsViewController::viewDidLoad()
{
    auto self = std::static_pointer_cast<FileDetailsViewController>(shared_from_this());
    m_tableView->setDataSource(pf::Weak<pf::TableViewDataSource>(std::shared_ptr<pf::TableViewDataSource>(self)));
    m_tableView->setTableDelegate(pf::Weak<pf::TableViewDelegate>(std::shared_ptr<pf::TableViewDelegate>(self)));
    m_tableView->setTableFooterView(m_renameButtonView);
    m_tableView->setBackgroundColor(screens::groupedBackground());
    m_renameButtonView->setBackgroundColor(screens::groupedBackground());
    pf::TextField& name = fileNameTextView();
    name.setDelegate(pf::Weak<pf::TextFieldDelegate>(std::shared_ptr<pf::TextFieldDelegate>(self)));
    pf::Weak<FileDetailsViewController> weak = self;
    // The controller owns the button and the button keeps this closure. A strong capture would
    // close that circle and neither would ever be freed.
    m_renameButton->addTarget(self, "renameButtonAction:", [weak](pf::Object&, pf::Control& sender, pf::Event*) {
        if (auto me = weak.lock())
            me->renameButtonAction(&sender);
    },
                              pf::ControlEventTouchUpInside);
    // Without a renamable item both ways into an edit are shut, the field and the button, so the
    // editing methods below can count on an item.
    const bool canRename = m_fileListItem && m_fileListItem->repositoryItem()->canRename();
    if (canRename)
    {
        name.setReturnKeyType(pf::TextField::ReturnKeyType::Done);
        name.setEnablesReturnKeyAutomatically(true);
        name.setAutocorrectionType(pf::TextField::AutocorrectionType::No);
    }
    else
    {
        name.setEnabled(false);
        m_renameButton->setEnabled(false);
    }
    m_tableView->reloadData();
}

pf::TableView& FileDetailsViewController::tableView()
{
    // A null m_tableView shows that loadView has not run yet. The other accessors make the same
    // test, which lets them be used before the view is shown.
    if (!m_tableView)
        view();
    return *m_tableView;
}

pf::TextField& FileDetailsViewController::textViewAtRow(int row)
{
    if (!m_tableView)
        view();
    ZV_ASSERT(row >= 0 && row < kRowCount, "Field out of range -- did you add a new field?");
    return *m_textViews[size_t(row)];
}

pf::TextField& FileDetailsViewController::fileNameTextView()
{
    return textViewAtRow(0);
}

pf::Button& FileDetailsViewController::renameButton()
{
    if (!m_tableView)
        view();
    return *m_renameButton;
}

pf::View& FileDetailsViewController::renameButtonView()
{
    if (!m_tableView)
        view();
    return *m_renameButtonView;
}

// -- Table ----------------------------------------------------------------------

pf::Ref<pf::TableViewCell> FileDetailsViewController::tableViewCellForRowAtIndexPath(pf::TableView&,
                                                                                    const pf::IndexPath& p)
{
    ZV_ASSERT(p.row >= 0 && p.row < kRowCount, "Field out of range -- did you add a new field?");
    pf::TextField& field = textViewAtRow(p.row);
    field.setTextColor(pf::Color::white(1.0 / 3.0));
    const FileListItem& item = *m_fileListItem;
    switch (p.row)
    {
    case 0:
        // The name being typed stays while the table lays its rows out.
        if (!m_cancelItem)
            field.setText(item.fileName());
        field.setAutocorrectionType(pf::TextField::AutocorrectionType::No);
        break;
    case 1:
        field.setText(item.repositoryItem()->hasFileSize() ? item.sizeFormatted()
                                                           : navText(u"File Size Not Available"));
        break;
    case 2: field.setText(item.kind()); break;
    case 3:
        field.setText(item.createdDateFormatted(int(ISO8601DateFormatter::Style::Full),
                                                int(ISO8601DateFormatter::Style::Short)));
        break;
    default:
        field.setText(item.modifiedDateFormatted(int(ISO8601DateFormatter::Style::Full),
                                                 int(ISO8601DateFormatter::Style::Short)));
        break;
    }
    // The text has just changed, and the table may not lay the cell out again for that, so the fit
    // is done here too. The cast holds because loadView puts only FileDetailsCell objects in the
    // array.
    static_cast<FileDetailsCell&>(*m_cellsArray[size_t(p.row)]).fitValue();
    return m_cellsArray[size_t(p.row)];
}

double FileDetailsViewController::tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath& p)
{
    return p.section == 0 ? kDetailsRowHeight : 60;
}

pf::Ref<pf::View> FileDetailsViewController::tableViewViewForHeaderInSection(pf::TableView&, int)
{
    pf::Ref<pf::View> v = pf::View::create(pg::Rect{0, 0, 100, 8});
    v->setHidden(true);
    v->setBackgroundColor(pf::Color::clear());
    return v;
}

pf::Ref<pf::View> FileDetailsViewController::tableViewViewForFooterInSection(pf::TableView& t, int s)
{
    return tableViewViewForHeaderInSection(t, s);
}

// -- Editing the name --------------------------------------------------------------

void FileDetailsViewController::checkField(pf::TextField& field) const
{
    // Only the name field is given this controller as its delegate, so another field arriving here
    // means that the wiring has changed.
    ZV_ASSERT(!m_textViews.empty() && &field == m_textViews.front().get(), "Concrete text field is expected");
}

bool FileDetailsViewController::textFieldShouldBeginEditing(pf::TextField& field)
{
    checkField(field);
    // Keys given back after an alert: the edit goes on.
    if (m_resumeEditing)
        return true;
    // m_cancelItem exists from here until textFieldDidEndEditing, so it also serves as the sign
    // that an edit is going on: the table leaves the typed name alone while it is set.
    m_cancelItem = pf::make<pf::BarButtonItem>(navText(u"Cancel"), pf::BarButtonItem::Style::Done,
                                               shared_from_this(), [](pf::Object& target, pf::BarButtonItem&) {
                                                   static_cast<FileDetailsViewController&>(target).cancelEditing();
                                               });
    navigationItem().setRightBarButtonItem(m_cancelItem);
    if (pf::NavigationController* nav = navigationController())
        nav->itemsChanged();
    // Going back is blocked while a name is being typed. textFieldDidEndEditing allows it again,
    // so each edit that begins here has to end there.
    if (m_navigationDelegate)
        m_navigationDelegate->setCanNavGoBack(false);
    // Keeps the text from before the edit. If nothing replaces it, textFieldDidEndEditing writes
    // it back, and that is how a cancelled edit restores the name.
    m_proposedItemName = field.text();
    return true;
}

bool FileDetailsViewController::textFieldShouldChangeCharactersInRangeReplacementString(
    pf::TextField& field, size_t, size_t, const std::u16string& replacement)
{
    checkField(field);
    // One slash refuses the whole replacement: pasting "a/b" inserts nothing.
    if (replacement.find(u'/') != std::u16string::npos)
    {
        detailsVibrate();
        return false;
    }
    return true;
}

bool FileDetailsViewController::textFieldShouldReturn(pf::TextField& field)
{
    checkField(field);
    const std::u16string text = field.text();
    const ZVFileNameValidation::NameProblem problem = ZVFileNameValidation::problemWithNameForFileSystemItem(text);
    if (problem != ZVFileNameValidation::NameProblem::None)
    {
        detailsVibrate();
        // The last argument marks this as an alert over a running edit, so the typed name and the
        // Cancel button are still there after it. Returning false keeps the edit open.
        showAlert(navText(u"Rename Error"), navNameProblemText(problem, text), true);
        return false;
    }
    const std::u16string current = m_fileListItem->fileName();
    const std::u16string oldExtension = detailsExtension(current);
    const std::u16string newExtension = detailsExtension(text);
    // Case does not count: "a.txt" to "b.TXT" goes ahead without a question, while "a.txt" to
    // "a.md" asks. So does "a.txt" to "a", since dropping the extension changes it from "txt" to
    // none.
    if (detailsFolded(text) != detailsFolded(current) && detailsFolded(oldExtension) != detailsFolded(newExtension))
    {
        const std::u16string title =
            screens::fill(navText(u"Change extension from \".%@\" to \".%@\"?"), {oldExtension, newExtension});
        const std::u16string message = navText(u"Changing the extension of a file can prevent it from being "
                                               u"previewed properly.  Change the extension on this file?");
        auto self = std::static_pointer_cast<FileDetailsViewController>(shared_from_this());
        auto alert = pf::make<ZVAlertView>(
            title, message, pf::Weak<pf::AlertViewDelegate>(std::shared_ptr<pf::AlertViewDelegate>(self)),
            navText(u"Cancel"),
            std::vector<std::u16string>{screens::fill(navText(u"Keep .%@"), {oldExtension}),
                                        screens::fill(navText(u"Use .%@"), {newExtension})});
        alert->setContext(kChangeExtensionAlertViewContext);
        screens::logPanel(*alert, title, message, false);
        // The flag is up only during show. If the alert takes the keyboard in that call,
        // textFieldDidEndEditing sees the flag and puts off the end of the edit. Left up, it would
        // make a later, real end look like an interruption.
        m_alertOverEditing = true;
        alert->show();
        m_alertOverEditing = false;
        return false;
    }
    renameFile();
    return true;
}

void FileDetailsViewController::textFieldDidEndEditing(pf::TextField& field)
{
    checkField(field);
    // An alert over the edit took the keys: the edit is not over.
    if (m_alertOverEditing)
    {
        m_resumeEditing = true;
        return;
    }
    if (m_navigationDelegate)
        m_navigationDelegate->setCanNavGoBack(true);
    // The button is taken away only if it is still the one put there for this edit.
    if (navigationItem().rightBarButtonItem() == m_cancelItem)
    {
        navigationItem().setRightBarButtonItem(nullptr);
        if (pf::NavigationController* nav = navigationController())
            nav->itemsChanged();
    }
    m_cancelItem.reset();
    // After a cancel this is the old name. After an accepted edit it is the new one, which
    // renameFile stores before it ends the edit.
    field.setText(m_proposedItemName);
}

void FileDetailsViewController::renameButtonAction(pf::Object*)
{
    // Taking the keyboard leads to textFieldShouldBeginEditing, so the button and a tap in the
    // field start an edit in the same way.
    fileNameTextView().becomeFirstResponder();
}

void FileDetailsViewController::cancelEditing()
{
    // Giving up the keyboard ends the edit, and because m_proposedItemName is left alone, the old
    // name comes back.
    fileNameTextView().resignFirstResponder();
}

void FileDetailsViewController::alertViewClickedButtonAtIndex(pf::AlertView& alert, int index)
{
    auto* zv = dynamic_cast<ZVAlertView*>(&alert);
    // The plain OK alerts of showAlert report here too. Only the question about the extension
    // carries this context, so the others are passed over.
    if (!zv || zv->context() != kChangeExtensionAlertViewContext)
        return;
    // Button 0 is Cancel, 1 keeps the old extension and 2 uses the new one. Nothing is done for
    // Cancel here: m_resumeEditing stays set, and the alert's dismissal takes the user back to
    // typing.
    if (index == 0)
        return;
    pf::TextField& field = fileNameTextView();
    // Keeping no extension leaves no trailing dot.
    if (index == 1)
    {
        // The extension comes from the item, not from the field: for "old.jpg" typed over as
        // "photo.png", the field becomes "photo.jpg".
        const std::u16string kept = m_fileListItem->extension();
        field.setText(detailsWithoutExtension(field.text()) + (kept.empty() ? std::u16string() : u"." + kept));
    }
    // The answer ends the edit: the keys stay away.
    m_resumeEditing = false;
    renameFile();
}

void FileDetailsViewController::alertViewDidDismissWithButtonIndex(pf::AlertView&, int)
{
    // The flag is set only when an alert interrupted an edit, so dismissing any other alert does
    // not open the keyboard.
    if (!m_resumeEditing)
        return;
    pf::Ref<pf::Object> keep = shared_from_this();
    // The name is typed on where it was.
    fileNameTextView().becomeFirstResponder();
    // Cleared only after the keyboard is back, because textFieldShouldBeginEditing reads it during
    // that call. Cleared sooner, the half-typed name would be stored as the one a cancel returns
    // to.
    m_resumeEditing = false;
}

void FileDetailsViewController::renameFile()
{
    // Keeps the controller alive to the end of the method, even if something called from here
    // drops the last other reference to it.
    pf::Ref<pf::Object> keep = shared_from_this();
    pf::TextField& field = fileNameTextView();
    const std::u16string newName = field.text();
    // Stored before the edit is ended, because textFieldDidEndEditing copies m_proposedItemName
    // into the field. In the other order the old name would overwrite the typed one.
    m_proposedItemName = newName;
    // After Return the field still has the keyboard, and giving it up reports the end of the edit.
    // After the extension alert the keyboard may already be gone and that report was put off, so
    // the end is carried out by hand below.
    if (field.isFirstResponder())
        field.resignFirstResponder();
    else
    {
        // The edit ended under an alert: it ends now.
        m_resumeEditing = false;
        textFieldDidEndEditing(field);
    }
    const std::u16string current = m_fileListItem->fileName();
    // The comparison is exact: a name that differs only in case goes on to be renamed.
    if (newName == current)
        return;
    const pf::Ref<RVRepositoryItem>& item = m_fileListItem->repositoryItem();
    // Only local items can be in use through the Wi-Fi server, so the lock is looked up for those
    // alone, and before any request is made.
    if (m_fileListItem->isLocal() &&
        HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist().isItemLockedAtAbsolutePath(
            item->absolutePath(), std::string()))
    {
        showAlert(navText(u"File Is Locked"),
                  navText(u"This file is currently locked.  Please make sure that it is not open on another device "
                          u"or computer."),
                  false);
        return;
    }
    RVRepository* repository = item->repository();
    if (!repository)
        return;
    ProgressAlertController& progress = ProgressAlertController::sharedProgressController();
    progress.setStatusMessage(navText(u"Renaming..."));
    progress.setIsIndeterminate(true);
    progress.showAfterDelay(0.1);
    m_renaming = true;
    std::string parentURI = item->parentItemURI();
    // An item that names no parent is looked up in the root folder. If the root cannot be had
    // either, "/" stands in for its address.
    if (parentURI.empty())
    {
        pf::Ref<RVRepositoryItem> root = repository->requestRootItemSyncReturningError(nullptr);
        parentURI = root ? root->itemURI() : std::string("/");
    }
    ShellLog::line("details: rename " + shell_text::utf8(current) + " to " + shell_text::utf8(newName) + " in " +
                   parentURI);
    // The first of the three requests. The method ends here, and the rename goes on in
    // requestCompleted or requestFailed, where the tag tells which answer has come.
    repository->requestItemAtURI(parentURI, selfDelegate(),
                                 pf::make<FileDetailsRequestTag>(kFileDetailsGetParentItemContextString));
}

void FileDetailsViewController::requestRename()
{
    const pf::Ref<RVRepositoryItem>& item = m_fileListItem->repositoryItem();
    // The name is read from m_proposedItemName at this moment, so nothing may reset it between
    // renameFile and this call. showCurrentName does reset it and therefore belongs only at the
    // end of an attempt.
    item->repository()->requestRenameItem(item, m_proposedItemName, selfDelegate(),
                                          pf::make<FileDetailsRequestTag>(kFileDetailsRenameFileContextString));
}

// -- Reports ---------------------------------------------------------------------------

void FileDetailsViewController::requestCompleted(RVRequest& request, const pf::Ref<pf::Object>& info)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    RVRepository* repository = m_fileListItem->repository();
    if (detailsTagIs(info, kFileDetailsGetParentItemContextString))
    {
        m_parentItem = request.repositoryItemResponse();
        // Without the parent there is no folder to look the name up in, so the attempt ends and
        // the field goes back to the item's present name.
        if (!m_parentItem || !repository)
        {
            dismissProgress();
            showCurrentName();
            return;
        }
        // The second request asks whether the folder already holds the new name. The parent is
        // kept in m_parentItem for it.
        repository->requestItemNamed(m_proposedItemName, m_parentItem, selfDelegate(),
                                     pf::make<FileDetailsRequestTag>(kFetchExistingItemContextString));
    }
    else if (detailsTagIs(info, kFetchExistingItemContextString))
    {
        const pf::Ref<RVRepositoryItem> found = request.repositoryItemResponse();
        // A service that finds names ignoring case finds the item itself
        // when only its case changes: that name is not taken.
        if (found && found->itemURI() == m_fileListItem->itemURI())
        {
            dismissProgress();
            requestRename();
            return;
        }
        dismissProgress();
        // The message is filled in before showCurrentName runs. That call puts the old name into
        // m_proposedItemName, and in the other order the alert would quote the wrong name.
        showAlert(navText(u"Rename Error"),
                  screens::fill(navText(u"The name \"%@\" is already taken. Please choose a different name."),
                                {m_proposedItemName}),
                  false);
        showCurrentName();
    }
    else if (detailsTagIs(info, kFileDetailsRenameFileContextString))
    {
        m_renaming = false;
        pf::Ref<RVRepositoryItem> renamed = request.repositoryItemResponse();
        // The item is replaced before the title, the field and the rows are refreshed, since they
        // all read from m_fileListItem. An answer without an item leaves the old one in place.
        if (renamed)
            m_fileListItem->setRepositoryItem(renamed);
        dismissProgress();
        setTitle(m_fileListItem->fileName());
        showCurrentName();
        // The rows show the renamed item: a new extension is a new kind.
        if (m_tableView)
            m_tableView->reloadData();
        ShellLog::line("rename ok " + shell_text::utf8(m_fileListItem->fileName()));
        // Posted last, so that whoever listens finds the list item already carrying its new name.
        pf::NotificationCenter::defaultCenter().post(kFileListItemNameWasChangedNotification, m_fileListItem.get());
    }
}

void FileDetailsViewController::requestFailed(RVRequest&, const ZVError& error, const pf::Ref<pf::Object>& info)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    dismissProgress();
    // For this request a failure is the way forward, not the end: the rename is sent and its own
    // answer decides.
    if (detailsTagIs(info, kFetchExistingItemContextString))
    {
        // Not found (or not known): the name is free; the rename itself
        // never replaces an item that appeared meanwhile.
        requestRename();
        return;
    }
    // Reached when the parent or the rename request failed. m_fileListItem has not been changed,
    // so its name is still the right one to put back in the field.
    m_renaming = false;
    showCurrentName();
    ShellLog::line("rename failed " + error.domain + " " + std::to_string(error.code));
    showErrorAlert(error);
}

void FileDetailsViewController::dismissProgress()
{
    // This may be called when no progress panel was ever made, and then it does nothing.
    if (ProgressAlertController::hasSharedProgressController())
        ProgressAlertController::sharedProgressController().dismiss();
}

void FileDetailsViewController::showCurrentName()
{
    m_renaming = false;
    // Resets the proposed name together with the field, so a name that was turned down does not
    // linger for the next edit.
    m_proposedItemName = m_fileListItem->fileName();
    fileNameTextView().setText(m_proposedItemName);
}

void FileDetailsViewController::showAlert(const std::u16string& title, const std::u16string& message,
                                          bool whileEditing)
{
    auto self = std::static_pointer_cast<FileDetailsViewController>(shared_from_this());
    auto alert = pf::make<ZVAlertView>(title, message,
                                       pf::Weak<pf::AlertViewDelegate>(std::shared_ptr<pf::AlertViewDelegate>(self)),
                                       navText(u"OK"), std::vector<std::u16string>{});
    screens::logPanel(*alert, title, message, false);
    // An alert counts as being over an edit only if the field holds the keyboard now. Otherwise
    // there is no typing to come back to, and the alert's dismissal must not start any.
    m_alertOverEditing = whileEditing && fileNameTextView().isFirstResponder();
    alert->show();
    m_alertOverEditing = false;
}

void FileDetailsViewController::showErrorAlert(const ZVError& error)
{
    // The description becomes the title and the failure reason the text. The edit was ended before
    // the first request went out, so there is none to resume.
    showAlert(navErrorText(error, ZVError::kLocalizedDescriptionKey),
              navErrorText(error, ZVError::kLocalizedFailureReasonKey), false);
}
