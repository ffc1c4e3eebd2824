// The readers of the line-oriented drop-file kinds, each taking exactly the lines its layout
// uses, and the dispatch from a kind to its reader.
#include "app/dropfile/drop_file_readers.h"

#include "app/dropfile/drop_file_lines.h"
#include "app/shared/leading_number.h"
#include "app/shared/text_file_lines.h"

namespace pollwright {
namespace {

// The character at `position` (from 1) as a text; empty when the line is shorter.
std::string_view CharacterAt(std::string_view line, std::size_t position) {
  // Position 4 of "COM1:" gives "1", while a three-character line gives an empty text. A position
  // must be 1 or more, as 0 would pass this test and then wrap round to a huge offset, at which
  // substr throws.
  if (line.size() < position) return {};
  return line.substr(position - 1, 1);
}

std::string_view LastCharacter(std::string_view line) {
  // Without this test the size minus one would wrap round on an empty line and substr would throw.
  // A missing line reads as empty too, so it also ends here.
  if (line.empty()) return {};
  return line.substr(line.size() - 1);
}

std::string OneWhen(bool condition) { return condition ? "1" : ""; }

// The reader takes its DropFileLines by value because Use notes a missing line in it. The fields
// are filled even from a short file, and Result then decides whether they or the shortfall are
// handed back.
DropFileResult ReadDorinfo(DropFileLines lines) {
  CallerFields fields;
  fields.ComPort = LastCharacter(lines.Use(4, "com port"));
  fields.BaudText = lines.Use(5, "speed");
  const std::string_view first = lines.Use(7, "first name");
  const std::string_view last = lines.Use(8, "last name");
  // The name is built in place, with room for both parts and the space set aside first. The space
  // goes in even when one part is empty.
  fields.UserName.reserve(first.size() + 1 + last.size());
  fields.UserName.append(first).append(1, ' ').append(last);
  const std::string_view graphics = lines.Use(10, "graphics");
  // This compares text, not numbers: "1" and "2" sort after "0" and become "1", while "0" and an
  // empty line stay as they are.
  fields.GraphicsFlag = graphics > std::string_view("0") ? "1" : graphics;
  fields.MinutesLeft = lines.Use(12, "minutes left");
  return lines.Result(std::move(fields));
}

DropFileResult ReadDoorSys(DropFileLines lines) {
  CallerFields fields;
  // The fourth character is the digit in "COM1:", so the colon after it does no harm.
  fields.ComPort = CharacterAt(lines.Use(1, "com port"), 4);
  fields.BaudText = BaudText(lines.Use(2, "speed"));
  fields.UserName = lines.Use(10, "user name");
  fields.MinutesLeft = lines.Use(19, "minutes left");
  fields.GraphicsFlag = OneWhen(lines.Use(20, "graphics") == "GR");
  return lines.Result(std::move(fields));
}

DropFileResult ReadInfoBbs(DropFileLines lines) {
  CallerFields fields;
  fields.UserName = lines.Use(1, "user name");
  fields.BaudText = lines.Use(2, "speed");
  fields.ComPort = lines.Use(3, "com port");
  if (lines.Use(5, "local flag") == "TRUE") fields.ComPort = "0";
  fields.MinutesLeft = lines.Use(7, "minutes left");
  fields.GraphicsFlag = OneWhen(lines.Use(8, "graphics") == "TRUE");
  return lines.Result(std::move(fields));
}

// Speed codes 1 to 4 name a speed; any other code stands for itself.
std::string SpeedCodeText(const WholeNumber& code) {
  // An empty optional equals none of the numbers, so a code without a small value falls through to
  // its own digits. Code 4 gives "2400 Baud", but code 5 gives plain "5".
  const std::optional<int> value = SmallValue(code);
  if (value == 1) return "300 Baud";
  if (value == 2) return "1200 Baud";
  if (value == 3) return "9600 Baud";
  if (value == 4) return "2400 Baud";
  return DecimalText(code);
}

DropFileResult ReadCallinf(DropFileLines lines) {
  CallerFields fields;
  fields.UserName = lines.Use(1, "user name");
  fields.BaudText = SpeedCodeText(RoundedLeadingNumber(lines.Use(2, "speed code")));
  fields.MinutesLeft = lines.Use(5, "minutes left");
  // The test runs the other way from the other readers: any text but "MONO" turns graphics on.
  fields.GraphicsFlag = lines.Use(6, "graphics") == "MONO" ? "" : "1";
  fields.ComPort = LastCharacter(lines.Use(29, "com port"));
  if (lines.Use(28, "local flag") == "LOCAL") fields.ComPort = "0";
  return lines.Result(std::move(fields));
}

DropFileResult ReadSfDat(DropFileLines lines) {
  CallerFields fields;
  fields.UserName = lines.Use(2, "user name");
  fields.BaudText = BaudText(lines.Use(5, "speed"));
  fields.ComPort = lines.Use(6, "com port");
  fields.MinutesLeft = lines.Use(7, "minutes left");
  fields.GraphicsFlag = OneWhen(lines.Use(10, "graphics") == "TRUE");
  return lines.Result(std::move(fields));
}

// Seconds left as whole minutes, a space in front of a result of zero or more.
std::string MinutesFromSeconds(std::string_view line) {
  // A line of "150" gives 2 whole minutes and so " 2"; the remaining 30 seconds are dropped.
  const WholeNumber minutes = DivideDroppingRemainder(RoundedLeadingNumber(line), 60);
  return minutes.negative ? DecimalText(minutes) : " " + DecimalText(minutes);
}

DropFileResult ReadChainTxt(DropFileLines lines) {
  CallerFields fields;
  fields.UserName = lines.Use(3, "user name");
  // The flag is kept just as the file has it, with no mapping to "1" or empty.
  fields.GraphicsFlag = lines.Use(14, "graphics");
  fields.MinutesLeft = MinutesFromSeconds(lines.Use(16, "seconds left"));
  fields.ComPort = lines.Use(21, "com port");
  fields.BaudText = BaudText(lines.Use(31, "speed"));
  return lines.Result(std::move(fields));
}

}  // namespace

// The binary kind counts 0 because its record is read by byte position. The return after the
// switch answers for a value that matches no case.
int DropFileLineCount(DropFileKind kind) {
  switch (kind) {
    case DropFileKind::None:
      return 0;
    case DropFileKind::Dorinfo:
      return 12;
    case DropFileKind::DoorSys:
      return 20;
    case DropFileKind::InfoBbs:
      return 9;
    case DropFileKind::Callinf:
      return 29;
    case DropFileKind::SfDat:
      return 11;
    case DropFileKind::ChainTxt:
      return 32;
    case DropFileKind::Pcboard:
      return 0;
    case DropFileKind::Door32Sys:
      return 11;
  }
  return 0;
}

// The line views and their vector are only borrowed, so both, and the bytes behind them, must last
// until the call returns.
DropFileResult ReadDropFileLines(DropFileKind kind, const std::vector<std::string_view>& lines) {
  switch (kind) {
    case DropFileKind::None:
      return DropFileResult::Failure("is not a known drop-file kind");
    case DropFileKind::Dorinfo:
      return ReadDorinfo(DropFileLines(lines));
    case DropFileKind::DoorSys:
      return ReadDoorSys(DropFileLines(lines));
    case DropFileKind::InfoBbs:
      return ReadInfoBbs(DropFileLines(lines));
    case DropFileKind::Callinf:
      return ReadCallinf(DropFileLines(lines));
    case DropFileKind::SfDat:
      return ReadSfDat(DropFileLines(lines));
    case DropFileKind::ChainTxt:
      return ReadChainTxt(DropFileLines(lines));
    case DropFileKind::Pcboard:
      return DropFileResult::Failure("is a binary record, not lines");
    case DropFileKind::Door32Sys:
      return ReadDoor32Lines(lines);
  }
  return DropFileResult::Failure("is not a known drop-file kind");
}

DropFileResult ReadDropFileBytes(DropFileKind kind, std::string_view bytes) {
  // The binary kind has to branch off before the split, since ReadDropFileLines refuses it. For
  // the others, the temporary list of lines lives until the reader returns.
  if (kind == DropFileKind::Pcboard) return ReadPcboardRecord(bytes);
  return ReadDropFileLines(kind, TextFileLines(bytes, LastLineCr::Dropped));
}

}  // namespace pollwright
