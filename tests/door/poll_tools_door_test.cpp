// The sysop's poll command run as the real binary beside real nodes of the door: hiding and
// closing topics while a caller is on the voting screen, the caller's bytes unchanged while no
// topic is hidden or closed, a torn tail left by a killed writer found and cut back, and a file
// locked for long reported instead of waited on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "poll_call.h"

namespace pollwright::testing {
namespace {

::testing::AssertionResult Tool(const DoorDirectory& directory,
                                const std::vector<std::string>& words, int expectedStatus,
                                std::string_view expectedOut = "") {
  std::vector<std::string> full = {"-p", directory.Path().string()};
  full.insert(full.end(), words.begin(), words.end());
  const ProgramResult run = RunPollTool(full, directory.Path());
  if (run.exitStatus == expectedStatus && run.output.find(expectedOut) != std::string::npos) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << ::testing::PrintToString(words) << " ended with "
         << (run.exitStatus ? std::to_string(*run.exitStatus) : std::string("no exit"))
         << "\nout:\n"
         << run.output << "errors:\n"
         << run.errors;
}

TEST(PollToolsDoor, HidingAndClosingWhileACallerVotesRefusesTheVoteAndLosesNothing) {
  PollVisit visit("tools-vote", NumberedTopics(3));
  PollCall& call = visit.call;
  const DoorDirectory& dir = visit.directory;
  ASSERT_TRUE(call.ReachMenu());
  ASSERT_TRUE(call.Send("V", "Which Topic?"));

  // Hidden while the caller looks at the listing: its number is asked for again.
  ASSERT_TRUE(Tool(dir, {"hide", "2"}, 0, "Topic 2 is hidden"));
  ASSERT_TRUE(call.Send("2\r", "Which Topic?"));
  ASSERT_TRUE(call.Send("1\r", "Selection:"));
  ASSERT_TRUE(call.Send("1", ", are you sure?"));

  // Closed while the caller confirms: the vote is refused and nothing is written.
  ASSERT_TRUE(Tool(dir, {"close", "1"}, 0, "Topic 1 is closed"));
  ASSERT_TRUE(call.Send("Y", "Voting on this topic is closed."));
  EXPECT_TRUE(call.Shows({{18, 23, "Voting on this topic is closed."}}));
  EXPECT_EQ(dir.Read("topic1.dat"), "");

  // The listing now leaves topic 2 out; the others keep their numbers.
  ASSERT_TRUE(call.Send(" ", "Which Topic?"));
  EXPECT_TRUE(call.Shows({{8, 6, "( 1) Topic number 1"}, {9, 6, "( 3) Topic number 3"}}));
  EXPECT_EQ(call.TextAt(10, 6, 20), std::string(20, ' '));
  ASSERT_TRUE(call.Send("1\r", "Voting on this topic is closed."));
  ASSERT_TRUE(call.Send(" ", "Which Topic?"));

  // An open topic still takes its vote.
  ASSERT_TRUE(call.Send("3\r", "Selection:"));
  ASSERT_TRUE(call.Send("2", ", are you sure?"));
  ASSERT_TRUE(call.Send("Y", "Vote on Another?"));
  EXPECT_EQ(dir.Read("topic3.dat"), VoteBytes("Jane Doe", '2'));
  EXPECT_EQ(dir.Read("TOPICS.DAT"), NumberedTopics(3));

  // Results: the hidden topic is not listed and cannot be chosen; the closed one shows.
  ASSERT_TRUE(call.Send("N", kMenuDrawn));
  ASSERT_TRUE(call.Send("S", "Which One?"));
  EXPECT_TRUE(call.Shows({{5, 4, "( 1) Topic number 1"}, {6, 4, "( 3) Topic number 3"}}));
  ASSERT_TRUE(call.Send("2\r", "Invalid Entry"));
  ASSERT_TRUE(call.Send(" ", "Which One?"));
  ASSERT_TRUE(call.Send("3\r", "View Another Topic?"));
  EXPECT_TRUE(call.Shows({{15, 25, "1 Voter Voted on This Topic."}}));
  ASSERT_TRUE(call.Send("N", kMenuDrawn));
  EXPECT_TRUE(call.Leave());
}

TEST(PollToolsDoor, ATopicPastItsClosingTimeTakesNoVote) {
  PollVisit visit("tools-timed", NumberedTopics(2));
  visit.directory.Write("pollstate.txt", "2 closes 2001-01-01 00:00\n");
  PollCall& call = visit.call;
  ASSERT_TRUE(call.ReachMenu());
  ASSERT_TRUE(call.Send("V", "Which Topic?"));
  ASSERT_TRUE(call.Send("2\r", "Voting on this topic is closed."));
  ASSERT_TRUE(call.Send(" ", "Which Topic?"));
  ASSERT_TRUE(call.Send("\r", kMenuDrawn));
  EXPECT_FALSE(visit.directory.Exists("topic2.dat"));
  EXPECT_TRUE(call.Leave());
}

// One visit through every poll screen; everything the caller received.
std::string VisitEveryScreen(const std::string& name, const std::string& states) {
  PollVisit visit(name, NumberedTopics(3));
  if (!states.empty()) visit.directory.Write("pollstate.txt", states);
  PollCall& call = visit.call;
  EXPECT_TRUE(call.ReachMenu());
  EXPECT_TRUE(call.Send("L", "Press a key..."));
  EXPECT_TRUE(call.Send(" ", kMenuDrawn));
  EXPECT_TRUE(call.Send("V", "Which Topic?"));
  EXPECT_TRUE(call.Send("1\r", "Selection:"));
  EXPECT_TRUE(call.Send("1", ", are you sure?"));
  EXPECT_TRUE(call.Send("Y", "Vote on Another?"));
  EXPECT_TRUE(call.Send("N", kMenuDrawn));
  EXPECT_TRUE(call.Send("S", "Which One?"));
  EXPECT_TRUE(call.Send("1\r", "View Another Topic?"));
  EXPECT_TRUE(call.Send("N", kMenuDrawn));
  EXPECT_TRUE(call.Leave());
  return call.Door().CallerBytes();
}

TEST(PollToolsDoor, WithNoTopicHiddenOrClosedTheCallerGetsTheSameBytes) {
  const std::string without = VisitEveryScreen("tools-bytes-none", "");
  const std::string withNotes =
      VisitEveryScreen("tools-bytes-notes", "# a note\n9 hidden\n8 closed\nnot a state line\n");
  EXPECT_EQ(without, withNotes);
}

// An old copy of the door that writes a record in two pieces, killed between them.
void KillWriterHalfWay(const DoorDirectory& directory, const std::string& record,
                       std::size_t written) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t writer = ::fork();
  if (writer == 0) {
    const int fd = ::open((directory.Path() / "TOPICS.DAT").c_str(), O_WRONLY | O_APPEND);
    if (fd < 0 || ::write(fd, record.data(), written) != static_cast<ssize_t>(written)) ::_exit(1);
    char byte = 'w';
    (void)::write(ready[1], &byte, 1);
    ::pause();  // the rest of the record never comes
    ::_exit(0);
  }
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
}

TEST(PollToolsDoor, CheckRepairCutsBackATornTailLeftByAKilledWriter) {
  PollVisit visit("tools-torn", NumberedTopics(2));
  const DoorDirectory& dir = visit.directory;
  PollCall& call = visit.call;
  ASSERT_TRUE(call.ReachMenu());
  KillWriterHalfWay(dir, TopicBytes("Old Copy", "Half a topic", {"Yes"}), 300);
  ASSERT_EQ(dir.Read("TOPICS.DAT").size(), 2u * 455 + 300);

  ASSERT_TRUE(Tool(dir, {"check"}, 1,
                   "TOPICS.DAT: the last record is torn: 1210 bytes hold "
                   "2 whole records and 300 bytes more"));
  EXPECT_EQ(dir.Read("TOPICS.DAT").size(), 2u * 455 + 300);
  ASSERT_TRUE(
      Tool(dir, {"check", "--repair"}, 0, "repaired: cut back to 2 records (300 bytes removed)"));
  EXPECT_EQ(dir.Read("TOPICS.DAT"), NumberedTopics(2));
  ASSERT_TRUE(Tool(dir, {"check"}, 0, "No problems found."));

  // The node goes on with the whole records: its next topic is topic 3.
  ASSERT_TRUE(call.Send("A", "Add a new topic?"));
  ASSERT_TRUE(call.Send("Y", "Enter your topic:"));
  ASSERT_TRUE(call.Send("After the repair\r", "Choice 1:"));
  ASSERT_TRUE(call.Send("Fine\r", "Choice 2:"));
  ASSERT_TRUE(call.Send("\r", "Are You Sure?"));
  ASSERT_TRUE(call.Send("Y", kMenuDrawn));
  EXPECT_EQ(dir.Read("TOPICS.DAT"),
            NumberedTopics(2) + TopicBytes("Jane Doe", "After the repair", {"Fine"}));
  EXPECT_TRUE(call.Leave());
}

TEST(PollToolsDoor, AFileLockedForLongIsReportedAndNothingIsWritten) {
  DoorDirectory dir("tools-locked");
  dir.Write("TOPICS.DAT", NumberedTopics(1) + "torn");
  const int fd = ::open((dir.Path() / "TOPICS.DAT").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {"list", "--lock-wait", "1"}, {"check", "--repair", "--lock-wait", "1"}}) {
    const ProgramResult run = RunPollTool(
        [&] {
          std::vector<std::string> full = {"-p", dir.Path().string()};
          full.insert(full.end(), words.begin(), words.end());
          return full;
        }(),
        dir.Path());
    EXPECT_EQ(run.exitStatus, 1) << words[0];
    EXPECT_NE(run.errors.find("TOPICS.DAT: another program keeps it locked"), std::string::npos)
        << run.errors;
  }
  ::close(fd);
  EXPECT_EQ(dir.Read("TOPICS.DAT"), NumberedTopics(1) + "torn");
}

