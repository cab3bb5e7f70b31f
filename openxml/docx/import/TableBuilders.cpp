#include "openxml/docx/import/TableBuilders.h"

#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "foundation/xml/XmlNode.h"
#include "openxml/docx/BorderLine.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/import/ParagraphBuilders.h"
#include "openxml/docx/import/TablePropertyBuilders.h"

#include <functional>
#include <memory>
#include <vector>

namespace ZavO { namespace WML {

using ::ORX::OfficeOpenXML::XmlName;
using ::ORX::OfficeOpenXML::XmlNode;
using ::ORX::ZavOFilter::ParagraphReading;
using ::ORX::ZavOFilter::TopLevelParameter;
using namespace ::ORX::SCEngine;
typedef SC_TableProperties::KeptXml Kept;

namespace {

// Deeper tables are kept whole in their cell, as a .doc's are refused: the
// layout and the save walk nest per level.
const uint32_t kMaximumNesting = 64;
// Cell indexes and boundaries are 8-bit: a row's cells past these are kept
// whole in the row, after its last cell.
const uint32_t kMaximumCells = 255;

// Inserts the run among the list's runs in text order (of two with the same
// anchor the longer first), searching from the end: loads make rows and
// cells almost in order (a table nested in a cell ends before its cell).
void InsertFromEnd(SC_BaseRunList& list, const ::ORX::Smart_ptr<SC_BaseRun>& run)
{
    SC_BaseRunList::iterator at = list.end();
    while (at != list.begin())
    {
        SC_BaseRunList::iterator before = at;
        --before;
        const SC_BaseRun& r = **before;
        if (r.Anchor() < run->Anchor() || (r.Anchor() == run->Anchor() && r.NumChars() >= run->NumChars()))
            break;
        at = before;
    }
    if (at == list.end())
        list.push_back(run);
    else
        list.insert(at, run);
}

// An element recorded whole and handed over once it has ended (an element
// cut short by malformed XML is never handed over).
template <class D>
class Capture : public D
{
public:
    typedef std::function<void(const XmlName&, XmlNode&&)> Done;
    explicit Capture(Done done) : m_done(std::move(done)) {}
    XmlNode* GetOpaqueOverride() override { return &m_node; }
    void InitializeElement(const XmlName& name) override { m_name = name; }
    void FinishChildren(const XmlName&) override { m_done(m_name, std::move(m_node)); }

private:
    Done m_done;
    XmlName m_name;
    XmlNode m_node;
};

// The kept form of a properties element: its attributes and children.
SC_KeptXml KeptOf(XmlNode&& node)
{
    SC_KeptXml kept;
    kept.SetPresent();
    for (const auto& a : node.Attributes())
        kept.AddAttribute(a);
    for (XmlNode::Child& c : node.Children())
        kept.AddChild(c.first, std::move(c.second));
    return kept;
}

uint32_t StoryEnd(const TopLevelParameter& p) { return p.story->GetDocText().GetNumChars(); }

// The children of the run-level group (range marks, permissions, tracked
// changes) that tables, rows and cells take: X(builder kind, element).
#define ZV_RUN_LEVEL_CHILDREN(X) \
    X(ProofErr, proofErr) \
    X(PermStart, permStart) \
    X(Perm, permEnd) \
    X(Bookmark, bookmarkStart) \
    X(MarkupRange, bookmarkEnd) \
    X(MoveBookmark, moveFromRangeStart) \
    X(MarkupRange, moveFromRangeEnd) \
    X(MoveBookmark, moveToRangeStart) \
    X(MarkupRange, moveToRangeEnd) \
    X(MarkupRange, commentRangeStart) \
    X(MarkupRange, commentRangeEnd) \
    X(TrackChange, customXmlInsRangeStart) \
    X(Markup, customXmlInsRangeEnd) \
    X(TrackChange, customXmlDelRangeStart) \
    X(Markup, customXmlDelRangeEnd) \
    X(TrackChange, customXmlMoveFromRangeStart) \
    X(Markup, customXmlMoveFromRangeEnd) \
    X(TrackChange, customXmlMoveToRangeStart) \
    X(Markup, customXmlMoveToRangeEnd) \
    X(RunTrackChange, ins) \
    X(RunTrackChange, del) \
    X(RunTrackChange, moveFrom) \
    X(RunTrackChange, moveTo)

// Those children kept whole: each is handed to the builder's keep(name, node).
#define ZV_KEEP_CHILD(kind, element) \
    iCT_##kind##_Builder* Get##element##Builder() override { return keeper<iCT_##kind##_Builder_Default>(); }
#define ZV_KEEP_RUN_LEVEL \
    ZV_RUN_LEVEL_CHILDREN(ZV_KEEP_CHILD) \
    void BeginFallback(const XmlName& name, const XmlNode& block) override \
    { \
        if (!m_fallbacks) \
            keep(name, XmlNode(block)); \
        ++m_fallbacks; \
    } \
    void EndFallback() override \
    { \
        if (m_fallbacks) \
            --m_fallbacks; \
    } \
    template <class D> \
    D* keeper() \
    { \
        if (m_fallbacks) \
            return nullptr; \
        return new Capture<D>([this](const XmlName& n, XmlNode&& e) { keep(n, std::move(e)); }); \
    }

typedef std::vector<std::pair<XmlName, std::unique_ptr<XmlNode>>> Pending;

class TableBuilder;
class RowBuilder;

// A w:tc: its paragraphs and nested tables are built into the story; its
// other children are kept blocks of the cell.
class CellBuilder : public iCT_Tc_Builder_Default
{
public:
    CellBuilder(RowBuilder& row, uint8_t index);

