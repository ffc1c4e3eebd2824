/* What the C baselines that send on the caller's line share: a write of every byte. */
#ifndef POLLWRIGHT_BENCH_WRITE_ALL_H
#define POLLWRIGHT_BENCH_WRITE_ALL_H

#include <stddef.h>
#include <unistd.h>

/* Writes all `size` bytes to `fd`; -1 when the descriptor stops taking them. */
static inline int WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n <= 0) return -1;
    bytes += n;
    size -= (size_t)n;
  }
  return 0;
}

#endif
