/*
 * Dispatches the three client records to typed visits and manages their ownership by shapes and
 * groups. Dispatch runs both ways: visitClientRecord goes from a plain atom to the typed overload,
 * and the default typed overloads go back to the plain one. A visitor whose visit(EshAtom&) calls
 * visitClientRecord must therefore override all three typed visits, or the calls never end.
 */
#include "formats/excel/XlEshRecords.h"

#include "formats/officeart/EshVisitObject.h"

bool XlEshDataModelVisitor::visit(XlEshClientAnchor& anchor)
{
    // The cast selects the EshAtom overload; without it the call would resolve to this same
    // method.
    return visit(static_cast<EshAtom&>(anchor));
}

bool XlEshDataModelVisitor::visit(XlEshClientData& data)
{
    return visit(static_cast<EshAtom&>(data));
}

bool XlEshDataModelVisitor::visit(XlEshClientTextBox& textBox)
{
    return visit(static_cast<EshAtom&>(textBox));
}

bool XlEshDataModelVisitor::visitClientRecord(EshAtom& atom)
{
    if (XlEshClientAnchor* a = dynamic_cast<XlEshClientAnchor*>(&atom))
        return visit(*a);
    if (XlEshClientData* d = dynamic_cast<XlEshClientData*>(&atom))
        return visit(*d);
    if (XlEshClientTextBox* t = dynamic_cast<XlEshClientTextBox*>(&atom))
        return visit(*t);
    return visit(atom);
}

XlEshClientAnchor::XlEshClientAnchor() : EshAtom(RecordType, 0), flags(0), bounds(0, 0, 0, 0), adjustments(0, 0, 0, 0)
{
    setDataLength(FullLength);
}

// The length comes from the header, and the parser and writer choose the 8- or 18-byte form by it,
// so an anchor read short is also written short while its length is unchanged.
XlEshClientAnchor::XlEshClientAnchor(const EshHeader& header)
    : EshAtom(header), flags(0), bounds(0, 0, 0, 0), adjustments(0, 0, 0, 0)
{
}

XlEshClientAnchor::~XlEshClientAnchor() {}

bool XlEshClientAnchor::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}

void XlEshClientAnchor::setBounds(long left, long top, long right, long bottom)
{
    bounds = CsRect<long>(left, top, right, bottom);
}

void XlEshClientAnchor::setAdjustments(long left, long top, long right, long bottom)
{
    adjustments = CsRect<long>(left, top, right, bottom);
}

XlEshClientData::~XlEshClientData() {}

bool XlEshClientData::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}

XlEshClientTextBox::~XlEshClientTextBox() {}

bool XlEshClientTextBox::accept(EshVisitor& visitor)
{
    return visitObject(*this, visitor);
}

XlEshShape::XlEshShape() : m_anchor(nullptr), m_data(nullptr), m_textBox(nullptr) {}

XlEshShape::~XlEshShape()
{
    delete m_anchor;
    delete m_data;
    delete m_textBox;
}

// Handing in the anchor already held is harmless, since it is not deleted; null drops the held
// one. The other take methods follow the same rule.
void XlEshShape::takeClientAnchor(XlEshClientAnchor* anchor)
{
    if (anchor != m_anchor)
        delete m_anchor;
    m_anchor = anchor;
}

void XlEshShape::takeClientData(XlEshClientData* data)
{
    if (data != m_data)
        delete m_data;
    m_data = data;
}

void XlEshShape::takeClientTextBox(XlEshClientTextBox* textBox)
{
    if (textBox != m_textBox)
        delete m_textBox;
    m_textBox = textBox;
}

XlEshGroup::XlEshGroup() : m_anchor(nullptr), m_data(nullptr) {}

XlEshGroup::~XlEshGroup()
{
    delete m_anchor;
    delete m_data;
}

void XlEshGroup::takeClientAnchor(XlEshClientAnchor* anchor)
{
    if (anchor != m_anchor)
        delete m_anchor;
    m_anchor = anchor;
}

void XlEshGroup::takeClientData(XlEshClientData* data)
{
    if (data != m_data)
        delete m_data;
    m_data = data;
}
