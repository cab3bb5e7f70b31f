#pragma once

#include "foundation/base/ChAutoPointable.h"

class EshObject;
class EshAtom;
class EshContainer;
class EshAlignRule;
class EshArcRule;
class EshBitmapBlip;
class EshDibBlip;
class EshMetafileBlip;
class EshBSE;
class EshCalloutRule;
class EshColorMRU;
class EshConnectorRule;
class EshDeletedPspl;
class EshDg;
class EshDgg;
class EshOpt;
class EshRectAtom;
class EshRegroupItems;
class EshSelection;
class EshSp;
class EshSplitMenuColors;
class EshRawAtom;
class EshQuickTimeData;
class EshBackground;
class EshGroup;
class EshPatriarch;
class EshShape;
class EshShapeDefaults;

class EshVisitorVisitor;

// Visitors of the drawing model. Every visit returns true when the object was
// handled and the walk may go on. An object reaches the most specific visit
// the visitor at hand offers through a second dispatch: it wraps itself in an
// EshVisitorVisitor and hands that to the visitor's accept, which calls back
// with the visitor's own kind (see visitObject).
//
// What a visitor does not override falls back step by step: a specific atom
// to visit(EshAtom&), a semantic object to visit(EshObject&), atoms and
// containers to visit(EshObject&), which answers true.
class EshVisitor : public ChAutoPointable
{
public:
    virtual bool visit(EshAtom& atom);
    virtual bool visit(EshContainer& container);
    virtual bool visit(EshObject& object);
    virtual bool accept(EshVisitorVisitor& visitorVisitor);
};

// Knows every atom class of the drawing model.
class EshDataModelVisitor : public EshVisitor
{
public:
    using EshVisitor::visit;

    bool accept(EshVisitorVisitor& visitorVisitor) override;

    virtual bool visit(EshAlignRule& atom);
    virtual bool visit(EshArcRule& atom);
    virtual bool visit(EshBitmapBlip& atom);
    virtual bool visit(EshDibBlip& atom);
    virtual bool visit(EshMetafileBlip& atom);
    virtual bool visit(EshBSE& atom);
    virtual bool visit(EshCalloutRule& atom);
    virtual bool visit(EshColorMRU& atom);
    virtual bool visit(EshConnectorRule& atom);
    virtual bool visit(EshDeletedPspl& atom);
    virtual bool visit(EshDg& atom);
    virtual bool visit(EshDgg& atom);
    virtual bool visit(EshOpt& atom);
    virtual bool visit(EshRectAtom& atom);
    virtual bool visit(EshRegroupItems& atom);
    virtual bool visit(EshSelection& atom);
    virtual bool visit(EshSp& atom);
    virtual bool visit(EshSplitMenuColors& atom);
    virtual bool visit(EshRawAtom& atom);
    virtual bool visit(EshQuickTimeData& atom);
};

// Knows the semantic objects as well.
class EshSemanticVisitor : public EshDataModelVisitor
{
public:
    using EshDataModelVisitor::visit;

    bool accept(EshVisitorVisitor& visitorVisitor) override;

    virtual bool visit(EshBackground& object);
    virtual bool visit(EshGroup& object);
    virtual bool visit(EshPatriarch& object);
    virtual bool visit(EshShape& object);
    virtual bool visit(EshShapeDefaults& object);
};

// Base of the visitors that the format libraries plug in for their own
// client records.
class EshClientDataModelVisitor : public EshDataModelVisitor
{
public:
    using EshDataModelVisitor::visit;

    bool accept(EshVisitorVisitor& visitorVisitor) override;
};

// The second half of the double dispatch: told the visitor's kind, it calls
// that visitor's visit for the object it wraps.
class EshVisitorVisitor : public ChAutoPointable
{
public:
    virtual bool visit(EshVisitor& visitor) = 0;
    virtual bool visit(EshDataModelVisitor& visitor);
    virtual bool visit(EshSemanticVisitor& visitor);
    virtual bool visit(EshClientDataModelVisitor& visitor);
};
