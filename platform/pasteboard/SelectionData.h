#pragma once
// The data of a Wayland selection (the clipboard or the primary selection): the types a plain
// text is offered under, and the pipe through which the compositor or the desktop portal hands
// one type from the program that holds the selection to the one that reads it.
#include <array>
#include <optional>
#include <string>

#include "platform/pasteboard/Pasteboard.h"

namespace quillory::selection {

// The types of a plain text, in the order a reader prefers them.
inline constexpr std::array<const char*, 5> kTextTypes = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain",
                                                          "STRING", "TEXT"};

// The text under every type of kTextTypes.
PasteboardItem textItem(const std::string& text);

// Writes everything to a reader that may have gone: a closed pipe is an error of this write,
// never a SIGPIPE that ends the program. False when not everything could be written.
bool writeAll(int fd, const std::string& bytes);

// How long a reader waits for the program that holds the selection to send one type.
inline constexpr int kReadTimeoutMs = 1000;
// More than any clipboard a user restores by hand; a bigger type is left out of a snapshot.
inline constexpr std::size_t kMaxTypeBytes = 64u << 20;

// Reads until the writer closes its end, for at most kReadTimeoutMs in all; nothing when the
// writer did not finish in time or sent more than kMaxTypeBytes.
std::optional<std::string> readAll(int fd);

}  // namespace quillory::selection
