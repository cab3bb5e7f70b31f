/*
 * Builds a new engine object from a shape record that is read a second time, then moves the old
 * object's children over to it. The reader's cursor is saved first, moved to the record and put
 * back at the end, so a caller in the middle of a file can read on.
 */
#include "engines/presentation/ppt/PptReread.h"

#include <memory>

#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/VoiceNote.h"
#include "formats/common/OcMark.h"
#include "formats/powerpoint/PptBinaryReader.h"
#include "formats/powerpoint/PptEshShape.h"

namespace ORX {
namespace PptFilter {

template <class T, class Shape>
T* reread(PptBinaryReader& reader, const OcMark& start, PZEngine::PZ_ObjectContainer& old)
{
    std::unique_ptr<OcMark> saved(reader.createMark());
    reader.seek(&start);
    std::unique_ptr<Shape> shape(new Shape());
    reader.read(*shape);
    std::unique_ptr<T> made(new T(*shape));
    // Given up only once the constructor has returned, so a throw from it still frees the shape.
    shape.release();
    // Each call takes child 0 and shortens the old list, which keeps the order.
    while (old.NumChildren() > 0)
    {
        PZEngine::PZ_Object* child = old.GiveUpChildOwnership(0);
        made->AppendChild(*child);
    }
    reader.seek(saved.get());
    return made.release();
}

// The template's body is visible only here, so another class needs its own instantiation line or
// it will not link.
template PZEngine::Textbox* reread<PZEngine::Textbox, PptEshShape>(PptBinaryReader&, const OcMark&,
                                                                    PZEngine::PZ_ObjectContainer&);
template PZEngine::VoiceNote* reread<PZEngine::VoiceNote, PptEshShape>(PptBinaryReader&, const OcMark&,
                                                                       PZEngine::PZ_ObjectContainer&);

} // namespace PptFilter
} // namespace ORX
