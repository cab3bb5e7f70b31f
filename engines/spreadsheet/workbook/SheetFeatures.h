#pragma once
// A sheet's merged cells, page layout, hyperlinks, notes, validity checks,
// autofilter, conditional formats and protection in a form of the
// engine's own: each kind's reader fills it from its records or elements,
// and a writer takes it where it has nothing of its own kind to carry (a
// workbook saved as the other kind). A save of the kind read writes back
// what it carried instead. Inserted and deleted rows and columns move both
// (ShiftSheetFeatures).
#include "foundation/base/CsString.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ORX {
namespace TB_Engine {

struct TSheetArea
{
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
};

// Whole rows or columns put into or taken out of a sheet: count lines
// inserted before first, or the lines first to first + count - 1 deleted.
struct SheetLineEdit
{
    bool rows = true;
    bool deletion = false;
    int first = 0;
    int count = 0;
};

struct SheetFeatures
{
    std::vector<TSheetArea> merges;

    // The rest holds only when hasPage (the file had page settings).
    bool hasPage = false;
    // Inches.
    double leftMargin = 0.75, rightMargin = 0.75, topMargin = 1.0, bottomMargin = 1.0;
    double headerMargin = 0.5, footerMargin = 0.5;
    enum Orientation : uint8_t
    {
        EDefaultOrientation,
        EPortrait,
        ELandscape
    };
    Orientation orientation = EDefaultOrientation;
    int paperSize = 0; // the printer's paper code; 0: not given
    int scale = 100;   // percent
    bool fitToPage = false;
    int fitWidth = 1, fitHeight = 1; // pages; 0: as many as needed
    bool useFirstPageNumber = false;
    int firstPageNumber = 1;
    bool centreHorizontally = false, centreVertically = false;
    bool printGridlines = false, printHeadings = false;
    bool printNotes = false; // the cells' notes, as shown
    bool overThenDown = false; // pages across before down
    bool blackAndWhite = false, draft = false;
    // The header and footer texts with their section and field codes
    // ("&L", "&P", ...), the same in both kinds.
    bool hasHeader = false, hasFooter = false;
    CsString header, footer;
    // Manual page breaks: the first row or column of each new page.
    std::vector<int> rowBreaks, columnBreaks;

    // A link over an area: to a target outside the workbook (a URL or a
    // file path) and to a place in it ("Sheet2!A1" or a name), either or
    // both, with the text shown for it and its tip; each text optional.
    struct Hyperlink
    {
        TSheetArea area;
        CsString target, location, display, tooltip;
    };
    std::vector<Hyperlink> hyperlinks;

    // A cell's note: its plain text (lines split by line feeds), its author
    // and whether it is shown beside the cell or only on pointing at it.
    struct Note
    {
        int row = 0, column = 0;
        CsString text, author;
        bool shown = false;
        // Its box where the file placed one: the column, offset, row and
        // offset of each corner, offsets in 1/1024 of the cell's width and
        // 1/256 of its height (as a picture's).
        bool hasBox = false;
        int box[8] = {};
    };
    std::vector<Note> notes;

    // The autofilter: the area it stands over (its first row holds the
    // buttons) and the columns filtered there. A column keeps either the
    // shown values picked from its list (equal conditions joined by or) or
    // one or two conditions joined by and or or. A value is the text the
    // file holds: a number in its plain form, a text with "?" and "*" as
    // wild cards.
    struct FilterCondition
    {
        enum Comparison : uint8_t
        {
            ELess = 1,
            EEqual,
            ELessOrEqual,
            EGreater,
            ENotEqual,
            EGreaterOrEqual
        };
        Comparison comparison = EEqual;
        CsString value;
    };
    struct FilterColumn
    {
        int column = 0; // from the area's first column
        bool picked = false;
        bool joinAnd = false;
        std::vector<FilterCondition> conditions; // one or two
    };
    bool hasAutoFilter = false;
    TSheetArea autoFilter;
    std::vector<FilterColumn> filterColumns;
    // The areas of the filters of the sheet's tables, each with its row of
    // buttons first as the autofilter's (read from an .xlsx's table parts,
    // which go back into its save as they were).
    std::vector<TSheetArea> tableFilters;
    // The areas of the sheet's tables that have a header row, that row
    // first, whether or not it holds a filter's buttons (read from an
    // .xlsx's table parts too): a column put in inside one gets a header.
    std::vector<TSheetArea> tableHeaders;

