/*
 * Defines the base destructor, which does no work of its own.
 */
#include "formats/word/WrdObject.h"

WrdObject::~WrdObject() {}
