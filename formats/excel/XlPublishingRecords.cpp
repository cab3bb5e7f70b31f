#include "formats/excel/XlPublishingRecords.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlSimpleRecords.h"
#include "formats/excel/XlString.h"

namespace {

template <class T>
void replace(T*& slot, T* p)
{
    if (slot != p)
        delete slot;
    slot = p;
}

void replaceBytes(unsigned char*& slot, unsigned char* p)
{
    if (slot != p)
        delete[] slot;
    slot = p;
}

} // namespace

XlPub::~XlPub()
{
    delete publishedArea;
    delete section;
    delete[] alias;
}

void XlPub::setPublishedArea(XlRef* r)
{
    replace(publishedArea, r);
}

void XlPub::setSection(XlSec* s)
{
    replace(section, s);
}

void XlPub::setAlias(unsigned char* p)
{
    replaceBytes(alias, p);
}

XlSub::~XlSub()
{
    delete subscribedArea;
    delete section;
    delete[] alias;
    delete publisherPath;
}

void XlSub::setSubscribedArea(XlRef* r)
{
    replace(subscribedArea, r);
}

void XlSub::setSection(XlSec* s)
{
    replace(section, s);
}

void XlSub::setPubPath(XlString* s)
{
    replace(publisherPath, s);
}

void XlSub::setAlias(unsigned char* p)
{
    replaceBytes(alias, p);
}

XlLpr::~XlLpr()
{
    delete printerName;
}

void XlLpr::setPrinterStr(XlString* s)
{
    replace(printerName, s);
}

XlSound::~XlSound()
{
    delete[] soundData;
}

void XlSound::setSoundData(unsigned char* p, unsigned long n)
{
    replaceBytes(soundData, p);
    soundLength = p ? static_cast<uint32_t>(n) : 0;
}

XlObjProj::~XlObjProj()
{
    delete[] project;
}

void XlObjProj::setVbProj(unsigned char* p, unsigned short n)
{
    replaceBytes(project, p);
    projectLength = p ? n : 0;
}

XlOleSize::~XlOleSize()
{
    delete oleArea;
}

void XlOleSize::setOleArea(XlRef* r)
{
    replace(oleArea, r);
}

ZV_XL_ACCEPT(XlPub)
ZV_XL_ACCEPT(XlSub)
ZV_XL_ACCEPT(XlEdg)
ZV_XL_ACCEPT(XlLpr)
ZV_XL_ACCEPT(XlSound)
ZV_XL_ACCEPT(XlObjProj)
ZV_XL_ACCEPT(XlOleSize)
