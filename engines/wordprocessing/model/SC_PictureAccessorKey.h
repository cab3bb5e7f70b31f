#pragma once
#include "foundation/base/ChAutoPointable.h"

namespace ORX {
namespace SCEngine {

class SC_PictureAccessorKeyExternal;
class SC_PictureAccessorKeyW2003;
class SC_PictureAccessorKeyW2007;

// Answers, for each kind of key, whether it serves that kind; an accessor
// derives from it and overrides the kinds it serves.
class SC_PictureAccessorKeyVisitor
{
public:
    virtual bool visitW2003(const SC_PictureAccessorKeyW2003&) const { return false; }
    virtual bool visitW2007(const SC_PictureAccessorKeyW2007&) const { return false; }
    virtual bool visitExternal(const SC_PictureAccessorKeyExternal&) const { return false; }

protected:
    ~SC_PictureAccessorKeyVisitor() {}
};

// What identifies a picture's data for the document's picture accessor: a
// picture of the opened .doc or .docx file, or data the user inserted.
class SC_PictureAccessorKey : public ChAutoPointable
{
public:
    virtual bool isValid() const = 0;
    // Calls the visitor's operation for this key's kind and returns its answer.
    virtual bool visit(const SC_PictureAccessorKeyVisitor& visitor) const = 0;
};

} // namespace SCEngine
} // namespace ORX
