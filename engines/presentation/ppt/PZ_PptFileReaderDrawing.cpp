// The presentation reader's slide drawing and blip store.
#include <memory>

#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_SlideBase.h"
#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/ppt/PZ_PptFileReader.h"
#include "engines/presentation/ppt/PptFileRecordTypes.h"
#include "engines/presentation/ppt/PptOnDemand.h"
#include "engines/presentation/ppt/PptReadTemplates.h"
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshDg.h"
#include "formats/officeart/EshPatriarch.h"
#include "formats/officeart/EshRoot.h"
#include "formats/powerpoint/PptBinaryReader.h"
#include "formats/powerpoint/PptContainer.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PptFilter {

using namespace PZEngine;

namespace {

using namespace PptFileRecordType;

} // namespace

// Reads one drawing container and hands its parts to the slide: background, top group with its
// shapes, solver records and drawing atom go through separate setters, and child types without a
// case here are passed over. Mapped records come from readSlideShapes with a null parent, so a
// shape lying directly on the slide is mapped as being outside a table.
void PZ_PptFileReader::readSlideDrawing(EshRoot& root, PZ_SlideBase& slide)
{
    PptBinaryReader& reader = getBinaryReader();
    std::unique_ptr<PptContainer> drawing = readContainer<PptDrawingGroupContainer>(reader, root);
    for (uint32_t i = 0; i < drawing->getNumChildren(); ++i)
    {
        const EshHeader& child = *drawing->getChildHeader(static_cast<int32_t>(i));
        switch (child.m_recordType)
        {
        case kBackground:
        {
            reader.seek(*drawing, i);
            // The unique_ptr holds the object until the setter has returned, so an exception
            // thrown there still frees it.
            std::unique_ptr<PZ_Object> background(readSlideShapes(&child, nullptr));
            slide.SetBackground(background.get());
            background.release();
            break;
        }
        case kGroupContainer:
        {
            std::unique_ptr<PptContainer> group = readContainer<PptShapeGroupContainer>(reader, *drawing);
            for (uint32_t j = 0; j < group->getNumChildren(); ++j)
            {
                const EshHeader& member = *group->getChildHeader(static_cast<int32_t>(j));
                // Seeking by index starts each member at its own record, however far the mapping
                // of the previous one moved the reader.
                reader.seek(*group, j);
                if (member.m_recordType == kPatriarch)
                {
                    // This record goes to the slide as it was read, without an object around it,
                    // and is not appended as a child here.
                    std::unique_ptr<EshPatriarch> top(new EshPatriarch());
                    reader.read(*top);
                    slide.SetTopGroup(top.release());
                    continue;
                }
                std::unique_ptr<PZ_Object> object(readSlideShapes(&member, nullptr));
                // Mapping gives null for a record the object factory cannot make; it is skipped,
                // since AppendChild takes a reference.
                if (object)
                {
                    slide.AppendChild(*object);
                    object.release();
                }
            }
            slide.SetGroupContainer(group.release());
            break;
        }
        case kSolverContainer:
        {
            std::unique_ptr<PZ_Object> solver(readSlideShapes(&child, nullptr));
            slide.SetSolver(solver.get());
            solver.release();
            break;
        }
        case kDrawingAtom:
        {
            reader.seek(*drawing, i);
            std::unique_ptr<EshDg> dg(new EshDg());
            reader.read(*dg);
            slide.SetEshDg(dg.release());
            break;
        }
        default:
            break;
        }
    }
    // Ownership passes only after the loop, because the child headers used there belong to the
    // container.
    slide.SetEshDrawingContainer(drawing.release());
}

// Fills the presentation's image list from the blip store and returns the store itself, wrapped,
// for the caller to own. Pictures are numbered from 1 by position, and an empty entry still uses
// up its number: with entries full, empty, full, the list gets pictures 1 and 3, so references by
// number stay right.
PZ_Object* PZ_PptFileReader::readImageList()
{
    PptBinaryReader& reader = getBinaryReader();
    std::unique_ptr<EshContainer> store(new EshContainer(static_cast<uint16_t>(0xF001)));
    reader.read(static_cast<EshObject&>(*store));
    for (uint32_t i = 0; i < store->getNumChildren(); ++i)
    {
        reader.seek(*store, i);
        std::unique_ptr<EshBSE> entry(new EshBSE());
        reader.read(*entry);
        if (entry->getBlipType() == 0)
            continue; // an empty entry: no picture under its number
        // The entry's size only informs the writer; nothing is allocated by
        // it.
        Smart_ptr<PZ_ImageInternal> picture(new PZ_ImageInternal(i + 1, Smart_ptr<PZ_PptFileReader>(this)));
        // Size and type must be taken before setBSE, because release() leaves entry null.
        picture->setSize(entry->getSize());
        picture->setBlipType(static_cast<EshBlipTypeEnums>(static_cast<uint16_t>(entry->getBlipType())));
        picture->setBSE(entry.release());
        presentation().GetImageList().SetImageFromFile(Smart_ptr<PZ_ImageBase>(picture), i + 1);
    }
    // The wrapper is built before the store is released, so a failing constructor does not leak
    // it.
    std::unique_ptr<PZ_Object> object(new GenericObject(*store));
    store.release();
    return object.release();
}

} // namespace PptFilter
} // namespace ORX
