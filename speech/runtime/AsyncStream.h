#pragma once
// A stream of values from a producer to one consumer, with an unbounded buffer, so a slow reader
// never blocks the producer: the platform's closable channel. The producer pushes values and
// finishes the stream, normally or with an error; the consumer blocks for the next value
// (`next`) and, once the stream has finished and every value has been read, gets nothing or the
// error. Safe from any thread.
#include "platform/concurrency/Channel.h"

namespace sonwick {

template <class T>
using AsyncStream = quillory::Channel<T>;

}  // namespace sonwick
