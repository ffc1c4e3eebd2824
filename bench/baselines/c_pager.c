/* The smallest pager that does the door's topic listing job, for comparison: at each key it
 * lists every topic of a topic file (455-byte records, the text at bytes 30 to 94) in pages of
 * ten on the caller's line (descriptor 3), in the door's bytes: the work area blanked (each row
 * cursor-placed and overwritten with 72 spaces, then a line end), each topic placed and printed
 * in its colours, "More?(Y/N)" after every tenth, "Press a key..." at the end. It reads the
 * records of a page with one read, sends a page with one write, and waits for each key as a
 * door must: with a time-out, the time the caller has left, looked up on the clock at every
 * wait. Y goes on, N stops, other keys are ignored; the key after "Press a key..." starts the
 * next listing. It ends when the line closes or the time is up.
 * Usage: c_pager TOPICS.DAT SECONDS */
#define _GNU_SOURCE
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "write_all.h"

enum { kRecord = 455, kTextAt = 30, kTextWidth = 65, kPerPage = 10 };

static const int line = 3;

/* The next key, upper-cased; -1 when the line has closed or the time is up. */
static int ReadKey(time_t deadline) {
  for (;;) {
    const time_t left = deadline - time(NULL);
    if (left <= 0) return -1;
    struct pollfd ready = {line, POLLIN, 0};
    const int n = poll(&ready, 1, (int)(left * 1000));
    if (n < 0) return -1;
    if (n == 0) continue;
    char key;
    if (read(line, &key, 1) != 1) return -1;
    return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
  }
}

static int YesOrNo(time_t deadline) {
  for (;;) {
    const int key = ReadKey(deadline);
    if (key < 0 || key == 'Y' || key == 'N') return key;
  }
}

static size_t Put(char* out, const char* text) {
  const size_t size = strlen(text);
  memcpy(out, text, size);
  return size;
}

/* The decimal digits of `n` (0 or more). */
static size_t PutNumber(char* out, long n) {
  char digits[20];
  size_t count = 0;
  do {
    digits[count++] = (char)('0' + n % 10);
    n /= 10;
  } while (n > 0);
  for (size_t i = 0; i < count; ++i) out[i] = digits[count - 1 - i];
  return count;
}

/* ESC [ row ; column H */
static size_t PutCursorTo(char* out, int row, int column) {
  size_t size = Put(out, "\x1b[");
  size += PutNumber(out + size, row);
  out[size++] = ';';
  size += PutNumber(out + size, column);
  out[size++] = 'H';
  return size;
}

/* The same every page, so made once. */
static size_t ClearWorkArea(char* out) {
  size_t size = 0;
  for (int row = 7; row <= 18; ++row) {
    size += PutCursorTo(out + size, row, 5);
    memset(out + size, ' ', 72);
    size += 72;
  }
  return size + Put(out + size, "\r\n");
}

static size_t TopicLine(char* out, int row, long number, const char* record, size_t have) {
  size_t size = PutCursorTo(out, row, 6);
  size += Put(out + size, "\x1b[34m(\x1b[1m\x1b[36m");
  if (number < 10 || number > 99) out[size++] = ' ';
  size += PutNumber(out + size, number);
  size += Put(out + size, "\x1b[34m) \x1b[1m\x1b[32m");
  const size_t text = have > kTextAt ? have - kTextAt : 0;
  const size_t kept = text < kTextWidth ? text : kTextWidth;
  memcpy(out + size, record + kTextAt, kept);
  memset(out + size + kept, ' ', kTextWidth - kept);
  size += kTextWidth;
  return size + Put(out + size, "\r\n");
}

/* One listing from topic 1; -1 when the line has closed or the time is up. */
static int ListTopics(int topics, long count, time_t deadline, const char* clear, size_t cleared) {
  char out[4096];
  char records[kPerPage * kRecord];
  memcpy(out, clear, cleared);
  size_t size = cleared;
  for (long first = 1; first <= count; first += kPerPage) {
    const ssize_t got = pread(topics, records, sizeof records, (first - 1) * kRecord);
    if (got <= 0) return -1;
    for (int k = 0; k < kPerPage && first + k <= count; ++k) {
      const ssize_t at = (ssize_t)k * kRecord;
      const size_t have = got > at ? (size_t)(got - at) : 0;
      size += TopicLine(out + size, 8 + k, first + k, records + at, have);
    }
    if (first + kPerPage - 1 > count) break;
    size += Put(out + size, "\x1b[18;35H\x1b[1m\x1b[34mMore?(Y/N)\r\n");
    if (WriteAll(line, out, size) != 0) return -1;
    const int key = YesOrNo(deadline);
    if (key < 0) return -1;
    if (key == 'N') return 0;
    memcpy(out, clear, cleared);
    size = cleared;
  }
  size += Put(out + size, "\x1b[18;33H\x1b[1m\x1b[35mPress a key...\r\n");
  return WriteAll(line, out, size);
}

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const int topics = open(argv[1], O_RDONLY);
  struct stat status;
  if (topics < 0 || fstat(topics, &status) != 0) return 1;
  /* The door's rounding rule: a last record counts when at least half of it is there. */
  long count = (long)((status.st_size + kRecord / 2) / kRecord);
  if (count > 32767) count = 32767;
  const time_t deadline = time(NULL) + atol(argv[2]);
  char clear[1024];
  const size_t cleared = ClearWorkArea(clear);
  while (ReadKey(deadline) >= 0) {
    if (ListTopics(topics, count, deadline, clear, cleared) != 0) return 0;
  }
  return 0;
}
