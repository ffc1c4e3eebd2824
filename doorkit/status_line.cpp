// The sysop's status area on the bottom rows of the local screen: the title row, the status
// line with the caller's name and connection, and the one-line status messages.
#include "doorkit/door.h"

#include <algorithm>
#include <string>

namespace pollwright {
namespace {

constexpr int kStatusRow = 25;
constexpr int kNameColumn = 2;
constexpr int kTitleColumn = 1;
const std::string kBlankRow(TextScreen::kColumns, ' ');

}  // namespace

std::uint8_t Door::StatusAttribute() const {
  return static_cast<std::uint8_t>(settings_[SettingEntry::StatusAttribute]);
}

void Door::WriteCentredRow(int row, std::string_view text, std::uint8_t attribute) {
  screen_.WriteCells(row, 1, kBlankRow, attribute);
  const long long start = (TextScreen::kColumns - static_cast<long long>(text.size())) / 2;
  screen_.WriteCells(row, static_cast<int>(std::max(start, 1LL)), text, attribute);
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
  for (int row = std::max(lastTextRow_ + 1, 1); row <= kStatusRow; ++row) {
    screen_.WriteCells(row, 1, kBlankRow, StatusAttribute());
  }
}

// The fixed fields; the minutes field is the next routine time check's.
void Door::DrawStatusFields() {
  if (settings_[SettingEntry::StatusLineOn] == 0) return;
  ClearStatusRows();
  const std::uint8_t attribute = StatusAttribute();
  screen_.WriteCells(kStatusRow, kNameColumn, text_[TextEntry::UserName], attribute);
  const std::string& connection =
      LocalMode() ? text_[TextEntry::LocalModeText] : text_[TextEntry::BaudText];
  screen_.WriteCells(kStatusRow, settings_[SettingEntry::StatusBaudColumn], connection, attribute);
  if (lastTextRow_ < 24) {
    screen_.WriteCells(lastTextRow_ + 1, kTitleColumn, text_[TextEntry::StatusTitle], attribute);
  }
}

}  // namespace pollwright
