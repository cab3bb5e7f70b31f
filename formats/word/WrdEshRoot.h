#pragma once
// A drawing root that names which part of the document's OfficeArt content it
// stands for and owns the objects read into it.
#include "formats/officeart/EshRoot.h"
#include "foundation/containers/ChVector.h"

#include <cstdint>

enum EshTypeEnums : int32_t
{
    eEshNone = 0,
    eEshDrawingGroup = 1,
    eEshMainDocumentDrawing = 2,
    eEshHeaderDocumentDrawing = 3,
    eEshPictureShape = 4,
    eEshPictureBlips = 5,
};

// Two child lists: the record headers of the root (what getNumChildren counts
// and the OfficeArt reader and writer follow) and the owned objects.
class WrdEshRoot : public EshRoot
{
public:
    WrdEshRoot();
    ~WrdEshRoot() override;

    EshTypeEnums getEshType() const { return m_contentKind; }
    void setEshType(EshTypeEnums kind) { m_contentKind = kind; }
    const ChVector<EshObject*>& getChildren() const { return m_children; }
    // Null past the end.
    EshObject* getChild(uint32_t index) const;
    // The root owns the object (null is refused with 1004); with header it
    // also lists a child header of the object's type, version 0.
    void addChild(EshObject* object, bool header);

private:
    EshTypeEnums m_contentKind;
    ChVector<EshObject*> m_children;
};
