// The UTF-8 stages: the decoder fed from the line one byte at a time, the encoder in the send
// path, and the stack a caller's character set asks for.
#include "serial/utf8_line_stages.h"

namespace pollwright {

bool Utf8InputStage::DataWaiting() {
  if (nextDecided_ < decided_.View().size()) return true;
  nextDecided_ = 0;
  while (Next().DataWaiting()) {
    decided_ = decoder_.Push(Next().ReadByte(), Utf8ToCp437::Clock::now());
    if (!decided_.View().empty()) return true;
  }
  decided_ = decoder_.Holding() ? decoder_.Expire(Utf8ToCp437::Clock::now()) : Cp437Bytes{};
  return !decided_.View().empty();
}

std::uint8_t Utf8InputStage::ReadByte() {
  if (!DataWaiting()) return 0;
  return decided_.View()[nextDecided_++];
}

void Utf8InputStage::PurgeInput() {
  decoder_.Clear();
  decided_ = {};
  nextDecided_ = 0;
  Next().PurgeInput();
}

void Utf8OutputStage::SendText(std::string_view text) {
  encoded_.clear();
  AppendCp437AsUtf8(text, encoded_);
  Next().SendText(encoded_);
}

std::unique_ptr<LinePort> WithCallerCharset(std::unique_ptr<LinePort> line, Charset charset) {
  line = std::make_unique<Utf8InputStage>(std::move(line));
  switch (charset) {
    case Charset::Cp437:
      return line;
    case Charset::Utf8:
      return std::make_unique<Utf8OutputStage>(std::move(line));
  }
  return line;
}

}  // namespace pollwright
