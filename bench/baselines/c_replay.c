/* Sends a recorded byte stream on the caller's line (descriptor 3), as a trivial C program
 * doing a door's output would: "once" writes it all at start; "pages" waits for a key, then
 * writes up to and including each occurrence of the marker and waits for a key after each,
 * and starts over at the next key. Then it waits until the line closes.
 * Usage: c_replay FILE once|pages [MARKER] */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int line = 3;

static int WriteAll(const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = write(line, bytes, size);
    if (n <= 0) return -1;
    bytes += n;
    size -= (size_t)n;
  }
  return 0;
}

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

static int SendPages(const char* bytes, size_t size, const char* marker) {
  const size_t markerSize = strlen(marker);
  if (ReadKey() != 0) return -1;
  const char* end = bytes + size;
  while (bytes < end) {
    const char* at = memmem(bytes, (size_t)(end - bytes), marker, markerSize);
    const char* stop = at ? at + markerSize : end;
    if (WriteAll(bytes, (size_t)(stop - bytes)) != 0) return -1;
    bytes = stop;
    if (at && ReadKey() != 0) return -1;
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  size_t size = 0;
  char* bytes = ReadFile(argv[1], &size);
  if (bytes == NULL) return 1;
  if (strcmp(argv[2], "pages") == 0) {
    while (SendPages(bytes, size, argc > 3 ? argv[3] : "\n") == 0) {
    }
    return 0;
  }
  if (WriteAll(bytes, size) != 0) return 1;
  while (ReadKey() == 0) {
  }
  return 0;
}
