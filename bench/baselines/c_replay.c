/* Sends a recorded byte stream on the caller's line (descriptor 3), as a trivial C program
 * doing a door's output would: it writes it all at start, then waits until the line closes.
 * Usage: c_replay FILE once */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "write_all.h"

static int line = 3;

static int ReadKey(void) {
  char key;
  return read(line, &key, 1) == 1 ? 0 : -1;
}

static char* ReadFile(const char* path, size_t* size) {
  const int fd = open(path, O_RDONLY);
  struct stat status;
  if (fd < 0 || fstat(fd, &status) != 0) return NULL;
  char* bytes = malloc((size_t)status.st_size + 1);
  *size = (size_t)read(fd, bytes, (size_t)status.st_size);
  close(fd);
  return bytes;
}

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  size_t size = 0;
  char* bytes = ReadFile(argv[1], &size);
  if (bytes == NULL) return 1;
  if (strcmp(argv[2], "once") != 0) return 2;
  if (WriteAll(line, bytes, size) != 0) return 1;
  while (ReadKey() == 0) {
  }
  return 0;
}