TEST(PollToolsDoor, ClosingWaitsForAVoteBeingStored) {
  DoorDirectory dir("tools-vote-held");
  dir.Write("TOPICS.DAT", NumberedTopics(1));
  dir.Write("topic1.dat", VoteBytes("Ann Able", '1'));
  // A node in the middle of storing a vote holds the vote file locked for writing.
  const int fd = ::open((dir.Path() / "topic1.dat").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
  for (const char* action : {"close", "hide"}) {
    const ProgramResult held =
        RunPollTool({"-p", dir.Path().string(), action, "1", "--lock-wait", "1"}, dir.Path());
    EXPECT_EQ(held.exitStatus, 1) << held.output;
    EXPECT_NE(held.errors.find("topic1.dat: another program keeps it locked"), std::string::npos)
        << held.errors;
  }
  EXPECT_FALSE(dir.Exists("pollstate.txt"));
  // A closing time ahead refuses no vote now, so it does not wait.
  ASSERT_TRUE(Tool(dir, {"close", "1", "--at", "2999-01-01 00:00", "--lock-wait", "1"}, 0,
                   "Topic 1 will close at 2999-01-01 00:00."));
  ::close(fd);
  ASSERT_TRUE(Tool(dir, {"close", "1"}, 0, "Topic 1 is closed"));
}

// The poll command run by a user who may read the door directory but not write to it: as
// root, the command runs as nobody; otherwise the directory is made read-only.
ProgramResult RunWithoutWriting(const DoorDirectory& dir, const std::vector<std::string>& words) {
  std::vector<std::string> command;
  if (::geteuid() == 0) {
    command = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  } else {
    std::filesystem::permissions(dir.Path(), std::filesystem::perms(0555));
  }
  command.insert(command.end(), {POLLWRIGHT_BINARY, "poll", "-p", dir.Path().string()});
  command.insert(command.end(), words.begin(), words.end());
  const ProgramResult run = RunProgram(command, "/");
  std::filesystem::permissions(dir.Path(), std::filesystem::perms(0755));
  return run;
}

TEST(PollToolsDoor, ADoorDirectoryThatCannotBeWrittenIsNamedAndNothingChanges) {
  DoorDirectory dir("tools-read-only");
  std::filesystem::permissions(dir.Path(), std::filesystem::perms(0755));
  dir.Write("TOPICS.DAT", NumberedTopics(2) + "torn");
  const struct {
    std::vector<std::string> words;
    std::string says;
  } cases[] = {
      {{"hide", "1"}, "Could not write pollstate.txt: Permission denied"},
      {{"check", "--repair"}, "Could not open TOPICS.DAT: Permission denied"},
      {{"export", "--format", "csv", "-o", (dir.Path() / "poll.csv").string()},
       "Could not write " + (dir.Path() / "poll.csv").string() + ": Permission denied"},
  };
  for (const auto& c : cases) {
    const ProgramResult run = RunWithoutWriting(dir, c.words);
    EXPECT_EQ(run.exitStatus, 1) << c.words[0] << ": " << run.errors;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
  }
  // Reading needs no writing.
  const ProgramResult list = RunWithoutWriting(dir, {"list"});
  EXPECT_EQ(list.exitStatus, 0) << list.errors;
  EXPECT_NE(list.output.find("Topic number 2"), std::string::npos);
  EXPECT_EQ(dir.Read("TOPICS.DAT"), NumberedTopics(2) + "torn");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"TOPICS.DAT"});
}

}  // namespace
}  // namespace pollwright::testing
