// The text output the sysop's tools write to: `<<` for texts, characters and integers, onto a
// C stream (standard output or error, in step with any C output there) or into a string, and
// the padding that lines text up in columns. The program holds no C++ stream at all: their
// locale and virtual tables would be mapped and relocated at every door's start, though a
// door writes none.
#pragma once

#include <charconv>
#include <concepts>
#include <cstdio>
#include <string>
#include <string_view>

namespace pollwright {

// Integers, written in decimal. A character is a `char`, written as itself: a signed or
// unsigned char, taken for neither, is refused (an ambiguous `<<`), as is a truth value.
template <typename T>
concept DecimalInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                         !std::same_as<T, signed char> && !std::same_as<T, unsigned char>;

class TextOutput {
 public:
  virtual ~TextOutput() = default;
  virtual void Write(std::string_view text) = 0;
  // Sends on what is held back, for a prompt that must be seen before a read.
  virtual void Flush() {}

  TextOutput& operator<<(std::string_view text) {
    Write(text);
    return *this;
  }
  TextOutput& operator<<(const char* text) { return *this << std::string_view(text); }
  TextOutput& operator<<(char c) {
    Write(std::string_view(&c, 1));
    return *this;
  }
  template <DecimalInteger T>
  TextOutput& operator<<(T number) {
    char digits[24];  // a 64-bit integer's 20 digits and its sign
    Write(std::string_view(digits, std::to_chars(digits, digits + sizeof digits, number).ptr));
    return *this;
  }
  TextOutput& operator<<(bool) = delete;  // neither a number nor a character
};

// Everything written, kept in a string (for the tools' tests).
class StringOutput final : public TextOutput {
 public:
  void Write(std::string_view text) override { text_ += text; }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Writes through a C stream, so it keeps its place among the C library's own writes there.
// Given `behind`, it carries messages: `behind` (standard output) is flushed before each
// write, so a message comes after everything written there before it, and the message itself
// goes out at once.
class FileOutput final : public TextOutput {
 public:
  explicit FileOutput(std::FILE* file, std::FILE* behind = nullptr)
      : file_(file), behind_(behind) {}

  void Write(std::string_view text) override {
    if (behind_ != nullptr) std::fflush(behind_);
    std::fwrite(text.data(), 1, text.size(), file_);
    if (behind_ != nullptr) std::fflush(file_);
  }
  void Flush() override { std::fflush(file_); }

 private:
  std::FILE* file_;
  std::FILE* behind_;
};

// `text` in a column `width` wide: filled out with spaces after it, or with `fill` before it.
// A longer text is left whole.
inline std::string LeftAligned(std::string_view text, std::size_t width) {
  std::string column(text);
  if (column.size() < width) column.append(width - column.size(), ' ');
  return column;
}
inline std::string RightAligned(std::string_view text, std::size_t width, char fill = ' ') {
  std::string column;
  if (text.size() < width) column.assign(width - text.size(), fill);
  column += text;
  return column;
}

}  // namespace pollwright
