#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/controls/PfScrollView.h"
#include "platform/ui/PfColor.h"

namespace pf {

class ImageView;
class Label;
class TableView;
class Button;

// A row of a section.
struct IndexPath
{
    int section = 0;
    int row = 0;
    static IndexPath indexPathForRowInSection(int row, int section) { return IndexPath{section, row}; }
    bool operator==(const IndexPath& o) const { return section == o.section && row == o.row; }
    bool operator!=(const IndexPath& o) const { return !(*this == o); }
    bool operator<(const IndexPath& o) const { return section != o.section ? section < o.section : row < o.row; }
};

enum class TableViewCellEditingStyle
{
    None,
    Delete,
    Insert,
};

enum class TableViewRowAnimation
{
    Fade,
    Right,
    Left,
    Top,
    Bottom,
    None,
    Middle,
};

enum class TableViewScrollPosition
{
    None,
    Top,
    Middle,
    Bottom,
};

// A row's view: a content view holding an image and one or two labels as
// the style places them, an accessory at the right, the editing controls
// at the left while editing.
class TableViewCell : public View
{
public:
    enum class Style
    {
        Default,
        Value1,
        Value2,
        Subtitle,
    };
    enum class AccessoryType
    {
        None,
        DisclosureIndicator,
        DetailDisclosureButton,
        Checkmark,
    };
    enum class SelectionStyle
    {
        None,
        Blue,
        Gray,
    };
    TableViewCell(Style style = Style::Default, const std::string& reuseIdentifier = std::string());
    static Ref<TableViewCell> create(Style style, const std::string& reuseIdentifier);
    // Adds the content view with the image view and the labels. A cell's
    // parts are added once it is owned: by create, or for a subclass made
    // with make by whoever makes it. Later calls change nothing.
    void addParts();
    const char* className() const override { return "TableViewCell"; }
    std::string describeState() const override;

    Style style() const { return m_style; }
    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    Label& textLabel() const { return *m_textLabel; }
    // Null for the default style.
    Label* detailTextLabel() const { return m_detailLabel.get(); }
    ImageView& imageView() const { return *m_imageView; }
    View& contentView() const { return *m_contentView; }
    AccessoryType accessoryType() const { return m_accessory; }
    void setAccessoryType(AccessoryType a);
    const Ref<View>& accessoryView() const { return m_accessoryView; }
    void setAccessoryView(const Ref<View>& v);
    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle s) { m_selectionStyle = s; }
    const Ref<View>& backgroundView() const { return m_backgroundView; }
    void setBackgroundView(const Ref<View>& v);
    const Ref<View>& selectedBackgroundView() const { return m_selectedBackgroundView; }
    void setSelectedBackgroundView(const Ref<View>& v);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool s, bool animated = false);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool h, bool animated = false);
    bool isEditing() const { return m_editing; }
    virtual void setEditing(bool e, bool animated = false);
    bool showsReorderControl() const { return m_showsReorder; }
    void setShowsReorderControl(bool s);
    // Set by the table as the cell goes to its queue.
    virtual void prepareForReuse();

    void layoutSubviews() override;
    void drawRect(const pg::Rect& r) override;

private:
    friend class TableView;
    void setEditingControl(TableViewCellEditingStyle style, bool confirming, const std::u16string& title);
    Style m_style;
    std::string m_reuseIdentifier;
    Ref<View> m_contentView;
    Ref<Label> m_textLabel;
    Ref<Label> m_detailLabel;
    Ref<ImageView> m_imageView;
    AccessoryType m_accessory = AccessoryType::None;
    Ref<View> m_accessoryView;
    Ref<View> m_accessoryShown; // the accessory as drawn (its view or ours)
    SelectionStyle m_selectionStyle = SelectionStyle::Blue;
    Ref<View> m_backgroundView;
    Ref<View> m_selectedBackgroundView;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_editing = false;
    bool m_showsReorder = false;
    Color m_separator{0.88, 0.88, 0.88, 1}; // the table's
    TableViewCellEditingStyle m_editingStyle = TableViewCellEditingStyle::None;
    Ref<View> m_editingControl;
    Ref<Button> m_deleteButton; // the confirmation
    Ref<View> m_reorderControl;
};

class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView& t) { (void)t; return 1; }
    virtual int tableViewNumberOfRowsInSection(TableView& t, int section) = 0;
    virtual Ref<TableViewCell> tableViewCellForRowAtIndexPath(TableView& t, const IndexPath& p) = 0;
    virtual std::u16string tableViewTitleForHeaderInSection(TableView& t, int section)
    {
        (void)t, (void)section;
        return std::u16string();
    }
    virtual std::u16string tableViewTitleForFooterInSection(TableView& t, int section)
    {
        (void)t, (void)section;
        return std::u16string();
    }
    virtual bool tableViewCanEditRowAtIndexPath(TableView& t, const IndexPath& p) { (void)t, (void)p; return true; }
    virtual bool tableViewCanMoveRowAtIndexPath(TableView& t, const IndexPath& p) { (void)t, (void)p; return false; }
    virtual void tableViewCommitEditingStyleForRowAtIndexPath(TableView& t, TableViewCellEditingStyle s,
                                                              const IndexPath& p)
    {
        (void)t, (void)s, (void)p;
    }
    virtual void tableViewMoveRowAtIndexPathToIndexPath(TableView& t, const IndexPath& from, const IndexPath& to)
    {
        (void)t, (void)from, (void)to;
    }
};

