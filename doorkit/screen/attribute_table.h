// What each ANSI attribute parameter does to a PC text attribute, as two masks per value:
// the bits kept and the bits set. Reverse video (7) swaps the colours and has no masks; every
// value from 48 up, like the unknown ones below it, leaves the attribute as it is.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace pollwright {

class AttributeTable {
 public:
  static constexpr int kReverse = 7;

  // `colourMap` takes an ANSI colour number 0..7 to its PC colour.
  explicit AttributeTable(const std::array<std::uint8_t, 8>& colourMap) {
    keep_.fill(0xFF);
    set_.fill(0);
    Put(0, 0x00, 0x07);
    Put(1, 0xFF, 0x08);
    Put(5, 0xFF, 0x80);
    for (std::size_t colour = 0; colour < colourMap.size(); ++colour) {
      Put(30 + colour, 0xF8, colourMap[colour]);
      Put(40 + colour, 0x8F, static_cast<std::uint8_t>(colourMap[colour] << 4));
    }
  }

  std::uint8_t After(std::uint8_t attribute, int value) const {
    if (value == kReverse) {
      return static_cast<std::uint8_t>((attribute & 0x88) | ((attribute & 0x07) << 4) |
                                       ((attribute & 0x70) >> 4));
    }
    const std::size_t i = std::min(static_cast<std::size_t>(value), kValues - 1);
    return static_cast<std::uint8_t>((attribute & keep_[i]) | set_[i]);
  }

 private:
  static constexpr std::size_t kValues = 49;  // 0..47, and one for every larger value

  void Put(std::size_t value, std::uint8_t keep, std::uint8_t set) {
    keep_[value] = keep;
    set_[value] = set;
  }

  std::array<std::uint8_t, kValues> keep_;
  std::array<std::uint8_t, kValues> set_;
};

}  // namespace pollwright
