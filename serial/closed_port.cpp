// The closed port has no behaviour beyond its header; this unit anchors it in the library.
#include "serial/closed_port.h"
