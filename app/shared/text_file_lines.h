// Splitting the text files the door reads (drop files, screen files) into lines.
#pragma once

#include <string_view>
#include <vector>

namespace pollwright {

// Ctrl-Z (code 26) ends a text file, as it ends a DOS text file: nothing after it is read.
inline constexpr char kEndOfText = 26;

// What becomes of a CR that ends the last line with no LF after it, i.e. just before the end
// of the text or its Ctrl-Z.
enum class LastLineCr { Dropped, Kept };

// The lines of `text`, each without its line end. Lines end with CR LF or with LF alone (Linux
// BBS software writes LF-only files); a last line without a line end still counts; the first
// Ctrl-Z ends the text. Every other byte is kept, a CR inside a line too. No text (or a
// Ctrl-Z first) gives no lines at all. The lines are views into `text`, which must outlive them.
std::vector<std::string_view> TextFileLines(std::string_view text, LastLineCr lastLineCr);

}  // namespace pollwright
