// The memo of ESC [ sequences: what is kept is found again wherever its slots lie, and what
// was never kept, or was kept before the memo was emptied, is not.
#include "doorkit/screen/sequence_memo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pollwright {
namespace {

// Keys spread over the whole memo (the memo hashes them), each with an effect of its own.
std::vector<SequenceEffect> SpreadEffects(std::uint64_t from, int count) {
  std::vector<SequenceEffect> effects;
  for (int i = 0; i < count; ++i) {
    SequenceEffect effect;
    effect.key = from + static_cast<std::uint64_t>(i) * 0x10001;
    effect.set = static_cast<std::uint8_t>(i);
    effect.row = static_cast<std::uint8_t>(i * 3);
    effect.column = static_cast<std::uint8_t>(i * 7);
    effects.push_back(effect);
  }
  return effects;
}

void ExpectFound(const SequenceMemo& memo, const SequenceEffect& effect) {
  const SequenceEffect* found = memo.Find(effect.key);
  ASSERT_NE(found, nullptr) << "key " << effect.key;
  EXPECT_EQ(found->set, effect.set);
  EXPECT_EQ(found->row, effect.row);
  EXPECT_EQ(found->column, effect.column);
}

TEST(SequenceMemo, FindsWhatWasKeptAnywhereAndNothingElse) {
  SequenceMemo memo;
  const std::vector<SequenceEffect> kept = SpreadEffects(0x6d313b31, 96);
  for (const SequenceEffect& effect : kept) {
    EXPECT_EQ(memo.Find(effect.key), nullptr) << "an empty memo";
  }
  for (const SequenceEffect& effect : kept) memo.Keep(effect);
  for (const SequenceEffect& effect : kept) ExpectFound(memo, effect);
  for (const SequenceEffect& other : SpreadEffects(0x48323b35, 96)) {
    EXPECT_EQ(memo.Find(other.key), nullptr) << "never kept: " << other.key;
  }
}

TEST(SequenceMemo, ForgetEmptiesItAndItFillsAgain) {
  SequenceMemo memo;
  const std::vector<SequenceEffect> first = SpreadEffects(0x6d333b31, 96);
  for (const SequenceEffect& effect : first) memo.Keep(effect);
  memo.Forget();
  for (const SequenceEffect& effect : first) EXPECT_EQ(memo.Find(effect.key), nullptr);

  // Kept again after emptying: a few keys, then all of them, are found as before.
  for (std::size_t i = 0; i < 3; ++i) memo.Keep(first[i]);
  for (std::size_t i = 0; i < 3; ++i) ExpectFound(memo, first[i]);
  for (std::size_t i = 3; i < first.size(); ++i) EXPECT_EQ(memo.Find(first[i].key), nullptr);
  for (const SequenceEffect& effect : first) memo.Keep(effect);
  for (const SequenceEffect& effect : first) ExpectFound(memo, effect);
  memo.Forget();
  memo.Forget();  // emptying an empty memo leaves it empty
  for (const SequenceEffect& effect : first) EXPECT_EQ(memo.Find(effect.key), nullptr);
}

}  // namespace
}  // namespace pollwright
