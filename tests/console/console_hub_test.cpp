// The door's side of the console socket with real sockets: watchers get the screen and its
// changes, their keys read as the keyboard's, the shell goes where Alt-J came from, and no
// watcher can make the door wait.
#include "doorkit/platform/console_hub.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "doorkit/platform/console_client.h"
#include "doorkit/platform/console_socket.h"
#include "doorkit/platform/run_directory.h"
#include "doorkit/platform/sysop_console.h"

namespace pollwright {
namespace {

class CountingShell final : public CommandShell {
 public:
  std::string Refusal() const override { return refusal; }
  void RunCommandInterpreter() override { ++runs; }
  std::string refusal;
  int runs = 0;
};

// A terminal console that has one key to give when told to, and counts its suspensions.
class FakeTerminal final : public SysopConsole {
 public:
  void Present(const TextScreen&) override {}
  void Suspend() override { ++suspended; }
  void Resume() override {}
  void Close() override {}
  bool LocalKeyWaiting() override { return !key.empty(); }
  std::string LocalKeyText() override { return std::exchange(key, {}); }
  bool AltKeyDown() override { return key.size() == 2; }
  int ReadLocalKey() override {
    const std::string taken = std::exchange(key, {});
    return taken.empty() ? 0 : -static_cast<unsigned char>(taken[1]);
  }
  int Descriptor() const override { return -1; }
  std::string key;
  int suspended = 0;
};

class ConsoleHubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/pollwright-hub-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    runDirectory = name;
    std::string notice;
    auto listener = ConsoleListener::Open(runDirectory, "3", notice);
    ASSERT_TRUE(listener) << notice;
    hub = std::make_unique<ConsoleHub>(terminal, shell, std::move(listener));
  }
  void TearDown() override {
    hub.reset();
    std::filesystem::remove_all(runDirectory);
  }

  // A watcher connected and greeted; the hub serves the connection as the door's next look at
  // the keyboard would.
  std::unique_ptr<ConsoleClient> Attach() {
    std::string error;
    bool stale = false;
    std::unique_ptr<ConsoleClient> client;
    std::thread door([&] {
      for (int i = 0; i < 200 && hub->WatcherCount() == 0; ++i) WaitAsTheDoorDoes();
    });
    client =
        ConsoleClient::Connect(NodeSocketPath(runDirectory, "3"), ClientRole::kWatch, error, stale);
    door.join();
    EXPECT_TRUE(client) << error;
    return client;
  }

  // One wait of the door on the hub's descriptor (a short one), telling the hub when it was
  // ready, as the door's wait does.
  void WaitAsTheDoorDoes() {
    pollfd ready{hub->Descriptor(), POLLIN, 0};
    if (poll(&ready, 1, 10) > 0) hub->InputMayHaveArrived();
  }

  // Serves the socket until `done` holds (bounded).
  bool ServeUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
      if (done()) return true;
      WaitAsTheDoorDoes();
    }
    return done();
  }

  // The screen a watcher holds after taking every frame that has come.
  bool TakeScreens(ConsoleClient& client, TextScreen& screen) {
    std::string error;
    bool any = false;
    while (std::optional<Frame> frame = client.Next(100, error)) {
      if (frame->type != FrameType::kScreen || !ApplyScreen(frame->payload, screen)) return false;
      any = true;
    }
    return any;
  }

  std::string runDirectory;
  FakeTerminal terminal;
  CountingShell shell;
  std::unique_ptr<ConsoleHub> hub;
};

TEST_F(ConsoleHubTest, AWatcherGetsTheWholeScreenThenOnlyItsChanges) {
  TextScreen door;
  door.WriteCells(1, 1, "caller's screen", 0x0E);
  door.WriteCells(25, 2, "Jane Doe", 0x1B);
  hub->Present(door);
  auto client = Attach();
  ASSERT_TRUE(client);
  EXPECT_EQ(client->Node(), "3");
  TextScreen watcher;
  ASSERT_TRUE(TakeScreens(*client, watcher));
  EXPECT_EQ(watcher.RowText(1).substr(0, 15), "caller's screen");
  EXPECT_EQ(watcher.At(25, 2), (Cell{'J', 0x1B}));

  door.WriteCells(12, 30, "changed", 0x4F);
  door.SetVisibleCursor(12, 37);
  hub->Present(door);
  hub->Present(door);  // nothing new: nothing sent
  ASSERT_TRUE(TakeScreens(*client, watcher));
  EXPECT_EQ(watcher.RowText(12).substr(29, 7), "changed");
  EXPECT_EQ(watcher.VisibleColumn(), 37);
}

TEST_F(ConsoleHubTest, WatcherKeysReadAsTheKeyboardsAfterTheTerminalsOwn) {
  auto client = Attach();
  ASSERT_TRUE(client);
  client->Send(FrameType::kKey, EncodeKey({"a", false}));
  client->Send(FrameType::kKey, EncodeKey({std::string{'\0', 46}, true}));  // Alt-C
  ASSERT_TRUE(ServeUntil([&] { return hub->LocalKeyWaiting(); }));
  terminal.key = std::string{'\0', 35};  // Alt-H typed on the terminal meanwhile: it goes first
  EXPECT_TRUE(hub->AltKeyDown());
  EXPECT_EQ(hub->ReadLocalKey(), -35);
  ASSERT_TRUE(ServeUntil([&] { return hub->LocalKeyWaiting() && !hub->AltKeyDown(); }));
  EXPECT_EQ(hub->LocalKeyText(), "a");
  ASSERT_TRUE(ServeUntil([&] { return hub->AltKeyDown(); }));
  EXPECT_EQ(hub->ReadLocalKey(), -46);
  EXPECT_FALSE(hub->LocalKeyWaiting());
}