    iCT_TcPr_Builder* GettcPrBuilder() override;
    iCT_P_Builder* GetpBuilder() override;
    iCT_Tbl_Builder* GettblBuilder() override;
    iCT_CustomXmlBlock_Builder* GetcustomXmlBuilder() override { return keeper<iCT_CustomXmlBlock_Builder_Default>(); }
    iCT_SdtBlock_Builder* GetsdtBuilder() override { return keeper<iCT_SdtBlock_Builder_Default>(); }
    iCT_AltChunk_Builder* GetaltChunkBuilder() override { return keeper<iCT_AltChunk_Builder_Default>(); }
    ZV_KEEP_RUN_LEVEL
    XmlNode* GetUnknownChildNode(const XmlName& name) override;
    void FinishChildren(const XmlName&) override;

    void keep(const XmlName& name, XmlNode&& node);

private:
    RowBuilder& m_row;
    const TopLevelParameter& m_parameter;
    uint8_t m_index;
    uint32_t m_start;
    ::ORX::Smart_ptr<SC_TableCellDescriptor> m_descriptor;
    // The blocks kept in the cell, with their offsets.
    std::vector<std::pair<::ORX::ZavOFilter::KeptElement*, uint32_t>> m_kept;
    int m_fallbacks = 0;
};

class RowBuilder : public iCT_Row_Builder_Default
{
public:
    explicit RowBuilder(TableBuilder& table);

    iCT_TrPr_Builder* GettrPrBuilder() override
    {
        if (m_fallbacks)
            return nullptr;
        return new Capture<iCT_TrPr_Builder_Default>([this](const XmlName&, XmlNode&& e) {
            ::ORX::ZavOFilter::ReadRowProperties(e.Children(), *m_properties);
            m_properties->KeptXmlToChange().rowPr = KeptOf(std::move(e));
        });
    }
    iCT_Tc_Builder* GettcBuilder() override
    {
        if (m_fallbacks)
            return nullptr;
        // Past the cells the engine can index: kept whole after the last.
        if (m_cells >= kMaximumCells)
            return keeper<iCT_Tc_Builder_Default>();
        return new CellBuilder(*this, static_cast<uint8_t>(m_cells++));
    }
    // The row's exceptions to its table's borders go on the row's own, its
    // top and bottom ones as the row's own edges, as LibreOffice reads them
    // (it reads none of the exceptions' other properties: indent, shading,
    // spacing); the element stays kept with the row.
    iCT_TblPrEx_Builder* GettblPrExBuilder() override
    {
        if (m_fallbacks)
            return nullptr;
        return new Capture<iCT_TblPrEx_Builder_Default>([this](const XmlName& n, XmlNode&& e) {
            ::ORX::ZavOFilter::ReadRowExceptions(e.Children(), *m_properties);
            keep(n, std::move(e));
        });
    }
    iCT_CustomXmlCell_Builder* GetcustomXmlBuilder() override;
    iCT_SdtCell_Builder* GetsdtBuilder() override;
    ZV_KEEP_RUN_LEVEL
    XmlNode* GetUnknownChildNode(const XmlName& name) override
    {
        if (m_fallbacks)
            return nullptr;
        m_around.emplace_back(name, std::unique_ptr<XmlNode>(new XmlNode()));
        m_places.push_back(static_cast<int32_t>(m_cells));
        return m_around.back().second.get();
    }
    void FinishChildren(const XmlName&) override;

    void keep(const XmlName& name, XmlNode&& node);
    // A wrapper around cells read through it (slots where they were), or
    // around none, kept before the cell `first`.
    void keepWrapper(const XmlName& name, XmlNode&& wrapper, uint32_t first)
    {
        m_around.emplace_back(name, std::unique_ptr<XmlNode>(new XmlNode(std::move(wrapper))));
        m_places.push_back(static_cast<int32_t>(first));
    }

