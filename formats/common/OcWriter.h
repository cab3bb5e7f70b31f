#pragma once
// The interface of every binary document writer: the common records and the
// OfficeArt drawings a format writer must take. Format writer interfaces
// derive from it.
class EshObject;
class OcCustomProperties;
class OcDocumentProperties;
class OcMacros;
class OcMsoEnvelope;
class OcSmartTags;
class OcSummary;

class OcWriter
{
public:
    // The order of these operations is part of the interface.
    virtual void write(const OcSummary& summary) = 0;
    virtual void write(const OcDocumentProperties& properties) = 0;
    virtual void write(const OcCustomProperties& properties) = 0;
    virtual void write(const OcMacros& macros) = 0;
    virtual void write(const OcSmartTags& tags) = 0;
    virtual void write(const OcMsoEnvelope& envelope) = 0;
    virtual void write(EshObject& object) = 0;

protected:
    // Writers are deleted through their format class, never through this
    // interface.
    ~OcWriter() = default;
};
