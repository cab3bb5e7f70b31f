#pragma once
// The spreadsheet's OfficeArt client records and drawing objects. A sheet
// shape's client anchor places it by cells and offsets inside them; its
// client data and client text box are empty in the OfficeArt stream (their
// content is the OBJ and TXO records after the MSODRAWING). Generic
// OfficeArt visitors see the three client records as plain atoms; the
// spreadsheet's own reader and writer visitors reach them through the typed
// overloads of XlEshDataModelVisitor.
#include <cstdint>

#include "formats/officeart/EshAtom.h"
#include "formats/officeart/EshGroup.h"
#include "formats/officeart/EshRoot.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshVisitor.h"
#include "foundation/geometry/CsRect.h"

class XlEshClientAnchor;
class XlEshClientData;
class XlEshClientTextBox;

class XlEshDataModelVisitor : public EshClientDataModelVisitor
{
public:
    using EshClientDataModelVisitor::visit;

    // Each hands the record to visit(EshAtom&) unless overridden.
    virtual bool visit(XlEshClientAnchor& anchor);
    virtual bool visit(XlEshClientData& data);
    virtual bool visit(XlEshClientTextBox& textBox);

    // Calls the typed overload for a client record, else visit(EshAtom&).
    bool visitClientRecord(EshAtom& atom);
};

// The client anchor (0xF010): 18 bytes (flags, then column, dx, row, dy of
// the top-left and of the bottom-right corner) or the 8-byte short form
// (four cells). A new anchor has the 18-byte form.
class XlEshClientAnchor : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF010 };
    enum : int32_t { FullLength = 18, ShortLength = 8 };

    XlEshClientAnchor();
    explicit XlEshClientAnchor(const EshHeader& header);
    ~XlEshClientAnchor() override;

    bool accept(EshVisitor& visitor) override;
    // Left column, top row, right column, bottom row.
    void setBounds(long left, long top, long right, long bottom);
    // dx of the left column, dy of the top row, dx of the right column, dy
    // of the bottom row.
    void setAdjustments(long left, long top, long right, long bottom);

    // Bits 0 and 1: move and size with the cells.
    uint16_t flags;
    CsRect<long> bounds;
    CsRect<long> adjustments;
};

// The client data (0xF011), empty.
class XlEshClientData : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF011 };

    XlEshClientData() : EshAtom(RecordType, 0) {}
    explicit XlEshClientData(const EshHeader& header) : EshAtom(header) {}
    ~XlEshClientData() override;

    bool accept(EshVisitor& visitor) override;
};

// The client text box (0xF00D), empty.
class XlEshClientTextBox : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF00D };

    XlEshClientTextBox() : EshAtom(RecordType, 0) {}
    explicit XlEshClientTextBox(const EshHeader& header) : EshAtom(header) {}
    ~XlEshClientTextBox() override;

    bool accept(EshVisitor& visitor) override;
};

// The root of one drawing of a workbook.
class XlEshRoot : public EshRoot
{
public:
    // 1 drawing group, 2 workbook header/footer drawing group, 3 sheet
    // drawing, 4 sheet header/footer drawing, 5 selection.
    enum Kind : uint32_t
    {
        kNone = 0,
        kDrawingGroup = 1,
        kHeaderFooterGroup = 2,
        kSheetDrawing = 3,
        kSheetHeaderFooter = 4,
        kSelection = 5
    };

    explicit XlEshRoot(uint32_t kind = kNone) : drawingKind(kind), dataLength(0), firstRecordPosition(0) {}
    ~XlEshRoot() override {}

    uint32_t drawingKind;
    // OfficeArt bytes of the drawing.
    uint32_t dataLength;
    // File position of the drawing's first host record.
    uint32_t firstRecordPosition;
};

// A sheet shape with its client records, each owned and possibly absent.
class XlEshShape : public EshShape
{
public:
    XlEshShape();
    ~XlEshShape() override;

    XlEshClientAnchor* getClientAnchor() const { return m_anchor; }
    XlEshClientData* getClientData() const { return m_data; }
    XlEshClientTextBox* getClientTextBox() const { return m_textBox; }
    // Each deletes what was held.
    void takeClientAnchor(XlEshClientAnchor* anchor);
    void takeClientData(XlEshClientData* data);
    void takeClientTextBox(XlEshClientTextBox* textBox);

private:
    XlEshClientAnchor* m_anchor;
    XlEshClientData* m_data;
    XlEshClientTextBox* m_textBox;
};

// A sheet group with its client anchor and client data.
class XlEshGroup : public EshGroup
{
public:
    XlEshGroup();
    ~XlEshGroup() override;

    XlEshClientAnchor* getClientAnchor() const { return m_anchor; }
    XlEshClientData* getClientData() const { return m_data; }
    void takeClientAnchor(XlEshClientAnchor* anchor);
    void takeClientData(XlEshClientData* data);

private:
    XlEshClientAnchor* m_anchor;
    XlEshClientData* m_data;
};
