/* A C read-and-compare of every vote record. */
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "baselines.h"

/* Loads the file with a single read, then tallies it in one pass. The counts are added to
   `counters`, which is not cleared here, so the caller sets it to zero first. */
int CountVotesC(const char* path, int counters[6]) {
  const int fd = open(path, O_RDONLY);
  struct stat status;
  if (fd < 0 || fstat(fd, &status) != 0) return -1;
  char* bytes = malloc((size_t)status.st_size);
  const ssize_t size = read(fd, bytes, (size_t)status.st_size);
  close(fd);
  int records = 0;
  /* A tail shorter than a record is left out: 70 bytes give 2 records. */
  for (ssize_t at = 0; at + 31 <= size; at += 31, ++records) {
    const char digit = bytes[at + 30];
    if (digit >= '1' && digit <= '6') ++counters[digit - '1'];
  }
  free(bytes);
  return records;
}
