// The records of cloud replies: completions, streamed events, errors and transcriptions.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/cloud/WireRecords.h"

// Gives the whole input to each decoder in turn; nothing is caught here, so an exception that
// escapes one ends the run as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillory::wire;
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  (void)ChatResponse::decode(body);
  // Only an event that decoded has its text read, so the accessor meets fuzzed fields too.
  if (const auto event = ChatStreamEvent::decode(body)) (void)event->deltaText();
  (void)APIError::decode(body);
  (void)TranscriptionResponse::decode(body);
  std::string reason;
  (void)StreamEvent::decode(body, &reason);
  return 0;
}
