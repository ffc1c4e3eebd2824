// The drop-file readers with no file in sight: the lines (or, for the binary kind, the bytes)
// of a drop file in, the caller fields or the reason they cannot be taken out. A reason
// reads on from the file's name ("ends at line 12; line 19 (minutes left) is needed"); the
// file layer puts the name in front.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/dropfile/drop_file.h"

namespace pollwright {

// Length of the binary kind's record at the start of the file.
inline constexpr std::size_t kPcboardRecordSize = 127;

// The most lines the reader of `kind` looks at; 0 for the binary kind and for None.
int DropFileLineCount(DropFileKind kind);

// Reads the lines of a line-oriented kind (each line without its line end).
DropFileResult ReadDropFileLines(DropFileKind kind, const std::vector<std::string_view>& lines);

// Reads the binary kind from the bytes at the start of the file.
DropFileResult ReadPcboardRecord(std::string_view bytes);

// Reads the lines of a DOOR32.SYS file; sets the line descriptor when the file names one.
DropFileResult ReadDoor32Lines(const std::vector<std::string_view>& lines);

// Reads any kind from the file's bytes: the binary kind as a record, the others as lines.
DropFileResult ReadDropFileBytes(DropFileKind kind, std::string_view bytes);

}  // namespace pollwright
