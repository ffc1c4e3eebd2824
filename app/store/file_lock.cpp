// Whole-file locks, waited for without limit or up to a time: a bounded wait blocks in the
// kernel as the unbounded one does, woken at short intervals by a timer signal to look at the
// clock, and puts the signal's disposition and the timer back as it found them.
#include "app/store/file_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>

#include <cerrno>

namespace pollwright {
namespace {

// How often a bounded wait wakes to see whether its time is up.
constexpr suseconds_t kWakeMicroseconds = 50'000;

struct flock WholeFile(short type) {
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  return lock;
}

int WaitWithoutLimit(int descriptor, struct flock& lock) {
  while (::fcntl(descriptor, F_OFD_SETLKW, &lock) < 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

// Only interrupts the blocked fcntl; the loop around it looks at the clock.
void WakeUp(int) {}

int WaitWithLimit(int descriptor, struct flock& lock, std::chrono::milliseconds limit) {
  if (::fcntl(descriptor, F_OFD_SETLK, &lock) == 0) return 0;
  if (errno != EAGAIN && errno != EACCES && errno != EINTR) return errno;
  struct sigaction wake = {};
  wake.sa_handler = WakeUp;  // no SA_RESTART: the signal ends the blocked fcntl
  sigemptyset(&wake.sa_mask);
  struct sigaction previous = {};
  ::sigaction(SIGALRM, &wake, &previous);
  const struct itimerval tick = {{0, kWakeMicroseconds}, {0, kWakeMicroseconds}};
  struct itimerval previousTimer = {};
  ::setitimer(ITIMER_REAL, &tick, &previousTimer);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int result = 0;
  while (::fcntl(descriptor, F_OFD_SETLKW, &lock) < 0) {
    if (errno != EINTR) {
      result = errno;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      result = ETIMEDOUT;
      break;
    }
  }
  ::setitimer(ITIMER_REAL, &previousTimer, nullptr);
  ::sigaction(SIGALRM, &previous, nullptr);
  return result;
}

}  // namespace

int SetWholeFileLock(int descriptor, short type, LockWait wait) {
  struct flock lock = WholeFile(type);
  if (type == F_UNLCK) return ::fcntl(descriptor, F_OFD_SETLK, &lock) < 0 ? errno : 0;
  if (!wait) return WaitWithoutLimit(descriptor, lock);
  return WaitWithLimit(descriptor, lock, *wait);
}

}  // namespace pollwright
