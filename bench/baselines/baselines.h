/* The C baselines measured in the same process as the door's own code. */
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Reads the vote file at `path` whole and counts the records whose digit (byte 31 of each
 * 31-byte record) is '1' to '6' into counters[0..5]; the record count, or -1. */
int CountVotesC(const char* path, int counters[6]);

/* The cheapest pass over a screen stream that still looks at it: finds each ESC with memchr
 * and copies the text between into `out`; the bytes copied. */
size_t ScanAndCopyC(const unsigned char* in, size_t size, unsigned char* out);

/* Formats 23 rows of 80 cells (character, PC attribute pairs) as a terminal needs them when
 * every cell changes: a cursor move per row, a colour sequence and the UTF-8 glyph per cell
 * (`glyphs` gives the UTF-8 text of each code page 437 byte); the bytes written to `out`. */
size_t FormatCellsC(const unsigned char* cells, const char* const glyphs[256], char* out);

#ifdef __cplusplus
}
#endif