    TableBuilder& m_table;
    const TopLevelParameter& m_parameter;
    ParagraphReading& m_reading;
    uint32_t m_level;
    ::ORX::Smart_ptr<SC_TableProperties> m_properties;
    ::ORX::Smart_ptr<SC_TableRow> m_run;
    uint32_t m_cells = 0;
    Pending m_around;
    std::vector<int32_t> m_places;
    int m_fallbacks = 0;
};

class TableBuilder : public iCT_Tbl_Builder_Default
{
public:
    TableBuilder(const TopLevelParameter& parameter, ParagraphReading& reading, uint32_t level)
        : m_parameter(parameter), m_reading(reading), m_level(level), m_properties(new SC_TableProperties)
    {
        m_properties->Reset();
        m_properties->KeptXmlToChange().table = ++reading.tables;
    }
    iCT_TblPr_Builder* GettblPrBuilder() override
    {
        if (m_fallbacks)
            return nullptr;
        return new Capture<iCT_TblPr_Builder_Default>([this](const XmlName&, XmlNode&& e) {
            ::ORX::ZavOFilter::ReadTableProperties(
                e.Children(), *m_properties, m_parameter.document,
                ::ORX::ZavOFilter::IndentToText(m_parameter.document, m_level > 1));
            m_properties->KeptXmlToChange().tablePr = KeptOf(std::move(e));
        });
    }
    iCT_TblGrid_Builder* GettblGridBuilder() override
    {
        if (m_fallbacks)
            return nullptr;
        return new Capture<iCT_TblGrid_Builder_Default>([this](const XmlName&, XmlNode&& e) {
            static const unsigned int gridCol = ::ORX::ZavOFilter::LocalNameCode("gridCol"),
                                      w = ::ORX::ZavOFilter::LocalNameCode("w");
            ::ORX::Smart_ptr<SC_TableProperties::Grid> grid(new SC_TableProperties::Grid());
            for (const XmlNode::Child& c : e.Children())
            {
                if (c.first.GetLocalName() != gridCol || !::ORX::ZavOFilter::IsWml(c.first))
                    continue;
                // A column without a width (or of no number) adds none.
                int64_t width = 0;
                const ::ORX::zvstring* text = ::ORX::ZavOFilter::WmlAttribute(c.second, w);
                if (text && ::ORX::ZavOFilter::DecimalValue(*text, width) && width >= 0)
                    grid->widths.push_back(static_cast<uint32_t>(width > 0xFFFFFFFFll ? 0xFFFFFFFFll : width));
            }
            m_properties->setGrid(grid);
            m_properties->KeptXmlToChange().grid = KeptOf(std::move(e));
        });
    }
    iCT_Row_Builder* GettrBuilder() override { return m_fallbacks ? nullptr : new RowBuilder(*this); }
    iCT_CustomXmlRow_Builder* GetcustomXmlBuilder() override;
    iCT_SdtRow_Builder* GetsdtBuilder() override;
    ZV_KEEP_RUN_LEVEL
    XmlNode* GetUnknownChildNode(const XmlName& name) override
    {
        if (m_fallbacks)
            return nullptr;
        m_pending.emplace_back(name, std::unique_ptr<XmlNode>(new XmlNode()));
        return m_pending.back().second.get();
    }

    void keep(const XmlName& name, XmlNode&& node)
    {
        if (::ORX::ZavOFilter::HoldsText(node))
            ++m_reading.hiddenText;
        m_pending.emplace_back(name, std::unique_ptr<XmlNode>(new XmlNode(std::move(node))));
    }

    // The wrapper (a content control with its content emptied, a custom-XML
    // element with a slot for its rows) around the count rows from row
    // first: kept with the first, each other marked as wrapped; their
    // properties interned anew.
    void wrapRows(size_t first, size_t count, ::ORX::OfficeOpenXML::NamedNode&& wrapper)
    {
        SC_Story& story = *m_parameter.story;
        for (size_t i = first; i < first + count && i < m_runs.size(); ++i)
        {
            SC_TableProperties* interned = story.TablePropertiesTable().Retrieve(m_runs[i]->TablePropertiesIndex());
            if (!interned)
                continue;
            ::ORX::Smart_ptr<SC_TableProperties> row(interned->Clone());
            Kept& kept = row->KeptXmlToChange();
            if (i == first)
            {
                kept.around.AddChild(wrapper.first, std::move(wrapper.second));
                kept.places.push_back(Kept::kWrapsRows - static_cast<int32_t>(count > 65535 ? 65535 : count));
            }
            else
            {
                kept.around.AddChild(wrapper.first, XmlNode());
                kept.places.push_back(Kept::kWrapped);
            }
            m_runs[i]->SetTablePropertiesIndex(story.TablePropertiesTable().Attach(*row));
        }
    }

    // The children kept before the row (or after the last one).
    void takePending(SC_TableProperties& row, int32_t place)
    {
        Kept& kept = row.KeptXmlToChange();
        for (auto& p : m_pending)
        {
            kept.around.AddChild(p.first, std::move(*p.second));
            kept.places.push_back(place);
        }
        m_pending.clear();
    }

    void FinishChildren(const XmlName&) override
    {
        SC_Story& story = *m_parameter.story;
        if (m_lastRow && !m_pending.empty())
        {
            // After the last row: kept with it, its properties interned anew.
            SC_TableProperties* interned = story.TablePropertiesTable().Retrieve(m_lastRow->TablePropertiesIndex());
            if (interned)
            {
                ::ORX::Smart_ptr<SC_TableProperties> last(interned->Clone());
                takePending(*last, Kept::kAfterRow);
                m_lastRow->SetTablePropertiesIndex(story.TablePropertiesTable().Attach(*last));
            }
        }
        if (!m_lastRow)
        {
            // A table without rows holds nothing the engine shows: kept
            // whole as it was read.
            XmlNode table;
            const Kept& kept = m_properties->GetKeptXml();
            const auto add = [&table](const char* local, const SC_KeptXml& part) {
                if (part.Empty())
                    return;
                XmlNode e;
                e.Attributes() = part.Attributes();
                e.Children() = part.Children();
                table.Children().emplace_back(::ORX::ZavOFilter::WmlName(local), std::move(e));
            };
            add("tblPr", kept.tablePr);
            add("tblGrid", kept.grid);
            for (auto& p : m_pending)
                table.Children().emplace_back(p.first, std::move(*p.second));
            m_pending.clear();
            ::ORX::ZavOFilter::KeptElement& e = ::ORX::ZavOFilter::AddKeptBlock(
                story, StoryEnd(m_parameter), ::ORX::ZavOFilter::WmlName("tbl"), std::move(table));
            e.level = m_level - 1;
        }
    }

