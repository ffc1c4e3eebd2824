// The character-set stages on a real line (the BBS's socket): the caller's UTF-8 read as code
// page 437 also when a character arrives in two reads, a lone start of a sequence given up as
// the byte it is after the hold, a purge that forgets a held start, and the door's text sent as
// UTF-8 glyphs only when asked for.
#include "serial/utf8_line_stages.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "serial/descriptor_line_port.h"
#include "serial/line_fixture.h"
#include "support/wait_until.h"

namespace pollwright::testing {
namespace {

using namespace std::chrono_literals;

class CharsetLine {
 public:
  explicit CharsetLine(Charset charset) {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
      throw std::runtime_error("socketpair");
    }
    far_ = pair[0];
    near_ = pair[1];
    std::string error;
    std::unique_ptr<LinePort> port = DescriptorLinePort::Open({near_, near_}, error);
    if (!port) throw std::runtime_error("line did not open: " + error);
    port_ = WithCallerCharset(std::move(port), charset);
  }
  ~CharsetLine() {
    port_->Close();
    close(near_);
    close(far_);
  }
  CharsetLine(const CharsetLine&) = delete;
  CharsetLine& operator=(const CharsetLine&) = delete;

  LinePort& Port() { return *port_; }
  void FarWrite(std::string_view bytes) { WriteToFd(far_, bytes); }
  std::string FarRead(std::size_t count) { return ReadFromFd(far_, count); }

  // What the door reads until `count` bytes have come (bounded).
  std::string DoorRead(std::size_t count) {
    std::string got;
    WaitUntil([&] { return got.size() >= count; },
              [&] {
                while (got.size() < count && port_->DataWaiting()) {
                  got += static_cast<char>(port_->ReadByte());
                }
                pollfd p{near_, POLLIN, 0};
                poll(&p, 1, 10);
              });
    return got;
  }
  // Waits until the socket's bytes have been taken into the port and decided on.
  void Settle() {
    pollfd p{near_, POLLIN, 0};
    WaitUntil([&] { return poll(&p, 1, 0) == 0; }, [&] { port_->DataWaiting(); });
  }

 private:
  int far_ = -1;
  int near_ = -1;
  std::unique_ptr<LinePort> port_;
};

TEST(Utf8InputStage, ACharacterSplitAcrossReadsIsOneByte) {
  CharsetLine line(Charset::Cp437);
  line.FarWrite("Caf\xc3");
  EXPECT_EQ(line.DoorRead(3), "Caf");
  line.Settle();
  EXPECT_FALSE(line.Port().DataWaiting()) << "the start of the character is held";
  line.FarWrite("\xa9 \xe2\x95");
  EXPECT_EQ(line.DoorRead(2), "\x82 ");
  line.Settle();
  EXPECT_FALSE(line.Port().DataWaiting()) << "two bytes of three are held";
  line.FarWrite("\x94!");
  EXPECT_EQ(line.DoorRead(2), "\xc9!");
}

TEST(Utf8InputStage, ALoneStartIsItsOwnByteOnceTheHoldRunsOut) {
  CharsetLine line(Charset::Cp437);
  const auto sent = std::chrono::steady_clock::now();
  line.FarWrite("\xc3");
  EXPECT_EQ(line.DoorRead(1), "\xc3");
  EXPECT_GE(std::chrono::steady_clock::now() - sent, Utf8ToCp437::kHoldLimit)
      << "given up before the rest could follow";
}

TEST(Utf8InputStage, PurgeForgetsAHeldStart) {
  CharsetLine line(Charset::Cp437);
  line.FarWrite("\xe2\x82");
  line.Settle();
  line.Port().PurgeInput();
  line.FarWrite(
      "\xac"
      "x");
  EXPECT_EQ(line.DoorRead(2),
            "\xac"
            "x");
}

TEST(Utf8OutputStage, TheDoorsTextGoesOutInTheCallersCharacterSet) {
  const std::string text = "\x1b[1;36m\xc9\xcd\xbb Caf\x82 \xab\x07\x7f\r\n";
  {
    CharsetLine line(Charset::Utf8);
    line.Port().SendText(text);
    line.Port().Flush();
    const std::string utf8 =
        "\x1b[1;36m\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97 Caf\xc3\xa9 \xc2\xbd\x07\x7f\r\n";
    EXPECT_EQ(line.FarRead(utf8.size()), utf8);
  }
  {
    CharsetLine line(Charset::Cp437);
    line.Port().SendText(text);
    line.Port().Flush();
    EXPECT_EQ(line.FarRead(text.size()), text) << "code page 437 goes out as it is";
  }
}

}  // namespace
}  // namespace pollwright::testing
