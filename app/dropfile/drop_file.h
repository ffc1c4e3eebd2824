// Drop files: which kind a path names, and the readers that turn each kind into the caller
// fields. The readers are pure: lines (or bytes) in, fields or a reason out.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/shared/caller_fields.h"

namespace pollwright {

enum class DropFileKind : int {
  None = -1,
  Dorinfo = 1,
  DoorSys = 2,
  InfoBbs = 3,
  Callinf = 4,
  SfDat = 5,
  ChainTxt = 6,
  Pcboard = 7,
  Door32Sys = 8,
};

// The kind named by the upper-case path; the last matching test wins. None when no test
// matches. The binary kind is taken only when the file's own name (after the last / or \)
// holds "PCBOARD"; DOOR32.SYS is tested last.
DropFileKind RecogniseDropFile(std::string_view upperPath);

struct DropFileResult {
  bool ok = false;
  CallerFields fields;
  // Set by DOOR32.SYS when it names the caller's line as a descriptor.
  std::optional<int> lineDescriptor;
  // When !ok: what was wrong, in plain words, naming the file.
  std::string error;

  static DropFileResult Success(CallerFields read) {
    return {.ok = true, .fields = std::move(read), .lineDescriptor = {}, .error = {}};
  }
  static DropFileResult Failure(std::string reason) {
    return {.ok = false, .fields = {}, .lineDescriptor = {}, .error = std::move(reason)};
  }
};

// Opens `path` (matched without regard to case) for reading only and without a lock, reads
// what the reader of `kind` needs and closes it, then reads the fields. The error names the
// file as `path` spells it.
DropFileResult ReadDropFile(DropFileKind kind, const std::filesystem::path& path);

// The same for a file already found: opens `found` as it is, naming the file as `name`.
DropFileResult ReadFoundDropFile(DropFileKind kind, const std::filesystem::path& found,
                                 const std::string& name);

}  // namespace pollwright