    TopLevelParameter m_parameter;
    ParagraphReading& m_reading;
    uint32_t m_level;
    ::ORX::Smart_ptr<SC_TableProperties> m_properties;
    Pending m_pending;
    ::ORX::Smart_ptr<SC_TableRow> m_lastRow;
    // Every row of the table, in order.
    std::vector<::ORX::Smart_ptr<SC_TableRow>> m_runs;
    int m_fallbacks = 0;
};

// The rows of a content control's content or of a custom-XML element
// around rows: read as the table's own children.
template <class Base>
class RowsIn : public Base
{
public:
    explicit RowsIn(TableBuilder& table) : m_table(table) {}
    iCT_Row_Builder* GettrBuilder() override { return m_table.GettrBuilder(); }
    iCT_CustomXmlRow_Builder* GetcustomXmlBuilder() override { return m_table.GetcustomXmlBuilder(); }
    iCT_SdtRow_Builder* GetsdtBuilder() override { return m_table.GetsdtBuilder(); }
#define ZV_FORWARD_CHILD(kind, element) \
    iCT_##kind##_Builder* Get##element##Builder() override { return m_table.Get##element##Builder(); }
    ZV_RUN_LEVEL_CHILDREN(ZV_FORWARD_CHILD)
#undef ZV_FORWARD_CHILD
    XmlNode* GetUnknownChildNode(const XmlName& name) override { return m_table.GetUnknownChildNode(name); }
    void BeginFallback(const XmlName& name, const XmlNode& block) override { m_table.BeginFallback(name, block); }
    void EndFallback() override { m_table.EndFallback(); }

protected:
    TableBuilder& m_table;
};

// The content of a content control around rows.
class SdtRowContent : public RowsIn<iCT_SdtContentRow_Builder>
{
public:
    SdtRowContent(TableBuilder& table, XmlName& name) : RowsIn<iCT_SdtContentRow_Builder>(table), m_name(name) {}
    void InitializeElement(const XmlName& name) override { m_name = name; }

private:
    XmlName& m_name;
};

// What custom-XML properties are: recorded whole.
struct CustomXmlPrNone : iCT_CustomXmlPr_Builder
{
    void Set_placeholder_Leaf(const ::ORX::zvstring&) override {}
    iCT_Attr_Builder* GetattrBuilder() override { return nullptr; }
};

// A custom-XML element's node before the builder that fills it.
struct WrapperNode
{
    XmlNode m_wrapper;
};

// A custom-XML element around rows: its rows are read as the table's, the
// element (attributes, properties and a slot for the rows) kept to be
// written back around them.
class CustomXmlRows : private WrapperNode, public RowsIn<iCT_CustomXmlRow_Builder_Default>
{
public:
    explicit CustomXmlRows(TableBuilder& table);
    void InitializeElement(const XmlName& name) override { m_name = name; }
    void set_uri_Attribute(const ::ORX::zvstring& value) override
    {
        m_wrapper.Attributes().emplace_back(::ORX::ZavOFilter::WmlName("uri"), value);
    }
    void set_element_Attribute(const ::ORX::zvstring& value) override
    {
        m_wrapper.Attributes().emplace_back(::ORX::ZavOFilter::WmlName("element"), value);
    }
    iCT_CustomXmlPr_Builder* GetcustomXmlPrBuilder() override
    {
        return new Capture<CustomXmlPrNone>(
            [this](const XmlName& n, XmlNode&& e) { m_wrapper.Children().emplace_back(n, std::move(e)); });
    }
    void FinishChildren(const XmlName&) override;

private:
    size_t m_first;
    XmlName m_name;
};

// A content control around rows: its rows are read as the table's, its
// properties kept to be written back around them.
class SdtRowsBuilder : public iCT_SdtRow_Builder_Default
{
public:
    explicit SdtRowsBuilder(TableBuilder& table) : m_table(table), m_first(table.m_runs.size()) {}
    void InitializeElement(const XmlName& name) override { m_name = name; }
    iCT_SdtPr_Builder* GetsdtPrBuilder() override { return part<iCT_SdtPr_Builder_Default>(); }
    iCT_SdtEndPr_Builder* GetsdtEndPrBuilder() override { return part<iCT_SdtEndPr_Builder_Default>(); }
    iCT_SdtContentRow_Builder* GetsdtContentBuilder() override
    {
        m_contentAt = m_wrapper.Children().size();
        return new SdtRowContent(m_table, m_contentName);
    }
    XmlNode* GetUnknownChildNode(const XmlName& name) override
    {
        m_wrapper.Children().emplace_back(name, XmlNode());
        return &m_wrapper.Children().back().second;
    }
    void FinishChildren(const XmlName&) override
    {
        // The content's name; the content itself is the rows.
        if (m_contentAt <= m_wrapper.Children().size())
            m_wrapper.Children().emplace(m_wrapper.Children().begin() + static_cast<std::ptrdiff_t>(m_contentAt),
                                         m_contentName, XmlNode());
        const size_t count = m_table.m_runs.size() - m_first;
        if (count)
            m_table.wrapRows(m_first, count, ::ORX::OfficeOpenXML::NamedNode(m_name, std::move(m_wrapper)));
        else
            m_table.keep(m_name, std::move(m_wrapper));
    }

private:
    template <class D>
    D* part()
    {
        return new Capture<D>([this](const XmlName& n, XmlNode&& e) { m_wrapper.Children().emplace_back(n, std::move(e)); });
    }

