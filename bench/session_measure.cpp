// Measures the live door from outside, as a caller and the sysop would meet it: the processor
// time an idle door uses while it waits at a key prompt, how fast a key from the caller is
// echoed, and the door's peak memory. Prints the figures beside their targets.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/door_process.h"
#include "support/process_readings.h"

namespace {

using namespace std::chrono_literals;
using pollwright::testing::DoorDirectory;
using pollwright::testing::DoorProcess;
using pollwright::testing::ProcessStatusNumber;

// User plus system time of a process, in seconds, from /proc.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string content((std::istreambuf_iterator<char>(in)), {});
  const std::size_t close = content.rfind(')');
  std::istringstream fields(content.substr(close + 2));
  std::string skip;
  for (int i = 0; i < 11; ++i) fields >> skip;  // state .. cmajflt
  long utime = 0, stime = 0;
  fields >> utime >> stime;
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool Expect(bool ok, const char* what) {
  if (!ok) std::cerr << "measurement failed: " << what << '\n';
  return ok;
}

}  // namespace

int main() {
  DoorDirectory directory("measure");
  directory.WriteScreens();
  directory.WriteDoorSys("DOOR.SYS", 2, "JANE DOE", 60, true);
  directory.WriteConfig("JOHN SYSOP", "Welcome!", (directory.Path() / "door.sys").string());
  DoorProcess door(directory);

  if (!Expect(door.WaitForCaller("FIRST TITLE SCREEN"), "title screen")) return 1;
  door.CallerTypes(" ");
  if (!Expect(door.WaitForCaller("SECOND TITLE SCREEN"), "second title screen")) return 1;
  door.CallerTypes(" ");
  if (!Expect(door.WaitForCaller("(A)dd A Topic"), "main menu")) return 1;

  // Idle at the menu's key prompt for ten seconds.
  const double cpuBefore = ProcessCpuSeconds(door.Pid());
  const auto wallBefore = std::chrono::steady_clock::now();
  door.WaitFor([] { return false; }, 10s);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
  const double idleCpuPercent = 100.0 * (ProcessCpuSeconds(door.Pid()) - cpuBefore) / wall;

  // Echo at the topic editor: a character, then a backspace to rub it out again.
  door.CallerTypes("a");
  if (!Expect(door.WaitForCaller("Add a new topic?"), "add prompt")) return 1;
  door.CallerTypes("y");
  if (!Expect(door.WaitForCaller("Enter your topic:"), "topic prompt")) return 1;
  door.WaitFor([] { return false; }, 200ms);
  std::vector<double> latencies;
  const int rounds = 500;
  for (int i = 0; i < rounds; ++i) {
    const std::string key = (i % 2 == 0) ? "x" : "\b";
    const std::string expected = (i % 2 == 0) ? "x" : "\b \b";
    const std::size_t before = door.CallerBytes().size();
    const auto sent = std::chrono::steady_clock::now();
    door.CallerTypes(key);
    const bool echoed = door.WaitFor(
        [&] { return door.CallerBytes().find(expected, before) != std::string::npos; }, 2s);
    if (!Expect(echoed, "echo")) return 1;
    latencies.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
  }
  std::sort(latencies.begin(), latencies.end());
  const double p50 = latencies[latencies.size() / 2];
  const double p99 = latencies[latencies.size() * 99 / 100];

  const long peakKb = ProcessStatusNumber(door.Pid(), "VmHWM:");

  std::printf("idle door at a key prompt: %.2f%% of one core over %.1f s (target < 1%%)\n",
              idleCpuPercent, wall);
  std::printf("caller's key echoed: p50 %.3f ms, p99 %.3f ms over %d keys (target p99 < 2 ms)\n",
              p50, p99, rounds);
  std::printf("peak memory: %.2f MB resident (target < 8 MB)\n",
              static_cast<double>(peakKb) / 1024.0);
  door.SysopTypes("\x1bx");
  door.WaitForExit();
  const bool met = idleCpuPercent < 1.0 && p99 < 2.0 && peakKb > 0 && peakKb < 8 * 1024;
  std::printf("%s\n", met ? "all targets met" : "TARGETS MISSED");
  return met ? 0 : 1;
}
