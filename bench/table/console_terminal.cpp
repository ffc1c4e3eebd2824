// The console row: Present of two screens in turn (every cell of rows 1-23 a new glyph in
// other colours than its neighbours) against the C formatter writing the same change, each
// the median of many rounds of the thread's processor time.
#include "bench/table/console_terminal.h"

#include <array>
#include <string>

#include "bench/baselines/baselines.h"
#include "bench/drained_terminal.h"
#include "charset/cp437_glyphs.h"

namespace pollwright::bench {
namespace {

constexpr int kPresents = 400;

// The UTF-8 text of each code page 437 glyph.
std::array<std::string, 256> GlyphTexts() {
  std::array<std::string, 256> texts;
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t c = Cp437Glyph(static_cast<std::uint8_t>(byte));
    std::string& t = texts[static_cast<std::size_t>(byte)];
    if (c < 0x80) {
      t = std::string(1, static_cast<char>(c));
    } else if (c < 0x800) {
      t = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      t = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
           static_cast<char>(0x80 | (c & 0x3F))};
    }
  }
  return texts;
}

std::array<unsigned char, 23 * 80 * 2> CellBytes(const TextScreen& screen) {
  std::array<unsigned char, 23 * 80 * 2> cells{};
  for (int row = 1; row <= 23; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const Cell cell = screen.At(row, column);
      const std::size_t at = static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2);
      cells[at] = cell.character;
      cells[at + 1] = cell.attribute;
    }
  }
  return cells;
}

double CFormatterSeconds(const TextScreen (&screens)[2], int terminal) {
  const std::array<std::string, 256> texts = GlyphTexts();
  std::array<const char*, 256> glyphs{};
  for (std::size_t i = 0; i < 256; ++i) glyphs[i] = texts[i].c_str();
  const auto cells = std::array{CellBytes(screens[0]), CellBytes(screens[1])};
  std::string out(23 * 80 * 32, '\0');
  bool written = true;
  const double median = MedianCpuSeconds(kPresents, [&](int round) {
    const std::size_t size = FormatCellsC(cells[round % 2].data(), glyphs.data(), out.data());
    written = written && write(terminal, out.data(), size) >= 0;
  });
  return written ? median : -1;
}

}  // namespace

TableRow ConsoleRow() {
  TableRow row{"Full 80x23 console change, a new colour in every cell", 0, 0, "ms cpu", "< 1 ms"};
  DrainedTerminal terminal;
  std::string error;
  const auto console = terminal.OpenConsole(error);
  if (!console) return row;
  const TextScreen screens[2] = {FilledScreen(0, 1), FilledScreen(1, 1)};
  console->Present(screens[1]);
  row.ours =
      MedianCpuSeconds(kPresents, [&](int round) { console->Present(screens[round % 2]); }) * 1e3;
  console->Close();
  row.baseline = CFormatterSeconds(screens, terminal.Slave()) * 1e3;
  row.met = row.ours > 0 && row.ours < 1.0;
  return row;
}

}  // namespace pollwright::bench
