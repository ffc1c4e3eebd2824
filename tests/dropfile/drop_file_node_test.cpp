// The node's number put into a drop-file path wherever `%N` stands, once the node is known.
#include "app/dropfile/drop_file_node.h"

#include <gtest/gtest.h>

namespace pollwright {
namespace {

TEST(DropFileNode, EveryMarkTakesTheNodesDigitsOnceTheNodeIsKnown) {
  const struct {
    const char* path;
    std::optional<int> node;
    const char* expected;
  } cases[] = {
      {"/opt/magicka/node%N/door32.sys", 3, "/opt/magicka/node3/door32.sys"},
      {"/bbs/%N/node%N.sys", 12, "/bbs/12/node12.sys"},
      {"/bbs/node%N/door32.sys", std::nullopt, "/bbs/node%N/door32.sys"},
      {"/bbs/node%n/%%N", 4, "/bbs/node%n/%4"},  // only %N, read left to right
      {"/bbs/node1/DOOR.SYS", 7, "/bbs/node1/DOOR.SYS"},
      {"", 2, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DropFilePathForNode(c.path, c.node), c.expected) << c.path;
  }
}

}  // namespace
}  // namespace pollwright