    // The sheet's range tables (an .xls's list records, a package's table
    // parts), for a save as the other kind: the area with the header row
    // first and the totals row last where the table has them, the name and
    // the columns' names in order, one for each column of the area. A save
    // of the kind read writes back its own records or parts instead.
    struct Table
    {
        TSheetArea area;
        CsString name;
        bool headerRow = true, totalsRow = false;
        std::vector<CsString> columns;
        // The table style it shows with (a built-in one's name or the
        // workbook's own), and which of its stripes and first and last
        // columns' formats it takes; none without a style.
        CsString styleName;
        bool firstColumn = false, lastColumn = false, rowStripes = false, columnStripes = false;
        // The columns its filter (in the header row) filters, from the
        // table's first column, as the autofilter's.
        std::vector<FilterColumn> filterColumns;
    };
    std::vector<Table> tables;

    // A conditional format: its areas and its rules in order of priority.
    // A rule compares the cell's value with its formulas (the second for
    // between and not between) or, as a formula rule, holds where its
    // first formula is true. Formulas are written as the validity checks'
    // are, their relative references as seen from the top-left cell of the
    // first area. A rule sets what its differential format has: the font's
    // colour, bold, italic, strike-through and underline, a solid fill, each part of the alignment and
    // the protection it gives, the sides of the border and a number format.
    struct ConditionalFormat
    {
        std::vector<TSheetArea> areas;
        struct Rule
        {
            bool formulaRule = false;
            uint8_t comparison = 0; // as a validity check's
            CsString formula1, formula2;
            bool hasFontColour = false, hasBold = false, hasItalic = false, hasFill = false;
            bool bold = false, italic = false;
            uint32_t fontColour = 0, fillColour = 0; // 0xRRGGBB
            // The underline as an .xls codes it: 0 none, 1 single,
            // 2 double, 0x21 single accounting, 0x22 double accounting.
            bool hasStrike = false, strike = false, hasUnderline = false;
            uint8_t underline = 0;
            // Horizontal: general, left, centre, right, fill, justify,
            // centred across, distributed; vertical: top, centre, bottom,
            // justify, distributed; rotation in degrees up to 90, 91 to 180
            // down by 90 less, 255 stacked; indent 0 to 15.
            bool hasHorizontal = false, hasVertical = false, hasWrap = false, hasRotation = false;
            bool hasIndent = false, hasShrink = false, hasLocked = false, hasHidden = false;
            uint8_t horizontal = 0, vertical = 2, rotation = 0, indent = 0;
            bool wrap = false, shrink = false, locked = true, hidden = false;
            // The border's sides it sets (left, right, top, bottom): the
            // line's style as both kinds number them (0 none, 1 thin,
            // 2 medium, 3 dashed, 4 dotted, 5 thick, 6 double, 7 hair,
            // 8 medium dashed, 9 dash-dot, 10 medium dash-dot,
            // 11 dash-dot-dot, 12 medium dash-dot-dot, 13 slanted
            // dash-dot) and its colour, automatic without one.
            struct Side
            {
                bool set = false, hasColour = false;
                uint8_t style = 0;
                uint32_t colour = 0;
            };
            Side sides[4];
            // The number format it gives, by its code.
            bool hasNumberFormat = false;
            CsString numberFormat;
        };
        std::vector<Rule> rules;
    };
    std::vector<ConditionalFormat> conditionalFormats;
    // What a reader met of those two and could not put in this form: a
    // filtered column, a rule (a format whose rules all went counts too).
    int filterColumnsLeftOut = 0, formatRulesLeftOut = 0;

