#include "formats/word/WrdStory.h"
