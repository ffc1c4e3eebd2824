// The sysop's status area on the bottom rows of the local screen: the title row, the status
// line with the caller's name and connection, and the one-line status messages.
#include "doorkit/door.h"

#include <algorithm>
#include <string>

#include "doorkit/screen/cell_row.h"

namespace pollwright {
namespace {

constexpr int kStatusRow = 25;
constexpr int kNameColumn = 2;
constexpr int kTitleColumn = 1;

}  // namespace

std::uint8_t Door::StatusAttribute() const {
  return static_cast<std::uint8_t>(settings_[SettingEntry::StatusAttribute]);
}

void Door::WriteCentredRow(int row, std::string_view text, std::uint8_t attribute) {
  CellRow cells(attribute);
  const long long start = (TextScreen::kColumns - static_cast<long long>(text.size())) / 2;
  cells.Write(static_cast<int>(std::max(start, 1LL)), text);
  cells.WriteOnto(screen_, row);
}

void Door::DoorStatusMessage(std::string_view text) {
  WriteCentredRow(kStatusRow, text, StatusAttribute());
}

void Door::DoorStatusMessage(std::string_view text, const DoorSettings& applicationSettings) {
  WriteCentredRow(kStatusRow, text,
                  static_cast<std::uint8_t>(applicationSettings[SettingEntry::StatusAttribute]));
}

void Door::ClearStatusRows() {
  if (settings_[SettingEntry::StatusLineOn] == 0) return;
  const CellRow blank(StatusAttribute());
  for (int row = std::max(lastTextRow_ + 1, 1); row <= kStatusRow; ++row) {
    blank.WriteOnto(screen_, row);
  }
}

// The status rows blanked and the fixed fields written; the minutes field is the next routine
// time check's. Each row is composed whole, as blanking it and writing its fields leave it,
// and put on the screen once.
void Door::DrawStatusFields() {
  if (settings_[SettingEntry::StatusLineOn] == 0) return;
  const std::uint8_t attribute = StatusAttribute();
  const std::string& name = text_[TextEntry::UserName];
  const std::string& connection =
      LocalMode() ? text_[TextEntry::LocalModeText] : text_[TextEntry::BaudText];
  const int baudColumn = settings_[SettingEntry::StatusBaudColumn];
  if (lastTextRow_ >= kStatusRow) {
    // Row 25 belongs to the text area and is not blanked: the fields go over what it holds.
    screen_.WriteCells(kStatusRow, kNameColumn, name, attribute);
    screen_.WriteCells(kStatusRow, baudColumn, connection, attribute);
    return;
  }
  const CellRow blank(attribute);
  const int titleRow = lastTextRow_ + 1;  // below a text area of 24 rows or more, none
  if (titleRow < kStatusRow) {
    CellRow title = blank;
    title.Write(kTitleColumn, text_[TextEntry::StatusTitle]);
    title.WriteOnto(screen_, titleRow);
  }
  for (int row = std::max(titleRow + 1, 1); row < kStatusRow; ++row) blank.WriteOnto(screen_, row);
  CellRow status = blank;
  status.Write(kNameColumn, name);
  status.Write(baudColumn, connection);
  status.WriteOnto(screen_, kStatusRow);
}

}  // namespace pollwright
