// The absent console has no behaviour beyond its header; this unit anchors it in the library.
#include "doorkit/platform/no_console.h"