    TableBuilder& m_table;
    size_t m_first;
    XmlName m_name;
    XmlNode m_wrapper;
    size_t m_contentAt = static_cast<size_t>(-1);
    XmlName m_contentName;
};

iCT_SdtRow_Builder* TableBuilder::GetsdtBuilder()
{
    if (m_fallbacks)
        return nullptr;
    return new SdtRowsBuilder(*this);
}

CustomXmlRows::CustomXmlRows(TableBuilder& table)
    : RowsIn<iCT_CustomXmlRow_Builder_Default>(table), m_first(table.m_runs.size())
{
}

void CustomXmlRows::FinishChildren(const XmlName&)
{
    const size_t count = m_table.m_runs.size() - m_first;
    if (count)
    {
        m_wrapper.Children().emplace_back(XmlName(), XmlNode());
        m_table.wrapRows(m_first, count, ::ORX::OfficeOpenXML::NamedNode(m_name, std::move(m_wrapper)));
    }
    else
        m_table.keep(m_name, std::move(m_wrapper));
}

iCT_CustomXmlRow_Builder* TableBuilder::GetcustomXmlBuilder()
{
    if (m_fallbacks)
        return nullptr;
    return new CustomXmlRows(*this);
}

// The content of a wrapper around cells (a content control's content, a
// custom-XML element): its cells are read as the row's, each leaving a
// slot in the content recorded; the rest (range marks, wrappers, unknown
// elements, cells past the row's last index) is recorded in place.
template <class Base>
class CellsIn : public Base
{
public:
    CellsIn(RowBuilder& row, XmlNode& content) : m_row(row), m_content(content) {}
    iCT_Tc_Builder* GettcBuilder() override
    {
        if (m_fallbacks)
            return nullptr;
        if (m_row.m_cells >= kMaximumCells)
            return keeper<iCT_Tc_Builder_Default>();
        m_content.Children().emplace_back(XmlName(), XmlNode());
        return new CellBuilder(m_row, static_cast<uint8_t>(m_row.m_cells++));
    }
    iCT_CustomXmlCell_Builder* GetcustomXmlBuilder() override;
    iCT_SdtCell_Builder* GetsdtBuilder() override;
    ZV_KEEP_RUN_LEVEL
    XmlNode* GetUnknownChildNode(const XmlName& name) override
    {
        if (m_fallbacks)
            return nullptr;
        m_content.Children().emplace_back(name, XmlNode());
        return &m_content.Children().back().second;
    }
    void keep(const XmlName& name, XmlNode&& node)
    {
        if (::ORX::ZavOFilter::HoldsText(node))
            ++m_row.m_reading.hiddenText;
        m_content.Children().emplace_back(name, std::move(node));
    }

protected:
    RowBuilder& m_row;
    XmlNode& m_content;
    int m_fallbacks = 0;
};

// The wrapper, once read: into the content of the wrapper around it, or
// kept with the row before the first cell it wraps.
void PlaceCellWrapper(RowBuilder& row, XmlNode* outer, const XmlName& name, XmlNode&& wrapper, uint32_t first)
{
    if (outer)
        outer->Children().emplace_back(name, std::move(wrapper));
    else
        row.keepWrapper(name, std::move(wrapper), first);
}

class SdtCellContent : public CellsIn<iCT_SdtContentCell_Builder>
{
public:
    SdtCellContent(RowBuilder& row, XmlNode& content, XmlName& name)
        : CellsIn<iCT_SdtContentCell_Builder>(row, content), m_name(name) {}
    void InitializeElement(const XmlName& name) override { m_name = name; }

private:
    XmlName& m_name;
};

// A content control around cells: its properties recorded, its content
// read through.
class SdtCells : public iCT_SdtCell_Builder_Default
{
public:
    SdtCells(RowBuilder& row, XmlNode* outer) : m_row(row), m_outer(outer), m_first(row.m_cells) {}
    void InitializeElement(const XmlName& name) override { m_name = name; }
    iCT_SdtPr_Builder* GetsdtPrBuilder() override { return part<iCT_SdtPr_Builder_Default>(); }
    iCT_SdtEndPr_Builder* GetsdtEndPrBuilder() override { return part<iCT_SdtEndPr_Builder_Default>(); }
    iCT_SdtContentCell_Builder* GetsdtContentBuilder() override
    {
        // A second content (not valid) joins the first.
        if (m_contentAt == static_cast<size_t>(-1))
            m_contentAt = m_wrapper.Children().size();
        return new SdtCellContent(m_row, m_content, m_contentName);
    }
    XmlNode* GetUnknownChildNode(const XmlName& name) override
    {
        m_wrapper.Children().emplace_back(name, XmlNode());
        return &m_wrapper.Children().back().second;
    }
    void FinishChildren(const XmlName&) override
    {
        if (m_contentAt <= m_wrapper.Children().size())
            m_wrapper.Children().emplace(m_wrapper.Children().begin() + static_cast<std::ptrdiff_t>(m_contentAt),
                                         m_contentName, std::move(m_content));
        PlaceCellWrapper(m_row, m_outer, m_name, std::move(m_wrapper), m_first);
    }

private:
    template <class D>
    D* part()
    {
        return new Capture<D>([this](const XmlName& n, XmlNode&& e) { m_wrapper.Children().emplace_back(n, std::move(e)); });
    }

