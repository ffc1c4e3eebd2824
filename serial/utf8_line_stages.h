// The caller's line for terminals that speak UTF-8: the caller's typing is always read back to
// code page 437 (a code page 437 terminal's bytes pass unchanged), and on request the door's
// text goes out as UTF-8 glyphs. Both are stages in front of the line, so they stack on any
// back end and on any protocol layer below them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "charset/caller_charset.h"
#include "charset/cp437_utf8.h"
#include "serial/line_stage.h"

namespace pollwright {

// The caller's bytes as code page 437 text: well-formed UTF-8 becomes the one byte of its
// character (or '?'), every other byte passes as it came. Holds the start of a sequence until
// the rest arrives, the sequence breaks, or it has waited too long.
class Utf8InputStage final : public LineStage {
 public:
  using LineStage::LineStage;

  bool DataWaiting() override;
  bool HoldsInput() const override { return decoder_.Holding() || Next().HoldsInput(); }
  std::uint8_t ReadByte() override;
  void PurgeInput() override;

 private:
  Utf8ToCp437 decoder_;
  Cp437Bytes decided_;  // bytes the decoder gave and the door has not read yet
  std::size_t nextDecided_ = 0;
};

// The door's text as UTF-8: each byte of 128 and up as its glyph, the rest as it is.
class Utf8OutputStage final : public LineStage {
 public:
  using LineStage::LineStage;

  void SendText(std::string_view text) override;

 private:
  std::string encoded_;  // kept between sends so that sending does not allocate each time
};

// `line` with the stages for a caller whose terminal shows `charset`.
std::unique_ptr<LinePort> WithCallerCharset(std::unique_ptr<LinePort> line, Charset charset);

}  // namespace pollwright