class TableViewDelegate : public ScrollViewDelegate
{
public:
    // Negative: the table's row height (or header or footer height).
    virtual double tableViewHeightForRowAtIndexPath(TableView& t, const IndexPath& p) { (void)t, (void)p; return -1; }
    virtual double tableViewHeightForHeaderInSection(TableView& t, int s) { (void)t, (void)s; return -1; }
    virtual double tableViewHeightForFooterInSection(TableView& t, int s) { (void)t, (void)s; return -1; }
    virtual Ref<View> tableViewViewForHeaderInSection(TableView& t, int s) { (void)t, (void)s; return nullptr; }
    virtual Ref<View> tableViewViewForFooterInSection(TableView& t, int s) { (void)t, (void)s; return nullptr; }
    // The row to select instead; none refuses the selection.
    virtual std::optional<IndexPath> tableViewWillSelectRowAtIndexPath(TableView& t, const IndexPath& p)
    {
        (void)t;
        return p;
    }
    virtual void tableViewDidSelectRowAtIndexPath(TableView& t, const IndexPath& p) { (void)t, (void)p; }
    virtual void tableViewDidDeselectRowAtIndexPath(TableView& t, const IndexPath& p) { (void)t, (void)p; }
    virtual void tableViewAccessoryButtonTappedForRowWithIndexPath(TableView& t, const IndexPath& p)
    {
        (void)t, (void)p;
    }
    virtual TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(TableView& t, const IndexPath& p)
    {
        (void)t, (void)p;
        return TableViewCellEditingStyle::Delete;
    }
    virtual std::u16string tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(TableView& t,
                                                                                     const IndexPath& p)
    {
        (void)t, (void)p;
        return u"Delete";
    }
    virtual void tableViewWillDisplayCellForRowAtIndexPath(TableView& t, TableViewCell& c, const IndexPath& p)
    {
        (void)t, (void)c, (void)p;
    }
    // Where a row being reordered goes when dropped at the proposed place
    // (the proposed place by default).
    virtual IndexPath tableViewTargetIndexPathForMoveFromRowAtIndexPathToProposedIndexPath(TableView& t,
                                                                                       const IndexPath& from,
                                                                                       const IndexPath& proposed)
    {
        (void)t, (void)from;
        return proposed;
    }
};

// A scroll view of rows in sections: plain (section headers at the top of
// their rows) or grouped (our look: sections of rounded rows 10 points in
// from the sides, 10 points apart). Rows are 44 high unless told
// otherwise. Cells are made by the data source for the rows in view; a cell
// that leaves the view goes to its identifier's queue (prepareForReuse),
// where dequeueReusableCellWithIdentifier finds it. Batch updates take
// deletions and reloads at the index paths before the update, insertions
// at those after it, moves with both; a data source whose counts do not
// match throws CsException 1004 and the table keeps its rows. A row
// highlights 0.1 s after its touch begins unless scrolling takes the touch
// first, and is selected when the touch ends there (the delegate's
// will-select may redirect or refuse it); selecting by code calls neither.
// Editing shows each row's delete (or insert) control and, where the data
// source can move it, a reorder control; a delete control or a swipe across
// a row shows the confirmation button, which commits the deletion. A batch
// update plays its row animations in 0.3 s (ease in and out): fade, slide
// out to the right or left, to the top or bottom, collapse to the middle,
// or none; rows that stay slide to their new places.
class TableView : public ScrollView
{
public:
    enum class Style
    {
        Plain,
        Grouped,
    };
    static constexpr double kRowHeight = 44;
    // How long rows take to come, go and move in a batch update.
    static constexpr double kRowAnimationDuration = 0.3;
    explicit TableView(Style style = Style::Plain);
    ~TableView() override;
    const char* className() const override { return "TableView"; }
    Style style() const { return m_style; }

