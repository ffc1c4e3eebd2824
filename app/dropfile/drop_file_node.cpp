// Putting the node's number into a drop-file path.
#include "app/dropfile/drop_file_node.h"

namespace pollwright {

std::string DropFilePathForNode(std::string_view path, std::optional<int> node) {
  constexpr std::string_view kMark = "%N";
  std::string result(path);
  // Only a node of 1 or more is put in: its text is digits and nothing else.
  if (!node || *node < 1) return result;
  const std::string digits = std::to_string(*node);
  for (std::size_t at = result.find(kMark); at != std::string::npos;
       at = result.find(kMark, at + digits.size())) {
    result.replace(at, kMark.size(), digits);
  }
  return result;
}

}  // namespace pollwright
