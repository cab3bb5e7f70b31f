#pragma once
// The interface of every binary document reader: the common records and the
// OfficeArt drawings a format reader must offer. Format reader interfaces
// derive from it and add their own operations after these.
#include <cstdint>
#include <cstdio>

class EshContainer;
class EshObject;
class EshObjectFactory;
class EshRoot;
class OcCustomProperties;
class OcDocumentProperties;
class OcMacros;
class OcMark;
class OcMsoEnvelope;
class OcSmartTags;
class OcSummary;

class OcReader
{
public:
    OcReader() : m_pEscherObjectFactory(nullptr) {}
    virtual ~OcReader();

    // The order of these operations is part of the interface.
    // 0 when the document is open; a format may answer other values (the
    // Word reader: -1 password needed, -2 wrong password).
    virtual int start(FILE* file, const unsigned char* password) = 0;
    virtual void finish() = 0;
    virtual void read(OcSummary& summary) = 0;
    // Nothing here; a format that keeps document properties reads them.
    virtual void read(OcDocumentProperties& properties);
    virtual void read(OcCustomProperties& properties) = 0;
    virtual void read(OcSmartTags& tags) = 0;
    virtual void read(OcMacros& macros) = 0;
    virtual void read(OcMsoEnvelope& envelope) = 0;
    virtual OcMark* createMark() const = 0;
    virtual void mark(OcMark* mark) const = 0;
    virtual void seek(const OcMark* mark) = 0;
    virtual void seek(const EshContainer& container, uint32_t index) = 0;
    virtual void seek(const EshRoot& root, uint32_t index) = 0;
    virtual void read(EshRoot& root) = 0;
    virtual void read(EshObject& object) = 0;
    virtual EshObjectFactory* getEscherObjectFactory() const;
    // Not owned.
    virtual void setEscherObjectFactory(EshObjectFactory* factory);

protected:
    EshObjectFactory* m_pEscherObjectFactory;

private:
    OcReader(const OcReader&) = delete;
    OcReader& operator=(const OcReader&) = delete;
};
