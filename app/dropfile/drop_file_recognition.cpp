// Which drop-file kind a path names. The tests run in a fixed order over the upper-case path,
// directory part included, and every test that matches overrides the ones before it.
#include "app/dropfile/drop_file.h"

namespace pollwright {
namespace {

// The file's own name: what follows the last separator, DOS or Linux style.
std::string_view FinalPart(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

DropFileKind RecogniseDropFile(std::string_view upperPath) {
  DropFileKind kind = DropFileKind::None;
  if (Contains(upperPath, "DORINFO")) kind = DropFileKind::Dorinfo;
  if (Contains(upperPath, "DOOR.SYS")) kind = DropFileKind::DoorSys;
  if (upperPath.ends_with("INFO.BBS")) kind = DropFileKind::InfoBbs;
  if (Contains(upperPath, "CALLINF")) kind = DropFileKind::Callinf;
  if (Contains(upperPath, "SF") && Contains(upperPath, ".DAT")) kind = DropFileKind::SfDat;
  if (Contains(upperPath, "CHAIN.TXT")) kind = DropFileKind::ChainTxt;
  // The binary kind only by the file's own name: a DOOR.SYS kept in a directory named after
  // that BBS must not be taken apart as a record, which would show its password line as the
  // caller's name.
  if (Contains(FinalPart(upperPath), "PCBOARD")) kind = DropFileKind::Pcboard;
  if (Contains(upperPath, "DOOR32.SYS")) kind = DropFileKind::Door32Sys;
  return kind;
}

}  // namespace pollwright
