// The local screen interpreter's way through a whole text: runs of glyphs written into their
// row in one pass, and the ESC [ sequences of colour and cursor moves found in a memo or read
// in one loop. Both do exactly what the byte rules would do byte by byte; whatever else comes
// (other controls, other sequences, a sequence cut off by the end of the text) is left to the
// byte rules.
#include <algorithm>

#include "doorkit/screen/glyph_run.h"
#include "doorkit/screen/local_screen.h"
#include "doorkit/screen/local_screen_bytes.h"

namespace pollwright {

using namespace screen_bytes;

// The numbers of an ESC [ sequence as the byte rules store them, kept aside from the state,
// with the attribute they would give if the sequence ends in 'm'.
struct CsiNumbers {
  std::uint8_t attribute = 0;
  // What the numbers do to attributes 0x00 and 0xFF: with no reverse video among them, the
  // bits they set and the bits they keep.
  std::uint8_t fromNone = 0x00;
  std::uint8_t fromAll = 0xFF;
  bool reverses = false;
  int first = 0;   // 0: not given
  int second = 0;  // 0: not given
  int count = 0;
  int value = 0;
  bool digitSeen = false;

  // The first or second number, 1 when it was not given or given as 0.
  static int OrOne(int given) { return given == 0 ? 1 : given; }
};

namespace {

// `chosen` when `condition` holds, else `otherwise`, without a branch: the bytes of a
// sequence come in no order a processor could guess.
template <typename T>
T Either(bool condition, T chosen, T otherwise) {
  const auto mask = static_cast<T>(-static_cast<int>(condition));
  return static_cast<T>((chosen & mask) | (otherwise & ~mask));
}

std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(std::min(value, 255)); }

// A digit of a number, or else a ';', which stores the number as the byte rules do (see
// StoreCsiNumber below).
void TakeNumberByte(CsiNumbers& n, const AttributeTable& attributes, bool isDigit, int digit) {
  const bool store = !isDigit && n.digitSeen && n.count < kCsiStoredParameters;
  n.attribute = Either(store, attributes.After(n.attribute, n.value), n.attribute);
  n.fromNone = Either(store, attributes.After(n.fromNone, n.value), n.fromNone);
  n.fromAll = Either(store, attributes.After(n.fromAll, n.value), n.fromAll);
  n.reverses = n.reverses || (store && n.value == AttributeTable::kReverse);
  n.first = Either(store && n.count == 0, n.value, n.first);
  n.second = Either(store && n.count == 1, n.value, n.second);
  n.count += static_cast<int>(store);
  n.value = Either(isDigit, n.value * 10 + digit, Either(store, 0, n.value));
  n.digitSeen = isDigit || (n.digitSeen && !store);
}

// As the byte rules store a number: an empty parameter is skipped, and past ten numbers
// nothing is stored.
void StoreCsiNumber(CsiNumbers& n, const AttributeTable& attributes) {
  if (n.count >= kCsiStoredParameters || !n.digitSeen) return;
  n.attribute = attributes.After(n.attribute, n.value);
  n.fromNone = attributes.After(n.fromNone, n.value);
  n.fromAll = attributes.After(n.fromAll, n.value);
  n.reverses = n.reverses || n.value == AttributeTable::kReverse;
  if (n.count == 0) n.first = n.value;
  if (n.count == 1) n.second = n.value;
  ++n.count;
  n.value = 0;
  n.digitSeen = false;
}

}  // namespace

// From a glyph at `p`: the glyphs up to the next control byte, as far as the cursor's row
// reaches, written in the current attribute; the cursor moves past them. Sixteen glyphs are
// written at once while they come that many together, then eight bytes are looked at together
// while the row and the text have room for eight.
// Taken into PutText below: it runs for every run of glyphs.
[[gnu::always_inline]] inline const char* LocalScreen::WritePlainRun(const char* p,
                                                                     const char* end) {
  LocalScreenState& s = state_;
  const char* const stop = p + std::min<long>(s.WinRight - s.CursorColumn + 1, end - p);
  Cell* cell = screen_.CellsForWriting(s.CursorRow, s.CursorColumn);
  const std::uint8_t attribute = s.CurrentAttribute;
  const char* q = p;
  while (stop - q >= glyph_run::kWideWidth && glyph_run::WriteSixteen(cell, q, attribute)) {
    cell += glyph_run::kWideWidth;
    q += glyph_run::kWideWidth;
  }
  while (stop - q >= glyph_run::kWidth) {
    const int count = glyph_run::BeforeLowByte(q);
    glyph_run::WriteFirst(cell, q, count, attribute);
    cell += count;
    q += count;
    if (count < glyph_run::kWidth) break;
  }
  // The last bytes before the row's end or the text's, and a low byte that is a glyph.
  while (q < stop && !IsTextControl(static_cast<std::uint8_t>(*q))) {
    *cell++ = Cell{static_cast<std::uint8_t>(*q), attribute};
    ++q;
  }
  s.CursorColumn += static_cast<int>(q - p) - 1;
  AdvanceCursor();
  return q;
}

