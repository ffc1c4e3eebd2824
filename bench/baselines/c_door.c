/* The smallest door that does the live door's job at a prompt, for comparison: it shows a
 * prompt on the caller's line (descriptor 3), echoes each key (a backspace as BS space BS),
 * and otherwise sleeps until the next minute, when a door's minutes-left display would
 * change. */
#include <errno.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

static int MillisecondsToNextMinute(void) {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  long into = (long)(now.tv_sec % 60) * 1000 + now.tv_nsec / 1000000;
  return (int)(60000 - into);
}

int main(void) {
  const int line = 3;
  static const char prompt[] = "Your choice: ";
  if (write(line, prompt, sizeof prompt - 1) < 0) return 1;
  for (;;) {
    struct pollfd ready = {line, POLLIN, 0};
    if (poll(&ready, 1, MillisecondsToNextMinute()) <= 0) continue;
    char key;
    const ssize_t n = read(line, &key, 1);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return 0;
    if (n < 0) continue;
    if (key == '\b') {
      if (write(line, "\b \b", 3) < 0) return 1;
    } else if (write(line, &key, 1) < 0) {
      return 1;
    }
  }
}