    // A check of what may be entered in its areas: the kind of value, the
    // comparison with its one or two formulas (as a cell formula's text
    // without "=", a list as one quoted text of items split by commas),
    // whether a blank passes, the list's drop-down, the input method the
    // cells switch the keyboard to, and the prompt and the error shown with
    // their titles.
    struct Validation
    {
        std::vector<TSheetArea> areas;
        enum Type : uint8_t
        {
            EAny,
            EWhole,
            EDecimal,
            EList,
            EDate,
            ETime,
            ETextLength,
            ECustom
        };
        Type type = EAny;
        // Between, not between, equal, not equal, greater, less, greater
        // or equal, less or equal.
        uint8_t comparison = 0;
        uint8_t errorStyle = 0; // stop, warning, information
        bool allowBlank = false, noDropDown = false, showPrompt = false, showError = false;
        // No control, off, on, disabled, hiragana, full-width and half-width
        // katakana, full-width and half-width alphanumerics, full-width and
        // half-width hangul: the same numbers in both file kinds.
        uint8_t imeMode = 0;
        CsString formula1, formula2;
        CsString promptTitle, prompt, errorTitle, error;
    };
    std::vector<Validation> validations;
    // The checks' prompts turned off for the sheet, and where the prompt
    // window was moved to (0, 0: beside the cell).
    bool validationPromptsOff = false;
    uint32_t validationWindowX = 0, validationWindowY = 0;

    // Sheet protection: whether the sheet is protected, whether its objects
    // and scenarios are too, the 16-bit password hash of the older Excel
    // kind that both file kinds store (0: none) and what the protected
    // sheet still allows, one bit each as an .xls keeps them: 2 formatting
    // cells, 3 columns, 4 rows, 5 inserting columns, 6 rows, 7 links, 8
    // deleting columns, 9 rows, 10 selecting locked cells, 11 sorting, 12
    // filtering, 13 pivot tables, 14 selecting unlocked cells.
    struct Protection
    {
        static const uint16_t kDefaultAllowed = (1u << 10) | (1u << 14);
        bool sheet = false, objects = false, scenarios = false;
        uint16_t passwordHash = 0;
        uint16_t allowed = kDefaultAllowed;
        bool any() const { return sheet || objects || scenarios || passwordHash != 0; }
    };
    Protection protection;

    // The ranges a protected sheet leaves editable: each with its title,
    // its areas and the 16-bit password hash of the older kind that both
    // file kinds store for it (0: none).
    struct ProtectedRange
    {
        CsString title;
        std::vector<TSheetArea> areas;
        uint16_t passwordHash = 0;
    };
    std::vector<ProtectedRange> protectedRanges;

    // The what-if scenarios: each a name, a comment, the user who last
    // changed it, its flags and the values it gives its changing cells (as
    // text, with the number format of each value); the manager's current
    // and shown scenarios (indexes into the list; -1: none shown) and the
    // result cells. Both kinds keep their records as read; a save as the
    // other kind writes these.
    struct Scenario
    {
        struct Cell
        {
            int row = 0, column = 0;
            CsString value;
            int numberFormat = 0;
        };
        CsString name, comment, user;
        bool locked = false, hidden = false;
        std::vector<Cell> cells;
    };
    std::vector<Scenario> scenarios;
    int currentScenario = 0, shownScenario = -1;
    std::vector<TSheetArea> scenarioResults;

    // How the sheet is shown beyond its frozen pane and its selections:
    // grid lines, row and column headings, zero values, formulas in place
    // of values, right to left, the zoom in percent (10 to 400). Both kinds
    // keep the records as read; a save as the other kind writes these.
    // A split pane (not frozen; the engine's own pane is a frozen one): how
    // far from the window's left and top edges it splits, in twips (0: no
    // split that way), the first row and column of the lower and right
    // parts, and the active part as the engine names panes (TPane).
    // The view kind, and the zooms of the page break preview and the page
    // layout view (0: not given).
    struct View
    {
        bool gridlines = true, headings = true, zeros = true, formulas = false, rightToLeft = false;
        int zoom = 100;
        bool hasSplit = false;
        int splitX = 0, splitY = 0;
        int splitTopRow = 0, splitLeftColumn = 0;
        int splitActivePane = 0;
        enum Kind : uint8_t
        {
            ENormal,
            EPageBreakPreview,
            EPageLayout
        };
        Kind kind = ENormal;
        int pageBreakZoom = 0, pageLayoutZoom = 0;
    };
    View view;