namespace {

// The longest text a sequence of the quick kind fills alone: ESC [ r r ; c c H.
constexpr long kShortText = 8;

bool IsDigit(char byte) { return static_cast<unsigned>(byte - '0') <= 9; }

// One or two digits at `q` and then a byte that is no digit: their number, with `q` moved past
// them; false, with `q` as it was, for anything else (the text ending among them too).
bool ShortNumber(const char*& q, const char* end, int& value) {
  if (q == end || !IsDigit(*q)) return false;
  int number = *q - '0';
  const char* r = q + 1;
  if (r != end && IsDigit(*r)) number = number * 10 + (*r++ - '0');
  if (r == end || IsDigit(*r)) return false;
  value = number;
  q = r;
  return true;
}

}  // namespace

// The two sequences the door sends as texts of their own, with numbers of one or two digits:
// a colour, ESC [ n m, and a cursor placing, ESC [ r ; c H. Their bytes are read as they stand,
// and do what the byte rules make of them; where the text goes on, or null for any other.
inline const char* LocalScreen::TakeShortSequence(const char* p, const char* end) {
  LocalScreenState& s = state_;
  const char* q = p + 2;
  int first = 0;
  if (!ShortNumber(q, end, first)) return nullptr;
  if (*q == 'm') {
    s.CurrentAttribute = attributes_.After(s.CurrentAttribute, first);
    return q + 1;
  }
  int second = 0;
  if (*q != ';' || !ShortNumber(++q, end, second) || (*q != 'H' && *q != 'f')) return nullptr;
  s.CursorRow = std::min(CsiNumbers::OrOne(first) + s.WinTop - 1, s.WinBottom);
  s.CursorColumn = std::min(CsiNumbers::OrOne(second) + s.WinLeft - 1, s.WinRight);
  return q + 1;
}

// At an ESC [ in plain text: the sequence up to its final byte, taken as the byte rules would
// take it; where the text goes on.
[[gnu::always_inline]] inline const char* LocalScreen::TakeCsi(const char* p, const char* end) {
  // A sequence alone in a text (a cursor move) is read straight off its few bytes. Inside a
  // longer text, where sequences come in no order a processor could guess, the memo is faster.
  if (const char* after = end - p <= kShortText ? TakeShortSequence(p, end) : nullptr) {
    state_.AvatarCount = 0;  // what the text rule does at the ESC
    return after;
  }
  std::size_t finalAt = 0;
  const std::uint64_t key =
      SequenceMemo::KeyOf(p + 2, static_cast<std::size_t>(end - p - 2), finalAt);
  if (const SequenceEffect* known = key != 0 ? memo_.Find(key) : nullptr) {
    ApplyEffect(*known);
    state_.AvatarCount = 0;  // what the text rule does at the ESC
    return p + 2 + finalAt + 1;
  }
  return ReadCsi(p, end, key);
}

// A sequence the memo does not know: its numbers read one by one, and the memo told what it
// did when `key` is not 0.
const char* LocalScreen::ReadCsi(const char* p, const char* end, std::uint64_t key) {
  CsiNumbers n;
  n.attribute = state_.CurrentAttribute;
  const char* q = p + 2;
  for (; q < end; ++q) {
    const auto code = static_cast<std::uint8_t>(*q);
    const unsigned digit = code - unsigned{'0'};
    const bool isDigit = digit <= 9;
    if (!isDigit && code != ';') break;
    // A number grown too large ends the sequence: the byte rules say how.
    if (isDigit && n.value >= kCsiLargestBeforeDigit) return SequenceByteByByte(p, end);
    TakeNumberByte(n, attributes_, isDigit, static_cast<int>(digit));
  }
  // The sequence goes on in the next text, or ends in a byte left to the byte rules.
  if (q == end || !TakeCsiFinal(static_cast<std::uint8_t>(*q), n)) {
    return SequenceByteByByte(p, end);
  }
  // The key ends at this final: a ':' before it would have been the final, which no quick
  // rule takes.
  if (key != 0) Remember(key, static_cast<std::uint8_t>(*q), n);
  state_.AvatarCount = 0;
  return q + 1;
}

