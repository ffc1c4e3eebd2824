// The scripted call, both ends.
#include "bench/telnet_call.h"

#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <ctime>
#include <memory>
#include <random>
#include <span>
#include <thread>

#include "serial/descriptor_line_port.h"
#include "serial/telnet/telnet_stream.h"
#include "tests/support/loaded_telnet.h"

namespace pollwright::bench {

using namespace std::string_literals;

const std::string kClientOpening =
    "\xff\xfd\x26\xff\xfb\x26\xff\xfd\x03\xff\xfb\x18\xff\xfb\x1f\xff\xfb\x20\xff\xfb\x21"
    "\xff\xfb\x22\xff\xfb\x27\xff\xfd\x05\xff\xfd\x01\xff\xfb\x03\xff\xfd\x00\xff\xfb\x00"
    "\xff\xfa\x18\x00XTERM\xff\xf0\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0"s;

namespace {

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A screen of ANSI art: colour changes and runs of block and line glyphs on 23 rows, and on
// each row one 0xFF byte (the PC character set's blank glyph, which art uses now and then);
// one text per row.
std::vector<std::string> ArtScreen(std::mt19937& random) {
  static constexpr char kGlyphs[] = "\xb0\xb1\xb2\xdb\xdc\xdf\xc4\xcd\xba";
  std::vector<std::string> rows{"\x1b[0m\x1b[2J\x1b[H"};
  for (int row = 1; row <= 23; ++row) {
    std::string line = "\x1b[" + std::to_string(row) + ";1H";
    const int blank = static_cast<int>(random() % 79);
    for (int column = 0; column < 79;) {
      line += "\x1b[" + std::to_string(30 + random() % 8) + ";" +
              std::to_string(40 + random() % 8) + "m";
      const int run = 1 + static_cast<int>(random() % 12);
      line.append(static_cast<std::size_t>(run), kGlyphs[random() % (sizeof kGlyphs - 1)]);
      if (blank >= column && blank < column + run) line.push_back('\xff');
      column += run;
    }
    rows.push_back(line + "\r\n");
  }
  return rows;
}

// The caller's side: reads everything, and types the next key once the door has echoed the
// last one (the first once the screens are in, with the client's opening before it).
void FarEnd(int fd, const CallScript& call) {
  std::size_t received = 0;
  int sent = 0;
  std::array<char, 65536> buffer;
  while (sent < kCallKeys || received < call.screenWire + call.answerWire + kCallKeys) {
    const std::size_t echoed = sent == 0 ? 0 : call.answerWire + static_cast<std::size_t>(sent);
    if (sent < kCallKeys && received >= call.screenWire + echoed) {
      std::string key(1, call.keys[static_cast<std::size_t>(sent)]);
      if (sent == 0 && call.telnet) key = kClientOpening + key;
      if (write(fd, key.data(), key.size()) < 0) return;
      ++sent;
    }
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) return;
    const ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n <= 0) return;
    received += static_cast<std::size_t>(n);
  }
}

// False when the far end stopped answering.
bool DoorSide(DescriptorLinePort& port, const CallScript& call) {
  for (const auto& screen : call.screens) {
    for (const std::string& row : screen) port.SendText(row);
    port.Flush();
  }
  for (int i = 0; i < kCallKeys; ++i) {
    while (!port.DataWaiting()) {
      pollfd p{port.Descriptor(), POLLIN, 0};
      if (poll(&p, 1, 1000) <= 0) return false;
      port.InputMayHaveArrived();  // as the door's wait tells the line
    }
    const char key = static_cast<char>(port.ReadByte());
    port.SendText(std::string_view(&key, 1));
    port.Flush();
  }
  return true;
}

double RunCallOnOneProcessor(const CallScript& script);

}  // namespace

CallScript MakeCallScript(bool telnet) {
  CallScript call;
  call.telnet = telnet;
  std::mt19937 random(7);
  for (int i = 0; i < kCallScreens; ++i) call.screens.push_back(ArtScreen(random));
  for (int i = 0; i < kCallKeys; ++i) call.keys.push_back(static_cast<char>('a' + random() % 26));
  TelnetStream stream(testing::LoadedTelnet());
  std::string wire;
  if (telnet) stream.Start(wire);
  for (const auto& screen : call.screens) {
    for (const std::string& row : screen) {
      if (telnet) {
        stream.Send(row, wire);
      } else {
        wire += row;
      }
    }
  }
  call.screenWire = wire.size();
  std::string data;
  std::string answers;
  const auto opening = reinterpret_cast<const std::uint8_t*>(kClientOpening.data());
  if (telnet) stream.Receive(std::span(opening, kClientOpening.size()), data, answers);
  call.answerWire = answers.size();
  return call;
}

double RunCall(const CallScript& script) {
  // Both ends on the processor this thread is on: the far end's thread inherits it, and a call
  // is not spread over whichever processors happen to be free.
  cpu_set_t here;
  CPU_ZERO(&here);
  CPU_SET(sched_getcpu(), &here);
  cpu_set_t before;
  sched_getaffinity(0, sizeof before, &before);
  sched_setaffinity(0, sizeof here, &here);
  const double seconds = RunCallOnOneProcessor(script);
  sched_setaffinity(0, sizeof before, &before);
  return seconds;
}

namespace {

double RunCallOnOneProcessor(const CallScript& script) {
  std::array<int, 2> ends{};
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0) return -1;
  std::thread far(FarEnd, ends[1], std::cref(script));
  const double start = ThreadSeconds();
  std::string error;
  auto port = DescriptorLinePort::Open({ends[0], ends[0]}, error);
  if (script.telnet) port->UseFraming(std::make_unique<TelnetStream>(testing::LoadedTelnet()));
  const bool ended = DoorSide(*port, script);
  port->Close();
  const double spent = ThreadSeconds() - start;
  far.join();
  close(ends[0]);
  close(ends[1]);
  return ended ? spent : -1;
}

}  // namespace

std::size_t CallBytes(const CallScript& script) {
  return script.screenWire + script.answerWire + 2 * script.keys.size();
}

}  // namespace pollwright::bench