    // The sheet tab's colour (0xRRGGBB; -1: none), and where its outline
    // puts the summary rows and columns and whether the outline symbols
    // show. Kept by both kinds as read; a save as the other kind writes
    // these.
    int32_t tabColour = -1;
    // Where the file gave the tab a theme colour (its number and tint) or a
    // palette index, that too (-1: not so given); tabColour then holds the
    // RGB it resolves to, for a kind that holds only that.
    int tabTheme = -1;
    double tabTint = 0;
    int tabIndexed = -1;
    struct Outline
    {
        bool summaryBelow = true, summaryRight = true, symbols = true;
    };
    Outline outline;

    // Where a drawing object stands over the cells: its corners, each a
    // cell and an offset into it in 1/1024 of the cell's width and 1/256 of
    // its height (as an .xls anchors it).
    struct Anchor
    {
        // Whether it moves and sizes with its cells, moves with them only
        // (its size kept), or stays where it is on the page.
        enum Placement : uint8_t
        {
            EMoveAndSize,
            EMove,
            EFixed
        };
        Placement placement = EMoveAndSize;
        int firstColumn = 0, firstColumnOffset = 0, firstRow = 0, firstRowOffset = 0;
        int lastColumn = 0, lastColumnOffset = 0, lastRow = 0, lastRowOffset = 0;
    };
    // A picture over the cells, and its bytes as a file of its kind ("png",
    // "jpeg", "emf", "wmf", "bmp", "tiff", "pict"), shared between copies.
    struct Picture : Anchor
    {
        std::string kind;
        std::shared_ptr<const std::vector<unsigned char>> bytes;
        // Its name and its description (the text read out in its place),
        // either empty where none is given.
        CsString name, description;
        // What is cut off each side of the picture, in 1/65536 of its
        // width or height (negative: space added on that side).
        int cropLeft = 0, cropTop = 0, cropRight = 0, cropBottom = 0;
    };
    std::vector<Picture> pictures;
    // A drawn shape over the cells (a rectangle, an ellipse, a line, a text
    // box and the like) with its outline, fill and text.
    struct Shape : Anchor
    {
        // Its geometry by the preset names both kinds' drawings share
        // ("rect", "roundRect", "ellipse", "line", "triangle" ...); empty
        // where only its drawn type names it.
        std::string geometry = "rect";
        // The OfficeArt shape type drawing it (0: the geometry's name says)
        // and that type's adjust values (in its 21600ths of the box and
        // the like), bit k of adjustSet saying that value k is given (the
        // others are the type's defaults).
        uint32_t drawnType = 0;
        int32_t adjust[8] = {};
        uint8_t adjustSet = 0;
        bool textBox = false;
        // The fill and outline, each an RGB colour where drawn; the
        // outline's width in EMUs.
        bool filled = true, outlined = true;
        uint32_t fillColour = 0xFFFFFF, lineColour = 0x000000;
        int lineWidth = 9525;
        bool flipHorizontal = false, flipVertical = false;
        // Turned clockwise, in 1/60000 of a degree.
        int rotation = 0;
        CsString name, description;
        // Its text, paragraphs parted by line feeds, aligned across (0 left,
        // 1 centred, 2 right, 3 justified) and down (0 top, 1 middle, 2
        // bottom).
        CsString text;
        uint8_t textAcross = 0, textDown = 0;
        // The text's margins inside the box (left, top, right, bottom, in
        // EMUs) and whether its lines wrap at the box's width.
        int textMargins[4] = {91440, 45720, 91440, 45720};
        bool textWraps = true;
    };
    std::vector<Shape> shapes;
    // The picture tiled behind the sheet's cells, as a BMP file of 24-bit
    // pixels with a 12-byte header (the one form an .xls holds it in),
    // shared between copies; none when empty.
    std::shared_ptr<const std::vector<unsigned char>> background;
    // A chart over the cells: its anchor, its groups of series (each group
    // one kind of plot over the same axes), its title and its legend.
    struct Chart : Anchor
    {
        // An area of cells a series reads: the sheet by its position in the
        // file the chart was read from, its first and last rows and columns
        // (from 0). A sheet of -1 is one no longer known: #REF!.
        struct Area
        {
            int sheet = -1;
            int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
        };
        // What a series' name, categories or values read: the areas (none
        // for values given in the chart itself), how many points the file
        // counted and the values as it cached them, each with its point's
        // number.
        struct Data
        {
            std::vector<Area> areas;
            int count = 0;
            std::vector<std::pair<int, double>> numbers;
            std::vector<std::pair<int, CsString>> texts;
        };
        struct Series
        {
            // Its name as text where the chart gives it so (else from name's
            // area or cache).
            CsString text;
            Data name, categories, values;
            // Lines and scatters: whether the points have markers, and
            // whether a line joins them.
            bool markers = true, line = true;
            // The colours the file gave its fill and its line (0xRRGGBB;
            // -1: automatic).
            int32_t fillColour = -1, lineColour = -1;
        };
        enum Kind : uint8_t
        {
            EBar,
            ELine,
            EPie,
            EDoughnut,
            EArea,
            EScatter
        };
        enum Grouping : uint8_t
        {
            EStandard, // side by side (clustered bars)
            EStacked,
            EPercentStacked
        };
        struct Group
        {
            Kind kind = EBar;
            Grouping grouping = EStandard;
            bool horizontal = false;  // bars running across
            bool varyColors = false;  // a colour per point
            int gap = 150, overlap = 0; // bars: in percent of a bar's width
            int holeSize = 50;          // a doughnut's, in percent
            int firstAngle = 0;         // a pie's first slice, in degrees
            std::vector<Series> series;
        };
        std::vector<Group> groups;
        bool hasTitle = false;
        CsString title;
        // The legend and where it stands: 'r' right, 'l' left, 't' top, 'b'
        // bottom, 'c' the top right corner.
        bool hasLegend = false;
        char legendPosition = 'r';
        // Its name (empty where none is given).
        CsString name;
    };
    std::vector<Chart> charts;
    // What the reader found in the sheet's drawing and did not put in this
    // form: embedded charts (and, for a chart sheet, the sheet's own
    // chart), and the other drawing objects (text boxes, shapes, form
    // controls, pictures that could not be read), for a save as the other
    // kind to say so.
    int chartsLeftOut = 0;
    int drawingObjectsLeftOut = 0;
    // A pivot table over an area of a sheet of the same workbook, as both
    // kinds hold one: its cache (the source's fields, each field's distinct
    // items, and each source row as one item index per field) and its view
    // (where it stands, how its fields are laid out, its data fields and the
    // lines of its row and column areas). Its cells stay in the sheet as
    // values; nothing here computes them.
    struct PivotTable
    {
        struct Item
        {
            enum Kind : uint8_t
            {
                EBlank,
                ENumber,
                EText,
                EBoolean,
                EError,
                EDate
            };
            Kind kind = EBlank;
            double number = 0; // the number, the truth (0 or 1) or the error code
            CsString text;
            // A date and time as written: year, month, day, hours, minutes
            // and seconds.
            int date[6] = {0, 0, 0, 0, 0, 0};
            // The same value (a number that is none equals another such).
            bool same(const Item& o) const
            {
                return kind == o.kind && (number == o.number || (number != number && o.number != o.number)) &&
                       text == o.text && std::equal(date, date + 6, o.date);
            }
        };
        struct CacheField
        {
            CsString name;
            std::vector<Item> items;
            // The index of the item among the field's, added after them
            // when it is new; -1 when it is new and the field already has
            // `most` items.
            int indexOf(const Item& item, size_t most)
            {
                size_t at = 0;
                while (at < items.size() && !items[at].same(item))
                    ++at;
                if (at == items.size())
                {
                    if (items.size() >= most)
                        return -1;
                    items.push_back(item);
                }
                return static_cast<int>(at);
            }
        };
        // The view of one cache field: the areas it stands in (bits: 1 rows,
        // 2 columns, 4 page, 8 data), its subtotals (bits: 1 automatic, 2
        // sum, 4 count, 8 average, 16 max, 32 min, 64 product, 128 count of
        // numbers, 256 standard deviation, 512 of the population, 1024
        // variance, 2048 of the population) and its items in shown order.
        struct ViewItem
        {
            int type = 0;        // 0 an item of the cache, 1-12 a subtotal as above from 1 on
            int cacheIndex = -1; // the cache item (-1 for a subtotal)
            bool hidden = false, hideDetails = false;
            CsString name; // a caption of its own; empty: the item's
        };
        struct Field
        {
            int axis = 0;
            int subtotals = 1;
            // Its items all shown, even those without data; in outline form
            // (each item of an outer field on a line of its own, its
            // subtotals at the top or the bottom), a blank line after each
            // item; and how its items are sorted (0 by hand, 1 ascending, 2
            // descending).
            bool showAll = true, outline = true, subtotalsAtTop = true, blankLineAfter = false;
            int sort = 0;
            CsString name; // a caption of its own; empty: the cache field's
            std::vector<ViewItem> items;
        };
        struct PageField
        {
            int field = 0;
            int item = -1; // the view item shown; -1: all
        };
        // One data field: its cache field, its function (0 sum, 1 count, 2
        // average, 3 max, 4 min, 5 product, 6 count of numbers, 7 standard
        // deviation, 8 of the population, 9 variance, 10 of the population)
        // and how it shows (0 as it is; the others as a share of its base).
        struct DataField
        {
            CsString name;
            int field = 0;
            int function = 0;
            int showAs = 0;
            int baseField = 0, baseItem = 0;
            int numberFormat = 0; // a built-in format's number
        };
        // One line of the row or column area: how many of its item indexes
        // repeat the line before's, its type (0 items, 1-12 a subtotal, 13
        // the grand total, 14 blank), the data field it shows, and its own
        // view item indexes after the repeated ones.
        struct Line
        {
            int repeat = 0;
            int type = 0;
            int dataField = 0;
            std::vector<int> indices;
        };

