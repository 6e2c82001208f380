/* A test's clock shim (LD_PRELOAD): the wall clock and the boot clock run ahead by the
   milliseconds stored in the file named by LW_CLOCK_SHIFT_FILE (a little-endian int64, read
   through a shared mapping, so the test moves them while the program runs); the monotonic
   clock, which leaves out time asleep, is left alone. That is what a suspend looks like to
   a program that was asleep through it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

static volatile int64_t* shift_ms;
static int (*real_clock_gettime)(clockid_t, struct timespec*);

static int64_t Shift(void) {
  if (!shift_ms) {
    const char* path = getenv("LW_CLOCK_SHIFT_FILE");
    int fd = path ? open(path, O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0) return 0;
    void* p = mmap(NULL, sizeof(int64_t), PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    if (p == MAP_FAILED) return 0;
    shift_ms = (volatile int64_t*)p;
  }
  return __atomic_load_n(shift_ms, __ATOMIC_RELAXED);
}

static void Add(struct timespec* ts, int64_t ms) {
  ts->tv_sec += ms / 1000;
  ts->tv_nsec += (ms % 1000) * 1000000;
  if (ts->tv_nsec >= 1000000000) { ts->tv_sec += 1; ts->tv_nsec -= 1000000000; }
  if (ts->tv_nsec < 0) { ts->tv_sec -= 1; ts->tv_nsec += 1000000000; }
}

int clock_gettime(clockid_t id, struct timespec* ts) {
  if (!real_clock_gettime) real_clock_gettime = dlsym(RTLD_NEXT, "clock_gettime");
  const int r = real_clock_gettime(id, ts);
  if (r == 0 && (id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE || id == CLOCK_BOOTTIME ||
                 id == CLOCK_REALTIME_ALARM || id == CLOCK_BOOTTIME_ALARM))
    Add(ts, Shift());
  return r;
}

int gettimeofday(struct timeval* tv, void* tz) {
  (void)tz;
  struct timespec ts;
  if (clock_gettime(CLOCK_REALTIME, &ts) != 0) return -1;
  if (tv) { tv->tv_sec = ts.tv_sec; tv->tv_usec = ts.tv_nsec / 1000; }
  return 0;
}

time_t time(time_t* out) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  if (out) *out = ts.tv_sec;
  return ts.tv_sec;
}
