// The node's number in a drop-file path: `%N` stands for it, so one path (pollcfg.dat's third
// line, say "/opt/magicka/node%N/door32.sys") finds each node's own drop file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pollwright {

// `path` with each `%N` replaced by the decimal digits of `node` (1 or more); unchanged when
// the node is not known.
std::string DropFilePathForNode(std::string_view path, std::optional<int> node);

}  // namespace pollwright
