#pragma once
#include <cstdint>
#include <string>

#include "formats/officeart/EshObjectFactory.h"

class EshObject;

// The OfficeArt objects of a .ppt drawing with their PowerPoint classes:
// shapes, groups and backgrounds that carry client records, and the three
// client records. Everything else is the OfficeArt factory's.
class PptEshObjectFactory : public EshObjectFactory
{
public:
    PptEshObjectFactory() {}
    ~PptEshObjectFactory() override;
    EshObject* createObject(uint16_t type, uint8_t version) const override;
};

// Turns a record header's type and version into an empty object of the class
// that holds that record, and clones records. OfficeArt numbers (object kinds
// 2 to 28, record types 0xF000 to 0xF122) go to the sub-factory that init()
// makes. The caller owns every object returned.
class PptObjectFactory : public EshObjectFactory
{
public:
    PptObjectFactory();
    ~PptObjectFactory() override;
    PptObjectFactory(const PptObjectFactory&) = delete;
    PptObjectFactory& operator=(const PptObjectFactory&) = delete;

    // Makes the OfficeArt sub-factory; a second call keeps the first one.
    void init();
    // Null before init().
    const PptEshObjectFactory* getEshObjectFactory() const { return m_esh; }

    // An OfficeArt number before init() throws CsException 1003.
    EshObject* createObject(uint16_t type, uint8_t version) const override;
    EshObject* createPowerPointObject(uint16_t type, uint8_t version) const;

    // A copy of a record made by this factory. OfficeArt objects and the
    // persist directory throw CsException 1009 before anything is made; the
    // routing slip, the current-user record and the picture-bullet record
    // refuse in their assignment (1009). Containers and types without a
    // class give a childless PptAtom with the source's header.
    EshObject* cloneObject(const EshObject& source) const;
    EshObject* clonePowerPointObject(const EshObject& source) const;

    // The C++ class name of an object, without namespace; template arguments
    // as plain numbers ("PptBPTUnknownAtomTempl<1037, 8>").
    static std::string className(const EshObject& object);

private:
    PptEshObjectFactory* m_esh;
};
