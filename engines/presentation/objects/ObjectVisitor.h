#pragma once

namespace ORX {
namespace PZEngine {

class PZ_Object;
class GenericObject;
class AutoShape;
class ClosedAutoShape;
class OpenAutoShape;
class Picture;
class Textbox;
class ContainingObject;
class Group;
class Table;
class Cell;
class Comment;
class VoiceNote;
class FileProxy;

// The visitor over slide objects: an object's accept calls the visit of its
// own class. A visit that is not overridden passes the object on to the
// visit of its parent class (the picture to AutoShape, the group to
// ContainingObject, every other class to PZ_Object, which does nothing), so
// a visitor of AutoShape also receives the four kinds of auto shape.
class ObjectVisitor
{
public:
    ObjectVisitor() {}
    virtual ~ObjectVisitor() {}

    virtual void visit(PZ_Object& object);
    virtual void visit(GenericObject& object);
    virtual void visit(AutoShape& object);
    virtual void visit(ClosedAutoShape& object);
    virtual void visit(OpenAutoShape& object);
    virtual void visit(Picture& object);
    virtual void visit(Textbox& object);
    virtual void visit(ContainingObject& object);
    virtual void visit(Group& object);
    virtual void visit(Table& object);
    virtual void visit(Cell& object);
    virtual void visit(Comment& object);
    virtual void visit(VoiceNote& object);
    virtual void visit(FileProxy& object);
};

// The same visitor over const objects.
class ConstObjectVisitor
{
public:
    ConstObjectVisitor() {}
    virtual ~ConstObjectVisitor() {}

    virtual void visit(const PZ_Object& object);
    virtual void visit(const GenericObject& object);
    virtual void visit(const AutoShape& object);
    virtual void visit(const ClosedAutoShape& object);
    virtual void visit(const OpenAutoShape& object);
    virtual void visit(const Picture& object);
    virtual void visit(const Textbox& object);
    virtual void visit(const ContainingObject& object);
    virtual void visit(const Group& object);
    virtual void visit(const Table& object);
    virtual void visit(const Cell& object);
    virtual void visit(const Comment& object);
    virtual void visit(const VoiceNote& object);
    virtual void visit(const FileProxy& object);
};

} // namespace PZEngine
} // namespace ORX
