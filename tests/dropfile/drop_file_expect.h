// Helpers for the reader tests: comparing what a reader produced with what a case expects,
// field by field so a failure names the field, and building a file's lines from a full,
// realistic base with a few lines changed or the end cut off.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/dropfile/drop_file.h"
#include "app/dropfile/drop_file_readers.h"

namespace pollwright {

using Lines = std::vector<std::string>;
// Line number (from 1) and its new text.
using LineChanges = std::vector<std::pair<int, std::string>>;

inline void ExpectFields(const DropFileResult& result, const CallerFields& expected,
                         std::optional<int> descriptor = std::nullopt) {
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.fields.UserName, expected.UserName);
  EXPECT_EQ(result.fields.BaudText, expected.BaudText);
  EXPECT_EQ(result.fields.ComPort, expected.ComPort);
  EXPECT_EQ(result.fields.GraphicsFlag, expected.GraphicsFlag);
  EXPECT_EQ(result.fields.MinutesLeft, expected.MinutesLeft);
  EXPECT_EQ(result.lineDescriptor, descriptor);
}

inline Lines WithChanges(Lines lines, const LineChanges& changes) {
  for (const auto& [number, text] : changes) lines.at(number - 1) = text;
  return lines;
}

inline Lines FirstLines(Lines lines, std::size_t count) {
  lines.resize(count);
  return lines;
}

// The reader of `kind` given `lines` as it is given a file's lines: views of each.
inline DropFileResult ReadLines(DropFileKind kind, const Lines& lines) {
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  return ReadDropFileLines(kind, views);
}

struct ReaderCase {
  const char* name;
  LineChanges changes;
  CallerFields expected;
  std::optional<int> descriptor = std::nullopt;
};

inline void ExpectReaderCases(DropFileKind kind, const Lines& base,
                              const std::vector<ReaderCase>& cases) {
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectFields(ReadLines(kind, WithChanges(base, c.changes)), c.expected, c.descriptor);
  }
}

// Read when `error` is empty, else refused with exactly `error`.
inline void ExpectReadOrRefused(const DropFileResult& result, const std::string& error) {
  if (error.empty()) {
    EXPECT_TRUE(result.ok) << result.error;
    return;
  }
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, error);
}

// A file cut after `lineCount` lines: read when `error` is empty, else refused with it.
struct ShortFileCase {
  std::size_t lineCount;
  const char* error;
};

inline void ExpectShortFiles(DropFileKind kind, const Lines& base,
                             const std::vector<ShortFileCase>& cases) {
  for (const ShortFileCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.lineCount) + " lines");
    ExpectReadOrRefused(ReadLines(kind, FirstLines(base, c.lineCount)), c.error);
  }
}

}  // namespace pollwright