// What a sequence just taken did, in the memo's form; one with reverse video is not kept, nor
// a clear, which acts on the cells.
void LocalScreen::Remember(std::uint64_t key, std::uint8_t final, const CsiNumbers& n) {
  SequenceEffect effect;
  effect.key = key;
  switch (final) {
    case 'm':
      if (n.reverses) return;
      effect.keep = n.count == 0 ? 0x00 : n.fromAll;
      effect.set = n.count == 0 ? attributes_.After(0, 0) : n.fromNone;
      break;
    case 'H':
    case 'f':
      effect.rowKept = 0;
      effect.row = Byte(CsiNumbers::OrOne(n.first) + state_.WinTop - 1);
      effect.columnKept = 0;
      effect.column = Byte(CsiNumbers::OrOne(n.second) + state_.WinLeft - 1);
      break;
    case 'C':
      effect.column = Byte(CsiNumbers::OrOne(n.first));
      break;
    default:  // a clear is an action on the cells, not a change of the state
      return;
  }
  memo_.Keep(effect);
}

inline void LocalScreen::ApplyEffect(const SequenceEffect& e) {
  LocalScreenState& s = state_;
  s.CurrentAttribute = static_cast<std::uint8_t>((s.CurrentAttribute & e.keep) | e.set);
  s.CursorRow = std::min((s.CursorRow & e.rowKept) + e.row, s.WinBottom);
  s.CursorColumn = std::min((s.CursorColumn & e.columnKept) + e.column, s.WinRight);
}

// The commonest finals, done as AnsiFinal does them; false, with nothing changed, for others.
bool LocalScreen::TakeCsiFinal(std::uint8_t code, CsiNumbers& n) {
  LocalScreenState& s = state_;
  switch (code) {
    case 'm':
      StoreCsiNumber(n, attributes_);
      s.CurrentAttribute = n.count == 0 ? attributes_.After(s.CurrentAttribute, 0) : n.attribute;
      return true;
    case 'H':
    case 'f':
      StoreCsiNumber(n, attributes_);
      s.CursorRow = std::min(CsiNumbers::OrOne(n.first) + s.WinTop - 1, s.WinBottom);
      s.CursorColumn = std::min(CsiNumbers::OrOne(n.second) + s.WinLeft - 1, s.WinRight);
      return true;
    case 'C':
      StoreCsiNumber(n, attributes_);
      s.CursorColumn = std::min(s.CursorColumn + CsiNumbers::OrOne(n.first), s.WinRight);
      return true;
    case 'J':
      ClearWindow();
      return true;
    case 'K':
      BlankToRightEdge();
      return true;
    default:
      return false;
  }
}

// From the ESC at `p`, every byte by the byte rules until the sequence has ended (or the text
// has); where the text goes on.
const char* LocalScreen::SequenceByteByByte(const char* p, const char* end) {
  do {
    PutChar(static_cast<std::uint8_t>(*p++));
  } while (p < end && state_.SeqState != SeqState::Text);
  return p;
}

void LocalScreen::PutLongerText(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    if (state_.SeqState == SeqState::Text && !state_.InsertMode) {
      const auto code = static_cast<std::uint8_t>(*p);
      if (!IsTextControl(code)) {
        p = WritePlainRun(p, end);
        continue;
      }
      if (code == kEscape && end - p > 1 && p[1] == '[' && state_.MusicState == MusicState::None) {
        p = TakeCsi(p, end);
        continue;
      }
      // The line end of every printed line, as the text rule takes it.
      if (code == kCarriageReturn) {
        state_.CursorColumn = state_.WinLeft;
        ++p;
        continue;
      }
      if (code == kLineFeed) {
        LineFeed();
        ++p;
        continue;
      }
    }
    PutChar(static_cast<std::uint8_t>(*p++));
  }
}

}  // namespace pollwright
