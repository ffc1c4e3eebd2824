// One row of the interpreter's case tables: bytes in; the cells, cursor and attribute out.
// Every case is run three ways that must agree: the whole text at once, every byte in its
// own call through the sink interface, and the text split in two at every position (so each
// sequence is also cut between two calls).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "screen/screen_fixture.h"

namespace pollwright::testing {

struct ShownText {
  int row;
  int column;
  std::string text;
  std::uint8_t attribute = 7;
};

struct ScreenCase {
  std::string name;
  std::string bytes;
  std::vector<ShownText> shown;  // every other cell of rows 1-23 is a blank
  int cursorRow;
  int cursorColumn;
  std::optional<int> currentAttribute = std::nullopt;
  std::uint8_t blankAttribute = 7;  // of the blank cells of rows 1-23
  std::optional<bool> insertMode = std::nullopt;

  friend void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }
};

inline TextScreen ExpectedScreen(const ScreenCase& c) {
  TextScreen screen;
  for (int row = 1; row <= LocalScreen::kLastTextRow; ++row) {
    screen.FillRect(row, 1, row, TextScreen::kColumns, Cell{' ', c.blankAttribute});
  }
  WriteStatusRows(screen);
  for (const ShownText& t : c.shown) screen.WriteCells(t.row, t.column, t.text, t.attribute);
  return screen;
}

inline void ExpectOutcome(const ScreenCase& c, const TextScreen& screen, const LocalScreen& local,
                          const std::string& how) {
  SCOPED_TRACE(c.name + ", " + how);
  EXPECT_EQ(ScreenDifference(ExpectedScreen(c), screen), "");
  EXPECT_EQ(local.CursorRow(), c.cursorRow);
  EXPECT_EQ(local.CursorColumn(), c.cursorColumn);
  if (c.currentAttribute) {
    EXPECT_EQ(int{local.CurrentAttribute()}, *c.currentAttribute);
  }
  if (c.insertMode) {
    EXPECT_EQ(local.InsertMode(), *c.insertMode);
  }
}

inline void RunScreenCase(const ScreenCase& c) {
  {
    TextScreen screen;
    WriteStatusRows(screen);
    LocalScreen local(screen);
    local.PutText(c.bytes);
    ExpectOutcome(c, screen, local, "whole text");
  }
  {
    TextScreen screen;
    WriteStatusRows(screen);
    LocalScreen local(screen);
    FeedByteByByte(local, c.bytes);
    ExpectOutcome(c, screen, local, "byte by byte");
    EXPECT_EQ(screen.VisibleRow(), c.cursorRow) << c.name;
    EXPECT_EQ(screen.VisibleColumn(), c.cursorColumn) << c.name;
  }
  for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
    TextScreen screen;
    WriteStatusRows(screen);
    LocalScreen local(screen);
    local.PutText(c.bytes.substr(0, cut));
    local.PutText(c.bytes.substr(cut));
    ExpectOutcome(c, screen, local, "split at byte " + std::to_string(cut));
    if (::testing::Test::HasFailure()) return;
  }
}

// A test name made of the case name's letters and digits.
inline std::string CaseName(const ::testing::TestParamInfo<ScreenCase>& info) {
  std::string name;
  for (char c : info.param.name) {
    name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  }
  return name + "_" + std::to_string(info.index);
}

}  // namespace pollwright::testing
