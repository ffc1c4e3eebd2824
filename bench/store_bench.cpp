// Speed of the topic store on the largest files it allows (32767 records): looking for a
// caller who has not voted (every record read), and counting and reading every topic as the
// topic listing does. Both should stay well under 10 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/store/topic_store.h"
#include "bench/sample_topic.h"

namespace pollwright {
namespace {

constexpr int kRecords = 32767;

// A directory holding a full TOPICS.DAT and a full topic1.dat, removed at exit.
class FullStore {
 public:
  FullStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pw-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    std::ofstream topics(dir_ / "TOPICS.DAT", std::ios::binary);
    std::ofstream votes(dir_ / "topic1.dat", std::ios::binary);
    for (int i = 1; i <= kRecords; ++i) {
      topics << bench::SampleTopic(i).Encode();
      votes << VoteRecord{"Caller " + std::to_string(i), '1'}.Encode();
    }
  }
  ~FullStore() { std::filesystem::remove_all(dir_); }
  const std::filesystem::path& Directory() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

const FullStore& Store() {
  static const FullStore store;
  return store;
}

void BM_HasVotedNameNotPresent(benchmark::State& state) {
  StoreError error;
  std::optional<VoteFile> file = VoteFile::Open(Store().Directory(), 1, error);
  if (!file || file->VoteCount(error) != kRecords) {
    state.SkipWithError("vote file not set up");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(file->HasVoted("Somebody New", error));
  }
  if (!error.ok) state.SkipWithError(error.message.c_str());
}
BENCHMARK(BM_HasVotedNameNotPresent)->Unit(benchmark::kMillisecond);

// Opens the full topic file, counts it and reads every topic through `read`, as the topic
// listing does.
template <typename ReadEvery>
void CountAndReadEveryTopic(benchmark::State& state, ReadEvery read) {
  StoreError error;
  for (auto _ : state) {
    std::optional<TopicFile> file = TopicFile::Open(Store().Directory(), OpenMode::ReadOnly, error);
    if (!file || file->TopicCount(error) != kRecords) {
      state.SkipWithError("topic file not set up");
      return;
    }
    benchmark::DoNotOptimize(read(*file, error));
  }
  if (!error.ok) state.SkipWithError(error.message.c_str());
}

// A new TopicRecord per topic: eight field allocations each.
void BM_CountAndReadEveryTopic(benchmark::State& state) {
  CountAndReadEveryTopic(state, [](const TopicFile& file, StoreError& error) {
    std::size_t used = 0;
    const int count = file.TopicCount(error);
    for (int n = 1; n <= count; ++n) used += file.ReadTopic(n, error).TopicText[0];
    return used;
  });
}
BENCHMARK(BM_CountAndReadEveryTopic)->Unit(benchmark::kMillisecond);

// One TopicRecord reused for every topic.
void BM_CountAndReadEveryTopicIntoOneRecord(benchmark::State& state) {
  CountAndReadEveryTopic(state, [](const TopicFile& file, StoreError& error) {
    std::size_t used = 0;
    TopicRecord topic;
    const int count = file.TopicCount(error);
    for (int n = 1; n <= count; ++n) {
      file.ReadTopic(n, topic, error);
      used += topic.TopicText[0];
    }
    return used;
  });
}
BENCHMARK(BM_CountAndReadEveryTopicIntoOneRecord)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pollwright

BENCHMARK_MAIN();
