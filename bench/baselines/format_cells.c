/* A whole changed screen as terminal bytes, the least a console can send for it. */
#include <stdio.h>
#include <string.h>

#include "baselines.h"

/* Turns character and attribute pairs into ANSI colour sequences and glyphs. PC colours keep blue
   in bit 0 and red in bit 2, ANSI the reverse, so PC 1 becomes 4. */
static const int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

size_t FormatCellsC(const unsigned char* cells, const char* const glyphs[256], char* out) {
  size_t at = 0;
  for (int row = 0; row < 23; ++row) {
    at += (size_t)sprintf(out + at, "\033[%dH", row + 1);
    for (int column = 0; column < 80; ++column) {
      const unsigned char character = cells[(row * 80 + column) * 2];
      const unsigned char attribute = cells[(row * 80 + column) * 2 + 1];
      /* Attribute 0x1E gives 1;33;44; 22 ends the boldness a previous cell set. */
      at += (size_t)sprintf(out + at, "\033[%d;%d;%dm", (attribute & 8) ? 1 : 22,
                            30 + kAnsiOfPc[attribute & 7], 40 + kAnsiOfPc[(attribute >> 4) & 7]);
      const size_t length = strlen(glyphs[character]);
      memcpy(out + at, glyphs[character], length);
      at += length;
    }
  }
  return at;
}
