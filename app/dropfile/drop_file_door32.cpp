// The DOOR32.SYS reader: the eleven-line file of today's BBS software, which hands the door
// the caller's connection as an open descriptor instead of a port number.
#include "app/dropfile/drop_file_readers.h"

#include "app/dropfile/drop_file_lines.h"
#include "app/shared/leading_number.h"

namespace pollwright {
namespace {

// How the BBS says the caller is connected (line 1).
enum class Door32CommType : int { Local = 0, Serial = 1, Telnet = 2 };

// The whole number at the start of a line (leading spaces and a sign allowed); empty when the
// line does not start with one or it does not fit in an int.
std::optional<int> WholeValue(std::string_view line) {
  std::size_t at = line.find_first_not_of(' ');
  if (at != std::string_view::npos && (line[at] == '-' || line[at] == '+')) ++at;
  if (at >= line.size() || line[at] < '0' || line[at] > '9') return std::nullopt;
  return SmallValue(RoundedLeadingNumber(line));
}

// Emulation 0 is plain text and 2 is AVATAR; ANSI, RIP and the richer kinds all get ANSI.
std::string GraphicsFromEmulation(std::string_view line) {
  const std::optional<int> emulation = WholeValue(line);
  if (emulation == 0) return "0";
  if (emulation == 2) return "2";
  return "1";
}

bool CarriesLine(std::optional<int> commType) {
  return commType == static_cast<int>(Door32CommType::Serial) ||
         commType == static_cast<int>(Door32CommType::Telnet);
}

}  // namespace

DropFileResult ReadDoor32Lines(const std::vector<std::string_view>& fileLines) {
  DropFileLines lines(fileLines);
  const std::optional<int> commType = WholeValue(lines.Use(1, "comm type"));
  const std::optional<int> handle = WholeValue(lines.Use(2, "comm handle"));
  CallerFields fields;
  fields.BaudText = BaudText(lines.Use(3, "speed"));
  fields.UserName = lines.Use(6, "real name");
  fields.MinutesLeft = lines.Use(9, "minutes left");
  fields.GraphicsFlag = GraphicsFromEmulation(lines.Use(10, "emulation"));
  // A serial or telnet caller is remote whatever the handle says; only a handle of 0 or more
  // names the descriptor the caller is on.
  const bool named = CarriesLine(commType) && handle && *handle >= 0;
  fields.ComPort = std::string(1, CarriesLine(commType) ? '1' : '0');
  DropFileResult result = lines.Result(std::move(fields));
  if (result.ok && named) result.lineDescriptor = *handle;
  return result;
}

}  // namespace pollwright
