/* memchr for each ESC, memcpy for the text between. */
#include <string.h>

#include "baselines.h"

/* Copies the runs between ESC bytes and drops only the ESC itself: ESC [1mA leaves the 4 bytes
   [1mA. Without any ESC, `out` receives all `size` bytes. */
size_t ScanAndCopyC(const unsigned char* in, size_t size, unsigned char* out) {
  const unsigned char* end = in + size;
  size_t copied = 0;
  while (in < end) {
    const unsigned char* escape = memchr(in, 27, (size_t)(end - in));
    const unsigned char* stop = escape ? escape : end;
    memcpy(out + copied, in, (size_t)(stop - in));
    copied += (size_t)(stop - in);
    in = escape ? escape + 1 : end;
  }
  return copied;
}
