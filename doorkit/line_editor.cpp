// The line editor: a prompt, an optional painted input field, and a typed answer with
// backspace (BS or DEL), escape (erase all), a length limit and an optional upper-case mode.
#include "doorkit/door.h"

#include <utility>

#include "doorkit/devices/ascii_case.h"

#include <cstdint>
#include <string>

#include "doorkit/number_text.h"

namespace pollwright {
namespace {

constexpr char kNul = '\0';
constexpr char kBackspace = '\b';
constexpr char kCarriageReturn = '\r';
constexpr char kEscape = '\x1b';
// Most terminal programs send DEL for their Backspace key.
constexpr char kDelete = '\x7f';

}  // namespace

std::string Door::DoorInput(std::string_view prompt, std::string_view fieldColour,
                            std::int16_t maxLength) {
  DoorPrint(prompt);
  std::string answer;
  bool upperCase = false;
  if (maxLength < 0) {
    // -32768 has no positive 16-bit counterpart; the longest field there is stands in for it.
    maxLength = maxLength == INT16_MIN ? INT16_MAX : static_cast<std::int16_t>(-maxLength);
    upperCase = true;
  }
  const std::size_t limit = static_cast<std::size_t>(maxLength);
  if (!fieldColour.empty()) {
    std::string field(fieldColour);
    field.append(limit, ' ');
    field += "\x1b[" + NumberText(maxLength) + "D";
    DoorPrint(field);
  }
  for (;;) {
    DoorWaitKey();
    std::string key = DoorGetKey();
    if (upperCase) key = UpperCaseAscii(std::move(key));
    // A two-character key is an extended key of the local keyboard (an arrow, a function
    // key): the editor has no use for it, and a lone NUL is ignored the same way.
    if (key.size() != 1 || key[0] == kNul) continue;
    switch (key[0]) {
      case kCarriageReturn:
        DoorPrint("\r\n\x1b[40m");
        return answer;
      case kEscape:
        DoorEraseBack(static_cast<std::int16_t>(answer.size()));
        answer.clear();
        continue;
      case kBackspace:
      case kDelete:
        if (answer.empty()) continue;
        answer.pop_back();
        DoorEraseBack(1);
        continue;
      default:
        if (answer.size() >= limit) continue;
        DoorPrint(key);
        answer += key;
        continue;
    }
  }
}

}  // namespace pollwright
