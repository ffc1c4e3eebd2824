// Helpers of the local screen tests: a screen whose status rows hold known text, the checks
// that hold after every byte, feeding bytes in the ways the door does, and a readable
// description of how two screens differ. Free of the test framework, so the fuzz target
// (fuzz/interpreter_fuzz.cpp) uses the same checks.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "doorkit/screen/local_screen.h"
#include "doorkit/screen/text_screen.h"

namespace pollwright::testing {

inline constexpr std::uint8_t kStatusAttribute = 0x1F;

// Rows 24 and 25 as the status line leaves them; the interpreter must never touch them.
inline void WriteStatusRows(TextScreen& screen) {
  screen.WriteCells(24, 1, "status row 24: title and caller", kStatusAttribute);
  screen.WriteCells(25, 1, "status row 25: minutes left", kStatusAttribute);
}

inline bool StatusRowsIntact(const TextScreen& screen) {
  static const TextScreen reference = [] {
    TextScreen status;
    WriteStatusRows(status);
    return status;
  }();
  for (int row = 24; row <= 25; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      if (!(screen.At(row, column) == reference.At(row, column))) return false;
    }
  }
  return true;
}

// What holds after every byte: the cursor and the saved position inside the text rows, the
// status rows untouched and the collected sequence state bounded.
inline bool InvariantsHold(const LocalScreen& local, const TextScreen& screen) {
  const LocalScreenState& s = local.State();
  auto inText = [](int row, int column) {
    return row >= 1 && row <= LocalScreen::kLastTextRow && column >= 1 &&
           column <= TextScreen::kColumns;
  };
  return inText(s.CursorRow, s.CursorColumn) && inText(s.SavedRow, s.SavedColumn) &&
         StatusRowsIntact(screen) && s.AvatarArgs.size() <= 255 && s.RepeatText.size() <= 255 &&
         s.MusicText.size() <= LocalScreen::kMaxMusicText;
}

// Feeds every byte through the sink interface, placing the cursor after each byte as the
// door does after each text.
inline void FeedByteByByte(LocalScreenSink& sink, std::string_view bytes) {
  for (char c : bytes) {
    sink.PutChar(static_cast<std::uint8_t>(c));
    sink.ShowCursor();
  }
}

// One row as text with trailing blanks cut; bytes below 32 and 127 and up appear as \xNN.
inline std::string ShownRow(const TextScreen& screen, int row) {
  std::string text = screen.RowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  std::string shown;
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 32 && code < 127) {
      shown.push_back(c);
      continue;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    shown += "\\x";
    shown.push_back(kHex[code >> 4]);
    shown.push_back(kHex[code & 15]);
  }
  return shown;
}

inline std::string ShownScreen(const TextScreen& screen) {
  std::ostringstream out;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    const std::string text = ShownRow(screen, row);
    if (!text.empty()) out << (row < 10 ? " " : "") << row << "|" << text << "\n";
  }
  return out.str();
}

// Empty when the screens hold the same cells; otherwise both screens as text and the first
// cells whose attributes differ.
inline std::string ScreenDifference(const TextScreen& expected, const TextScreen& actual) {
  std::ostringstream out;
  const std::string expectedText = ShownScreen(expected);
  const std::string actualText = ShownScreen(actual);
  if (expectedText != actualText) {
    out << "expected screen:\n" << expectedText << "actual screen:\n" << actualText;
  }
  int reported = 0;
  for (int row = 1; row <= TextScreen::kRows && reported < 8; ++row) {
    for (int column = 1; column <= TextScreen::kColumns && reported < 8; ++column) {
      const Cell want = expected.At(row, column);
      const Cell got = actual.At(row, column);
      if (want.attribute == got.attribute) continue;
      out << "attribute at (" << row << "," << column << "): expected " << int{want.attribute}
          << ", got " << int{got.attribute} << "\n";
      ++reported;
    }
  }
  return out.str();
}

}  // namespace pollwright::testing
