/*
 * Destroys a mark, whose own two integer fields need no release.
 */
#include "formats/word/WrdMark.h"

WrdMark::~WrdMark() {}
