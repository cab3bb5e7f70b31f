#pragma once
// The one place where complete, default-initialised Word model objects are
// built, each with all of its owned parts.
#include "formats/word/WrdObject.h"

class EshObjectFactory;

class WrdObjectFactory
{
public:
    WrdObjectFactory();
    virtual ~WrdObjectFactory();
    WrdObjectFactory(const WrdObjectFactory&) = delete;
    WrdObjectFactory& operator=(const WrdObjectFactory&) = delete;

    // Deletes the OfficeArt factory held so far and owns the given one (may be null).
    void takeEshObjectFactory(EshObjectFactory* factory);
    EshObjectFactory* getEshObjectFactory() const { return m_pEshObjectFactory; }

    // A new object of the kind, owned by the caller; null (and an error in the
    // log) for a value outside the kinds or a kind this library cannot build yet.
    virtual WrdObject* createObject(WordObjectEnum kind) const;

private:
    EshObjectFactory* m_pEshObjectFactory;
};

// A new object of the kind from the factory, or made plainly when there is
// no factory (or it makes none); owned by the caller.
template <class T> T* makeWrdObject(const WrdObjectFactory* factory, WordObjectEnum kind)
{
    if (factory)
        if (WrdObject* made = factory->createObject(kind))
            return static_cast<T*>(made);
    return new T();
}
