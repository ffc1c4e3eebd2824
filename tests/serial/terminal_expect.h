// Checks on terminal settings shared by the back-end tests.
#pragma once

#include <termios.h>

#include <gtest/gtest.h>

namespace pollwright::testing {

// The settings of a line in raw 8-bit mode at 9600 bit/s.
inline void ExpectRaw(const termios& t) {
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | BRKINT), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  // CSIZE covers a field of several bits, so the whole field is compared with CS8; a zero PARENB
  // in the same test means no parity bit.
  EXPECT_EQ(t.c_cflag & (CSIZE | PARENB), static_cast<tcflag_t>(CS8));
  // A blocking read returns as soon as one byte is there, with no timer.
  EXPECT_EQ(t.c_cc[VMIN], 1);
  EXPECT_EQ(t.c_cc[VTIME], 0);
  EXPECT_EQ(cfgetispeed(&t), B9600) << "the speed stays as the BBS left it";
  EXPECT_EQ(cfgetospeed(&t), B9600);
}

// Compared field by field, since a memcmp could also see padding.
inline void ExpectSameSettings(const termios& actual, const termios& expected) {
  EXPECT_EQ(actual.c_iflag, expected.c_iflag);
  EXPECT_EQ(actual.c_oflag, expected.c_oflag);
  EXPECT_EQ(actual.c_cflag, expected.c_cflag);
  EXPECT_EQ(actual.c_lflag, expected.c_lflag);
  EXPECT_EQ(cfgetispeed(&actual), cfgetispeed(&expected));
  EXPECT_EQ(cfgetospeed(&actual), cfgetospeed(&expected));
  for (int i = 0; i < NCCS; ++i) EXPECT_EQ(actual.c_cc[i], expected.c_cc[i]) << "c_cc[" << i << "]";
}

inline termios SettingsOf(int fd) {
  // Zeroed so that a failed tcgetattr returns defined values.
  termios t{};
  EXPECT_EQ(tcgetattr(fd, &t), 0);
  return t;
}

}  // namespace pollwright::testing
