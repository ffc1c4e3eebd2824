// The character set the caller's terminal shows: the PC's code page 437, as BBS terminal
// programs do (the door's bytes go out as they are), or UTF-8 for a terminal reached with no
// host in between that converts (the door sends each byte's glyph).
#pragma once

namespace pollwright {

enum class Charset { Cp437, Utf8 };

}  // namespace pollwright
