/*
 * Hands out one static, zero-terminated name array, shared by its callers, who must not free it.
 */
#include "formats/powerpoint/PptProgBinaryTag.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

PPT_RECORD_ACCEPT(PptProgBinaryTag)

const unsigned short* PptProgBinaryTag::getPPT_97()
{
    static const unsigned short name[PPT_97Length + 1] = {'_', '_', '_', 'P', 'P', 'T', '9', 0};
    return name;
}