    void setDataSource(const Weak<TableViewDataSource>& d);
    void setTableDelegate(const Weak<TableViewDelegate>& d);
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double h);
    double sectionHeaderHeight() const { return m_headerHeight; }
    void setSectionHeaderHeight(double h) { m_headerHeight = h; setNeedsLayout(); }
    double sectionFooterHeight() const { return m_footerHeight; }
    void setSectionFooterHeight(double h) { m_footerHeight = h; setNeedsLayout(); }
    const Ref<View>& tableHeaderView() const { return m_tableHeader; }
    void setTableHeaderView(const Ref<View>& v);
    const Ref<View>& tableFooterView() const { return m_tableFooter; }
    void setTableFooterView(const Ref<View>& v);
    const Color& separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const Color& c) { m_separatorColor = c; setNeedsLayout(); }
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool a) { m_allowsSelection = a; }
    bool allowsSelectionDuringEditing() const { return m_allowsSelectionEditing; }
    void setAllowsSelectionDuringEditing(bool a) { m_allowsSelectionEditing = a; }

    Ref<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    void reloadData();
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation a);
    void reloadSections(const std::set<int>& sections, TableViewRowAnimation a);
    void beginUpdates();
    // Throws CsException 1004 when the data source's counts do not match.
    void endUpdates();
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation a);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation a);
    void moveRowAtIndexPathToIndexPath(const IndexPath& from, const IndexPath& to);
    void insertSections(const std::set<int>& sections, TableViewRowAnimation a);
    void deleteSections(const std::set<int>& sections, TableViewRowAnimation a);
    void moveSectionToSection(int from, int to);

    int numberOfSections() const { return int(m_counts.size()); }
    int numberOfRowsInSection(int section) const;
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    void selectRowAtIndexPath(const std::optional<IndexPath>& p, bool animated, TableViewScrollPosition pos);
    void deselectRowAtIndexPath(const IndexPath& p, bool animated);
    std::optional<IndexPath> indexPathForRowAtPoint(pg::Point p) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::vector<Ref<TableViewCell>> visibleCells() const;
    // The cell of a visible row; null for others.
    TableViewCell* cellForRowAtIndexPath(const IndexPath& p) const;
    pg::Rect rectForRowAtIndexPath(const IndexPath& p) const;
    pg::Rect rectForSection(int section) const;
    void scrollToRowAtIndexPath(const IndexPath& p, TableViewScrollPosition pos, bool animated);

    bool isEditing() const { return m_editing; }
    void setEditing(bool e, bool animated = false);
    // The cells the table has made (visible and queued), for checks.
    size_t cellCount() const { return m_madeCells; }

    void layoutSubviews() override;
    void drawRect(const pg::Rect& r) override;
    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;
    bool touchesShouldCancelInContentView(View* view) override;

    // What a cell's controls call.
    void cellControlTapped(TableViewCell& cell, const std::string& what);

private:
    struct Section
    {
        double top = 0, headerHeight = 0, footerHeight = 0, height = 0;
        std::vector<double> rowTops, rowHeights; // in the table's content
        Ref<View> header, footer;
    };
    void recount();
    void measure();
    void placeCells();
    // Rows gone from the end leave no empty space under the last one.
    void keepOffsetWithinContent();
    void queue(const Ref<TableViewCell>& cell);
    void highlightLater(const IndexPath& p);
    void finishSelection(const IndexPath& p);
    bool validPath(const IndexPath& p) const;
    void applyUpdates();
    void endSwipe();
    Ref<TableViewDataSource> source() const { return m_dataSource.lock(); }
    Ref<TableViewDelegate> tableDelegate() const { return m_tableDelegate.lock(); }

    Style m_style;
    Weak<TableViewDataSource> m_dataSource;
    Weak<TableViewDelegate> m_tableDelegate;
    double m_rowHeight = kRowHeight;
    double m_headerHeight = 22;
    double m_footerHeight = 22;
    Ref<View> m_tableHeader, m_tableFooter;
    Color m_separatorColor{0.88, 0.88, 0.88, 1};
    bool m_allowsSelection = true;
    bool m_allowsSelectionEditing = false;
    bool m_editing = false;
    bool m_loaded = false;
    std::vector<int> m_counts;
    std::vector<Section> m_sections;
    std::map<IndexPath, Ref<TableViewCell>> m_visible;
    std::map<std::string, std::vector<Ref<TableViewCell>>> m_queues;
    size_t m_madeCells = 0;
    std::optional<IndexPath> m_selected;
    // The touch on a row.
    std::optional<IndexPath> m_touchRow;
    pg::Point m_touchStart;
    bool m_touchMoved = false;
    Ref<Timer> m_highlightTimer;
    // A row showing its delete confirmation (swipe or delete control).
    std::optional<IndexPath> m_confirming;
    // Reordering: the row dragged and where it is now.
    std::optional<IndexPath> m_reorderFrom;
    // Batch updates.
    int m_updateLevel = 0;
    struct Update
    {
        enum Kind
        {
            DeleteRow,
            InsertRow,
            ReloadRow,
            MoveRow,
            DeleteSection,
            InsertSection,
            ReloadSection,
            MoveSection,
        } kind;
        IndexPath a, b;
        TableViewRowAnimation animation = TableViewRowAnimation::None;
    };
    std::vector<Update> m_updates;
    // Plays a batch: cells that stay slide from their old rectangles, cells
    // of rows that went leave by their animation and go to their queues at
    // the end, cells of new rows come in by theirs.
    void animateRows(const std::map<TableViewCell*, pg::Rect>& oldFrames,
                     const std::vector<std::pair<Ref<TableViewCell>, TableViewRowAnimation>>& leaving,
                     const std::map<IndexPath, TableViewRowAnimation>& arriving,
                     const std::map<IndexPath, pg::Rect>& cameFrom);
};

} // namespace pf