    RowBuilder& m_row;
    XmlNode* m_outer;
    uint32_t m_first;
    XmlName m_name;
    XmlNode m_wrapper;
    XmlNode m_content;
    size_t m_contentAt = static_cast<size_t>(-1);
    XmlName m_contentName;
};

// A custom-XML element around cells: its attributes and properties
// recorded, its cells read through.
class CustomXmlCells : private WrapperNode, public CellsIn<iCT_CustomXmlCell_Builder_Default>
{
public:
    CustomXmlCells(RowBuilder& row, XmlNode* outer)
        : CellsIn<iCT_CustomXmlCell_Builder_Default>(row, m_wrapper), m_outer(outer), m_first(row.m_cells) {}
    void InitializeElement(const XmlName& name) override { m_name = name; }
    void set_uri_Attribute(const ::ORX::zvstring& value) override
    {
        m_wrapper.Attributes().emplace_back(::ORX::ZavOFilter::WmlName("uri"), value);
    }
    void set_element_Attribute(const ::ORX::zvstring& value) override
    {
        m_wrapper.Attributes().emplace_back(::ORX::ZavOFilter::WmlName("element"), value);
    }
    iCT_CustomXmlPr_Builder* GetcustomXmlPrBuilder() override
    {
        if (m_fallbacks)
            return nullptr;
        return new Capture<CustomXmlPrNone>(
            [this](const XmlName& n, XmlNode&& e) { m_wrapper.Children().emplace_back(n, std::move(e)); });
    }
    void FinishChildren(const XmlName&) override
    {
        PlaceCellWrapper(m_row, m_outer, m_name, std::move(m_wrapper), m_first);
    }

private:
    XmlNode* m_outer;
    uint32_t m_first;
    XmlName m_name;
};

template <class Base>
iCT_CustomXmlCell_Builder* CellsIn<Base>::GetcustomXmlBuilder()
{
    return m_fallbacks ? nullptr : new CustomXmlCells(m_row, &m_content);
}

template <class Base>
iCT_SdtCell_Builder* CellsIn<Base>::GetsdtBuilder()
{
    return m_fallbacks ? nullptr : new SdtCells(m_row, &m_content);
}

iCT_CustomXmlCell_Builder* RowBuilder::GetcustomXmlBuilder()
{
    return m_fallbacks ? nullptr : new CustomXmlCells(*this, nullptr);
}

iCT_SdtCell_Builder* RowBuilder::GetsdtBuilder()
{
    return m_fallbacks ? nullptr : new SdtCells(*this, nullptr);
}

RowBuilder::RowBuilder(TableBuilder& table)
    : m_table(table), m_parameter(table.m_parameter), m_reading(table.m_reading), m_level(table.m_level),
      m_properties(new SC_TableProperties(*table.m_properties))
{
    SC_Story& story = *m_parameter.story;
    table.takePending(*m_properties, Kept::kBeforeRow);
    uint32_t start = 0;
    if (story.ParagraphList().size())
        start = (*story.ParagraphList().rbegin())->EndPos();
    SC_Paragraph paragraph(start, 0);
    paragraph.SetPropertiesIndex(story.ParagraphPropertyTable().Attach(SC_ParagraphProperties()));
    paragraph.SetTablePropertiesIndex(story.TablePropertiesTable().Attach(SC_TableProperties()));
    m_run = ::ORX::Smart_ptr<SC_TableRow>(new SC_TableRow(paragraph));
    m_run->SetTextOffsets2(start, 0);
}

void RowBuilder::keep(const XmlName& name, XmlNode&& node)
{
    if (::ORX::ZavOFilter::HoldsText(node))
        ++m_reading.hiddenText;
    m_around.emplace_back(name, std::unique_ptr<XmlNode>(new XmlNode(std::move(node))));
    m_places.push_back(static_cast<int32_t>(m_cells));
}

void RowBuilder::FinishChildren(const XmlName& name)
{
    SC_Story& story = *m_parameter.story;
    Kept& kept = m_properties->KeptXmlToChange();
    if (m_cells == 0)
    {
        // A row without cells holds nothing the engine shows (and the
        // engine has no row of no length): kept whole where it stood.
        static const unsigned int tblPrEx = ::ORX::ZavOFilter::LocalNameCode("tblPrEx");
        // What stood before it goes back to the table's pending children.
        for (size_t i = 0; i < kept.places.size(); ++i)
            if (kept.places[i] == Kept::kBeforeRow)
                m_table.m_pending.emplace_back(kept.around.Children()[i].first,
                                               std::unique_ptr<XmlNode>(new XmlNode(kept.around.Children()[i].second)));
        XmlNode row;
        for (auto& a : m_around)
            if (a.first.GetLocalName() == tblPrEx)
                row.Children().emplace_back(a.first, std::move(*a.second));
        if (!kept.rowPr.Empty())
        {
            XmlNode trPr;
            trPr.Attributes() = kept.rowPr.Attributes();
            trPr.Children() = kept.rowPr.Children();
            row.Children().emplace_back(::ORX::ZavOFilter::WmlName("trPr"), std::move(trPr));
        }
        for (auto& a : m_around)
            if (a.first.GetLocalName() != tblPrEx)
                row.Children().emplace_back(a.first, std::move(*a.second));
        m_table.m_pending.emplace_back(name, std::unique_ptr<XmlNode>(new XmlNode(std::move(row))));
        return;
    }
    for (size_t i = 0; i < m_around.size(); ++i)
    {
        kept.around.AddChild(m_around[i].first, std::move(*m_around[i].second));
        kept.places.push_back(m_places[i]);
    }
    m_around.clear();
    const uint32_t start = m_run->Anchor();
    m_run->SetTextOffsets2(start, StoryEnd(m_parameter) - start);
    // Boundaries from the table's left position.
    const int16_t left = ::ORX::ZavOFilter::GetTableLeftPosition(*m_properties);
    const uint16_t n = m_properties->getNumCellsInRow();
    if (left != 0 && n > 0)
    {
        const int16_t right = m_properties->getRightPositionOfCell(static_cast<uint8_t>(n - 1));
        for (uint16_t i = 0; i < n; ++i)
            m_properties->setCellPosition(static_cast<uint8_t>(i),
                                          static_cast<int16_t>(left + m_properties->getLeftPositionOfCell(static_cast<uint8_t>(i))));
        if (n <= kMaximumCells)
            m_properties->setCellPosition(static_cast<uint8_t>(n), static_cast<int16_t>(left + right));
    }
    m_run->SetTablePropertiesIndex(story.TablePropertiesTable().Attach(*m_properties));
    SC_ParagraphProperties end;
    end.SetParagraphInTable(true);
    end.SetNestingLevel(m_level);
    if (m_level == 1)
        end.SetTableTrailerParagraph(true);
    else
        end.SetInnerTableTrailerParagraph(true);
    m_run->SetPropertiesIndex(story.ParagraphPropertyTable().Attach(end));
    InsertFromEnd(story.TableRowList(), m_run);
    m_table.m_lastRow = m_run;
    m_table.m_runs.push_back(m_run);
}

CellBuilder::CellBuilder(RowBuilder& row, uint8_t index)
    : m_row(row), m_parameter(row.m_parameter), m_index(index), m_start(StoryEnd(row.m_parameter))
{
    SC_TableProperties& p = *m_row.m_properties;
    m_descriptor = p.getTableCellDescriptorPtr(index);
    m_descriptor->Reset();
    ::ORX::ZavOFilter::SetCellWidth(index, p, 1);
    const uint16_t width = static_cast<uint16_t>(p.getRightPositionOfCell(index) - p.getLeftPositionOfCell(index));
    m_descriptor->SetWidthUnit(2);
    m_descriptor->SetPreferredCellWidth(width);
    m_descriptor->SetGridWidth(width);
}

iCT_TcPr_Builder* CellBuilder::GettcPrBuilder()
{
    if (m_fallbacks)
        return nullptr;
    return new Capture<iCT_TcPr_Builder_Default>([this](const XmlName&, XmlNode&& e) {
        ::ORX::ZavOFilter::ReadCellProperties(e.Children(), m_index, *m_row.m_properties, *m_descriptor);
        m_descriptor->SetKeptXml(KeptOf(std::move(e)));
    });
}

iCT_P_Builder* CellBuilder::GetpBuilder()
{
    return m_fallbacks ? nullptr : NewParagraphBuilder(m_parameter, m_row.m_reading);
}

iCT_Tbl_Builder* CellBuilder::GettblBuilder()
{
    if (m_fallbacks)
        return nullptr;
    if (m_row.m_level + 1 > kMaximumNesting)
        return keeper<iCT_Tbl_Builder_Default>();
    return new TableBuilder(m_parameter, m_row.m_reading, m_row.m_level + 1);
}

void CellBuilder::keep(const XmlName& name, XmlNode&& node)
{
    if (::ORX::ZavOFilter::HoldsText(node))
        ++m_row.m_reading.hiddenText;
    ::ORX::ZavOFilter::KeptElement& e =
        ::ORX::ZavOFilter::AddKeptBlock(*m_parameter.story, StoryEnd(m_parameter), name, std::move(node));
    e.level = m_row.m_level;
    m_kept.emplace_back(&e, StoryEnd(m_parameter));
}

XmlNode* CellBuilder::GetUnknownChildNode(const XmlName& name)
{
    if (m_fallbacks)
        return nullptr;
    ::ORX::ZavOFilter::KeptElement& e =
        ::ORX::ZavOFilter::AddKeptBlock(*m_parameter.story, StoryEnd(m_parameter), name, XmlNode());
    e.level = m_row.m_level;
    m_kept.emplace_back(&e, StoryEnd(m_parameter));
    return &e.element.second;
}

void CellBuilder::FinishChildren(const XmlName&)
{
    SC_Story& story = *m_parameter.story;
    SC_TableProperties& row = *m_row.m_properties;
    const uint32_t level = m_row.m_level;
    // Without grid columns the cells stand side by side at their own widths
    // (twips; other units none).
    const SC_TableProperties::Grid* grid = row.getGrid().get();
    if (!grid || grid->widths.empty())
    {
        const int32_t width = m_descriptor->GetWidthUnit() == 2 ? m_descriptor->GetPreferredCellWidth() : 0;
        const int32_t right = row.getLeftPositionOfCell(m_index) + width;
        if (m_index < kMaximumCells)
            row.setCellPosition(static_cast<uint8_t>(m_index + 1), static_cast<int16_t>(right > 31680 ? 31680 : right));
    }
    // The paragraphs added since the cell began, found from the list's end.
    SC_ParagraphList& list = story.ParagraphList();
    const auto collect = [&]() {
        std::vector<SC_Paragraph*> found;
        for (SC_BaseRunList::reverse_iterator it = list.rbegin(); it != list.rend(); ++it)
        {
            if ((*it)->Anchor() < m_start)
                break;
            found.push_back(static_cast<SC_Paragraph*>(it->get()));
        }
        return found;
    };
    std::vector<SC_Paragraph*> paragraphs = collect();
    if (paragraphs.empty())
    {
        std::unique_ptr<iCT_P_Builder> empty(NewParagraphBuilder(m_parameter, m_row.m_reading));
        empty->FinishChildren(XmlName());
        paragraphs = collect();
    }
    // Kept blocks after the cell's last paragraph stay at its end.
    const uint32_t end = StoryEnd(m_parameter);
    for (const auto& e : m_kept)
        e.first->trailing = e.second == end;
    // A cell paragraph's place in its table, in the formatting before a
    // tracked change of it too.
    const auto placed = [&](uint32_t index, bool innerFirst) {
        const SC_ParagraphProperties* stored = story.ParagraphPropertyTable().Retrieve(index);
        ::ORX::Smart_ptr<SC_ParagraphProperties> properties(stored ? new SC_ParagraphProperties(*stored)
                                                                    : new SC_ParagraphProperties());
        properties->SetParagraphInTable(true);
        if (properties->GetTableNestingLevel() < level)
            properties->SetNestingLevel(level);
        if (innerFirst)
            properties->SetInnerTableCell(true);
        return story.ParagraphPropertyTable().Attach(*properties);
    };
    for (size_t i = paragraphs.size(); i-- > 0;)
    {
        SC_Paragraph& p = *paragraphs[i];
        if (p.IsTrackedPropertiesUsed())
            p.SetOrigPropertiesIndex(placed(p.OriginalPropertiesIndex(), i == 0 && level > 1));
        p.SetPropertiesIndex(placed(p.PropertiesIndex(), i == 0 && level > 1));
    }
    // A merge going on: whether the row before has a merged cell at the
    // same left edge (relative to each row's left position; this row's
    // edges are not moved yet).
    if (m_descriptor->GetIsVerticallyMergedCell() && !m_descriptor->GetIsFirstInSetOfVerticallyMergedCells())
    {
        bool above = false;
        const SC_TableProperties* previous =
            m_row.m_table.m_runs.empty()
                ? nullptr
                : story.TablePropertiesTable().Retrieve(m_row.m_table.m_runs.back()->TablePropertiesIndex());
        if (previous)
        {
            SC_TableProperties& before = const_cast<SC_TableProperties&>(*previous);
            const int32_t edge = row.getLeftPositionOfCell(m_index);
            const int16_t shift = ::ORX::ZavOFilter::GetTableLeftPosition(before);
            for (uint16_t i = 0; i < before.getNumCellsInRow() && !above; ++i)
                if (before.getLeftPositionOfCell(static_cast<uint8_t>(i)) - shift == edge)
                    above = before.getTableCellDescriptorPtr(static_cast<uint8_t>(i))->GetIsVerticallyMergedCell();
        }
        m_descriptor->SetMergeAboveRead(above ? 1 : 0);
    }
    if (grid && !grid->widths.empty())
        m_descriptor->SetReadSpan(static_cast<int32_t>(
            ::ORX::ZavOFilter::GridSpanAt(grid->widths, row.getLeftPositionOfCell(m_index), row.getRightPositionOfCell(m_index))));
    else
        m_descriptor->SetReadSpan(1);
    ::ORX::Smart_ptr<SC_TableCell> cell(
        new SC_TableCell(::ORX::Smart_ptr<SC_TableCellDescriptor>(m_descriptor->Clone())));
    cell->SetTextOffsets2(m_start, end - m_start);
    InsertFromEnd(story.TableCellList(), cell);
}

} // namespace

iCT_Tbl_Builder* NewTableBuilder(const TopLevelParameter& parameter, ParagraphReading& reading, uint32_t level)
{
    return new TableBuilder(parameter, reading, level);
}

} } // namespace ZavO::WML