        CsString name, dataCaption;
        // The table's cells without its page fields, and where its header,
        // data rows and data columns begin (rows and columns into the area).
        TSheetArea area;
        int firstHeaderRow = 0, firstDataRow = 0, firstDataColumn = 0;
        CsString sourceSheet;
        TSheetArea source;
        std::vector<CacheField> cacheFields;
        std::vector<std::vector<uint32_t>> records;
        std::vector<Field> fields;
        // Fields by index; -2 stands for the data fields as one field.
        std::vector<int> rowFields, columnFields;
        std::vector<PageField> pageFields;
        std::vector<DataField> dataFields;
        std::vector<Line> rowLines, columnLines;
        bool rowGrandTotals = true, columnGrandTotals = true;
        bool dataOnRows = false;
        int dataPosition = -1; // where the data field stands among its area's; -1: last
    };
    std::vector<PivotTable> pivotTables;
    // The pivot tables the reader keeps only for a save of the kind read
    // (their cells stay, as values), for a save as the other kind to say so.
    int pivotTablesLeftOut = 0;
    // The cells the reader kept past row 65536 or column IV, which only a
    // save of the kind read can hold.
    int cellsBeyondGridLeftOut = 0;

    // The row and column edits made since the file was read, in order. The
    // form above has followed them; a save of the kind read moves the
    // records it carries by them (none: the records go back as read).
    std::vector<SheetLineEdit> edits;
};

} // namespace TB_Engine
} // namespace ORX