TEST_F(ConsoleHubTest, AFloodOfKeysIsCutToAShortQueue) {
  auto client = Attach();
  ASSERT_TRUE(client);
  std::string keys;
  for (int i = 0; i < 2000; ++i) keys += EncodeFrame(FrameType::kKey, EncodeKey({"x", false}));
  ASSERT_TRUE(WriteWhole(client->Descriptor(), keys));
  // Let the whole flood arrive (each wait of the door lets one read's worth in), then count
  // what the door would read.
  for (int i = 0; i < 100; ++i) WaitAsTheDoorDoes();
  std::size_t read = 0;
  while (!hub->LocalKeyText().empty()) ++read;
  EXPECT_LE(read, ConsoleHub::kLongestKeyQueue);
  EXPECT_GT(read, 0u);
  EXPECT_EQ(hub->WatcherCount(), 1u) << "a flood of well-formed keys is no reason to drop";
}

TEST_F(ConsoleHubTest, AWatcherThatStopsReadingIsDroppedAndNeverWaitedFor) {
  auto stalled = Attach();
  ASSERT_TRUE(stalled);
  TextScreen door;
  // Whole screens of new cells, far more than the watcher's backlog and socket together hold.
  for (int round = 0; round < 400 && hub->WatcherCount() > 0; ++round) {
    for (int row = 1; row <= TextScreen::kRows; ++row) {
      door.WriteCells(row, 1, std::string(80, static_cast<char>('A' + round % 26)),
                      static_cast<std::uint8_t>(round));
    }
    hub->Present(door);
  }
  EXPECT_EQ(hub->WatcherCount(), 0u);
}

TEST_F(ConsoleHubTest, PeersThatNeverSayHelloCannotKeepAWatcherOut) {
  std::vector<int> silent;
  for (std::size_t i = 0; i < ConsoleHub::kMostLinks; ++i) {
    std::string error;
    int reason = 0;
    silent.push_back(ConnectToSocket(NodeSocketPath(runDirectory, "3"), error, reason));
    ASSERT_GE(silent.back(), 0) << error;
    WaitAsTheDoorDoes();  // taken in, as the door would
  }
  auto client = Attach();
  EXPECT_TRUE(client) << "a watcher gets in past the silent peers";
  for (const int descriptor : silent) close(descriptor);
}

TEST_F(ConsoleHubTest, TheShellRunsWhereItsAltJWasTyped) {
  shell.refusal = "the terminal is no console the sysop chose";
  auto client = Attach();
  ASSERT_TRUE(client);
  client->Send(FrameType::kKey, EncodeKey({std::string{'\0', 36}, true}));
  ASSERT_TRUE(ServeUntil([&] { return hub->AltKeyDown(); }));
  ASSERT_EQ(hub->ReadLocalKey(), -36);
  EXPECT_EQ(hub->Refusal(), "") << "a watcher is a console the sysop chose";
  std::thread watcherSide([&] {
    std::string error;
    while (std::optional<Frame> frame = client->Next(5000, error)) {
      if (frame->type == FrameType::kShellStart) {
        client->Send(FrameType::kShellDone, {});
        return;
      }
    }
  });
  hub->Suspend();
  hub->RunCommandInterpreter();  // returns once the watcher says its shell has ended
  hub->Resume();
  watcherSide.join();
  EXPECT_EQ(shell.runs, 0);
  EXPECT_EQ(terminal.suspended, 0) << "the terminal keeps showing the door";

  terminal.key = std::string{'\0', 36};
  ASSERT_EQ(hub->ReadLocalKey(), -36);
  EXPECT_EQ(hub->Refusal(), shell.refusal) << "the terminal's own rule holds for its keys";
  shell.refusal.clear();
  hub->Suspend();
  hub->RunCommandInterpreter();
  hub->Resume();
  EXPECT_EQ(shell.runs, 1);
  EXPECT_EQ(terminal.suspended, 1);
}

TEST_F(ConsoleHubTest, AQueryGetsTheReportAndTheSocketGoesWithTheHub) {
  hub->Report(NodeReport{"Jane Doe", "Voting", 12, 30});
  std::optional<NodeReportCopy> report;
  std::thread tool([&] { report = QueryNode(runDirectory, "3"); });
  ServeUntil([&] { return report.has_value(); });
  tool.join();
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->View(), (NodeReport{"Jane Doe", "Voting", 12, 30}));
  hub->Close();
  EXPECT_FALSE(std::filesystem::exists(NodeSocketPath(runDirectory, "3")));
}

TEST(ConsoleHub, WithoutASocketTheHubIsTheTerminalAlone) {
  NoConsole none;
  CountingShell shell;
  ConsoleHub hub(none, shell, nullptr);
  EXPECT_EQ(hub.Descriptor(), -1) << "nothing more to wait on than the terminal";
  EXPECT_FALSE(hub.LocalKeyWaiting());
}

}  // namespace
}  // namespace pollwright
