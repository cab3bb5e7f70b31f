#include "formats/word/WrdTextRun.h"
