// The receive buffer on its own: the CR LF / CR NUL rule over any split of the input into
// reads, the 2048-byte limit and arrival order around the ring.
#include "serial/receive_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pollwright {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string Drain(ReceiveBuffer& buffer) {
  std::string out;
  while (!buffer.Empty()) out.push_back(static_cast<char>(buffer.Pop()));
  return out;
}

struct CrCase {
  const char* name;
  std::vector<std::string> reads;  // what each read from the line brought
  std::string expected;
};

class CrRule : public ::testing::TestWithParam<CrCase> {};

TEST_P(CrRule, LfOrNulDirectlyAfterCrIsDropped) {
  ReceiveBuffer buffer;
  for (const std::string& read : GetParam().reads) {
    ASSERT_EQ(buffer.Accept(Bytes(read)), read.size());
  }
  EXPECT_EQ(Drain(buffer), GetParam().expected);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Table, CrRule,
    ::testing::Values(CrCase{"CrAlone", {"a\rb"}, "a\rb"}, CrCase{"CrLf", {"a\r\nb"}, "a\rb"},
                      CrCase{"CrNul", {"a\r\0b"s}, "a\rb"}, CrCase{"LfAlone", {"a\nb"}, "a\nb"},
                      CrCase{"NulAlone", {"a\0b"s}, "a\0b"s}, CrCase{"LfCr", {"\n\r"}, "\n\r"},
                      CrCase{"CrCrLf", {"\r\r\n"}, "\r\r"},
                      CrCase{"OnlyTheFirstLfAfterCr", {"\r\n\n"}, "\r\n"},
                      CrCase{"NulThenLfAfterCr", {"\r\0\n"s}, "\r\n"},
                      CrCase{"LfThenNulAfterCr", {"\r\n\0"s}, "\r\0"s},
                      CrCase{"CrLfSplitOverReads", {"a\r", "\nb"}, "a\rb"},
                      CrCase{"CrNulSplitOverReads", {"a\r", "\0b"s}, "a\rb"},
                      CrCase{"CrThenOtherRead", {"\r", "x\n"}, "\rx\n"},
                      CrCase{"EmptyReadBetween", {"\r", "", "\n"}, "\r"}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(ReceiveBuffer, TakesOnlyWhatFitsAndKeepsOrderAroundTheRing) {
  ReceiveBuffer buffer;
  std::string first(2000, 'a');
  ASSERT_EQ(buffer.Accept(Bytes(first)), 2000u);
  EXPECT_EQ(Drain(buffer).size(), 2000u);

  // The next bytes wrap around the end of the ring.
  std::string pattern;
  for (int i = 0; i < 3000; ++i) pattern.push_back(static_cast<char>('A' + i % 26));
  EXPECT_EQ(buffer.Accept(Bytes(pattern)), ReceiveBuffer::kCapacity);
  EXPECT_EQ(buffer.Space(), 0u);
  EXPECT_EQ(Drain(buffer), pattern.substr(0, ReceiveBuffer::kCapacity));
}

TEST(ReceiveBuffer, ADroppedLfCountsAsTakenEvenWhenFull) {
  ReceiveBuffer buffer;
  std::string full(ReceiveBuffer::kCapacity - 1, 'x');
  full += '\r';
  ASSERT_EQ(buffer.Accept(Bytes(full)), ReceiveBuffer::kCapacity);
  // The LF after the CR takes no room; the byte after it does not fit.
  EXPECT_EQ(buffer.Accept(Bytes("\nz")), 1u);
  EXPECT_EQ(buffer.Pop(), 'x');
  EXPECT_EQ(buffer.Accept(Bytes("z")), 1u);
}

TEST(ReceiveBuffer, ClearDiscardsBytesButRemembersATrailingCr) {
  ReceiveBuffer buffer;
  buffer.Accept(Bytes("abc\r"));
  buffer.Clear();
  EXPECT_TRUE(buffer.Empty());
  buffer.Accept(Bytes("\nd"));
  EXPECT_EQ(Drain(buffer), "d");
  EXPECT_EQ(buffer.Pop(), 0) << "an empty buffer gives 0";
}

}  // namespace
}  // namespace pollwright
