/*
 * Turns a gzip member into a grammar ready to be searched, throwing GrammarLoadError where the
 * data fails a check. load_embedded_fst inflates the member and hands the bytes to
 * read_fst_binary, which takes the header, the symbol tables and the state records strictly in
 * order through one Reader, whose position moves with each read. Counts and lengths are held
 * against the bytes left before memory is reserved or a loop runs on them. epsilon_cycles then
 * walks the finished grammar, and its answer either rejects the grammar or is stored with it in a
 * LoadedGrammar.
 */
#include "textnorm/fst/GrammarArchive.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace textnorm::fst {
namespace {

constexpr int32_t kFstMagic = 2125659606;
constexpr int32_t kSymbolTableMagic = 2125658996;
constexpr int32_t kMinimumVersion = 2;
constexpr int32_t kLargestFlags = 7;
constexpr int32_t kHasInputSymbols = 0x1;
constexpr int32_t kHasOutputSymbols = 0x2;
constexpr std::size_t kInflateBuffer = 32768;
// Far above the largest grammar; keeps a damaged member from asking for gigabytes.
constexpr std::size_t kLargestInflated = std::size_t{256} << 20;
constexpr std::size_t kLargestRatio = 1032;  // deflate's largest expansion
// The least a state takes: a 4-byte final weight and an 8-byte arc count. Dividing the bytes left
// by it bounds the number of states.
constexpr std::size_t kStateRecordBytes = 4 + 8;
// Two labels, a weight and the next state, 4 bytes each.
constexpr std::size_t kArcRecordBytes = 16;

[[noreturn]] void gzipFailure(const std::string& why) {
  throw GrammarLoadError("bundled grammar is valid gzip: " + why);
}

[[noreturn]] void binaryFailure(const std::string& why) {
  throw GrammarLoadError("bundled grammar is valid OpenFST binary: " + why);
}

// Little-endian reads that fail with the OpenFST message when the bytes run out.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::size_t left() const { return bytes_.size() - at_; }

  // The value is copied out because it may lie at an offset unaligned for its type. `what` names
  // the field in the error.
  template <typename T>
  T read(const char* what) {
    if (left() < sizeof(T)) binaryFailure(std::string("the data ends inside the ") + what);
    T value;
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }

  // The next `count` bytes, which the caller has checked are there.
  const char* take(std::size_t count) {
    const char* at = bytes_.data() + at_;
    at_ += count;
    return at;
  }

  // A 4-byte length, then that many bytes. The view points into the input and lasts only as long
  // as those bytes do.
  std::string_view readString(const char* what) {
    const auto length = read<int32_t>(what);
    if (length < 0 || static_cast<std::size_t>(length) > left()) {
      binaryFailure(std::string("the ") + what + " has a length of " + std::to_string(length));
    }
    std::string_view text(bytes_.data() + at_, static_cast<std::size_t>(length));
    at_ += static_cast<std::size_t>(length);
    return text;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// Nothing of the table is kept. It is read entry by entry because its strings vary in length, so
// the records behind it can be reached no other way.
void skipSymbolTable(Reader& in) {
  if (in.read<int32_t>("symbol table") != kSymbolTableMagic) binaryFailure("bad symbol table magic number");
  in.readString("symbol table name");
  in.read<int64_t>("symbol table");
  const auto size = in.read<int64_t>("symbol table");
  // An entry takes at least 12 bytes, a 4-byte length and an 8-byte key: with 30 bytes left, a
  // size of 3 is refused before the loop starts.
  if (size < 0 || static_cast<uint64_t>(size) > in.left() / 12) binaryFailure("bad symbol table size");
  for (int64_t i = 0; i < size; ++i) {
    in.readString("symbol");
    in.read<int64_t>("symbol key");
  }
}

bool isByteLabel(int32_t label) { return label >= 0 && label <= 255; }

}  // namespace

std::string inflate_member(std::string_view member) {
  z_stream stream{};
  // Adding 16 to the window bits makes zlib accept a gzip wrapper only. Once this succeeds, each
  // failure below calls inflateEnd before gzipFailure, which does not return.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) gzipFailure("the decompressor cannot start");
  // The trailer's ISIZE (the length modulo 2^32) sizes the output once; zlib writes straight
  // into it and checks ISIZE and the CRC itself. A wrong ISIZE only costs a regrowth, and no
  // more is set aside than deflate can give for the member's size (at most 1032 to 1).
  std::size_t expected = kInflateBuffer;
  if (member.size() >= 4) {
    uint32_t isize = 0;
    std::memcpy(&isize, member.data() + member.size() - 4, 4);
    // The member's size is capped before the multiplication, so the product stays within
    // kLargestInflated. A member of 1000 bytes that claims 4000000000 gets 1032000 bytes at first.
    const std::size_t deflateBound = std::min(member.size(), kLargestInflated / kLargestRatio) * kLargestRatio;
    // The lower limit keeps the buffer from starting empty: doubling a size of 0 would never make
    // room.
    expected = std::clamp<std::size_t>(std::min<std::size_t>(isize, deflateBound), kInflateBuffer, kLargestInflated);
  }
  std::string out(expected, '\0');
  std::size_t produced = 0;
  std::size_t offset = 0;
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    // A new slice of input is handed over only once the last is used up. Running out here leaves
    // status short of Z_STREAM_END, which is reported after the loop.
    if (stream.avail_in == 0) {
      if (offset == member.size()) break;
      const std::size_t take = std::min(kInflateBuffer, member.size() - offset);
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(member.data() + offset));
      stream.avail_in = static_cast<uInt>(take);
      offset += take;
    }
    if (produced == out.size()) {
      if (out.size() >= kLargestInflated) {
        inflateEnd(&stream);
        gzipFailure("the member inflates to more than " + std::to_string(kLargestInflated) + " bytes");
      }
      // The one byte past the limit lets an oversized member show itself, as produced can then
      // exceed kLargestInflated.
      out.resize(std::min(out.size() * 2, kLargestInflated + 1));
    }
    const std::size_t room = std::min<std::size_t>(out.size() - produced, std::numeric_limits<uInt>::max());
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
    stream.avail_out = static_cast<uInt>(room);
    status = inflate(&stream, Z_NO_FLUSH);
    produced += room - stream.avail_out;
    if (status != Z_OK && status != Z_STREAM_END) {
      const std::string why = stream.msg ? stream.msg : "corrupt data (" + std::to_string(status) + ")";
      inflateEnd(&stream);
      gzipFailure(why);
    }
    if (produced > kLargestInflated) {
      inflateEnd(&stream);
      gzipFailure("the member inflates to more than " + std::to_string(kLargestInflated) + " bytes");
    }
  }
  // Leftovers can sit in the current slice or in slices never handed over. If the stream of a
  // 40000-byte member ends at byte 30000, avail_in is 2768 and offset 32768.
  const bool trailing = stream.avail_in != 0 || offset != member.size();
  inflateEnd(&stream);
  if (status != Z_STREAM_END) gzipFailure("the member ends before its deflate stream does");
  if (trailing) gzipFailure("bytes follow the end of the member");
  out.resize(produced);
  return out;
}

std::unique_ptr<const Grammar> read_fst_binary(std::string_view bytes) {
  Reader in(bytes);
  if (in.read<int32_t>("magic number") != kFstMagic) binaryFailure("bad magic number");
  if (const auto type = in.readString("transducer type"); type != "vector") {
    binaryFailure("the transducer type is \"" + std::string(type) + "\", not \"vector\"");
  }
  if (const auto arcType = in.readString("arc type"); arcType != "standard") {
    binaryFailure("the arc type is \"" + std::string(arcType) + "\", not \"standard\"");
  }
  if (const auto version = in.read<int32_t>("version"); version < kMinimumVersion) {
    binaryFailure("version " + std::to_string(version) + " is older than 2");
  }
  const auto flags = in.read<int32_t>("flags");
  if (flags < 0 || flags > kLargestFlags) binaryFailure("flags " + std::to_string(flags) + " are above 7");
  in.read<uint64_t>("properties");
  const auto start = in.read<int64_t>("start state");
  const auto stateCount = in.read<int64_t>("number of states");
  in.read<int64_t>("number of arcs");  // the state records carry the true counts
  if (flags & kHasInputSymbols) skipSymbolTable(in);
  if (flags & kHasOutputSymbols) skipSymbolTable(in);
  // Tested after the symbol tables, when the bytes left are those of the records: 47 bytes can
  // hold at most 3 states.
  if (stateCount < 0 || static_cast<uint64_t>(stateCount) > in.left() / kStateRecordBytes ||
      stateCount > std::numeric_limits<int32_t>::max()) {
    binaryFailure("the number of states " + std::to_string(stateCount) + " does not fit the data");
  }
  // A start of -1 means there is none; SetStart is then skipped. With no states it is the only
  // value that passes.
  if (start < -1 || start >= stateCount) binaryFailure("the start state " + std::to_string(start) + " does not exist");

  auto grammar = std::make_unique<Grammar>();
  grammar->ReserveStates(static_cast<int>(stateCount));
  // All states exist before the first arc is added, since an arc may lead to a state whose record
  // comes later.
  for (int64_t s = 0; s < stateCount; ++s) grammar->AddState();
  if (start >= 0) grammar->SetStart(static_cast<int>(start));
  std::vector<::fst::StdArc> arcs;
  for (int64_t s = 0; s < stateCount; ++s) {
    const auto finalWeight = in.read<float>("final weight");
    const auto arcCount = in.read<int64_t>("arc count");
    // Plus infinity passes: it is the tropical weight of a state that is not final, and SetFinal
    // is skipped for it below.
    if (std::isnan(finalWeight) || finalWeight == -std::numeric_limits<float>::infinity()) {
      binaryFailure("state " + std::to_string(s) + " has a final weight that is not a number");
    }
    // Bounds what reserve asks for and makes sure that the bytes are there, which take does not
    // check.
    if (arcCount < 0 || static_cast<uint64_t>(arcCount) > in.left() / kArcRecordBytes) {
      binaryFailure("state " + std::to_string(s) + " announces " + std::to_string(arcCount) + " arcs");
    }
    arcs.clear();
    arcs.reserve(static_cast<std::size_t>(arcCount));
    const char* record = in.take(static_cast<std::size_t>(arcCount) * kArcRecordBytes);
    for (int64_t a = 0; a < arcCount; ++a, record += kArcRecordBytes) {
      int32_t ilabel, olabel, next;
      float weight;
      std::memcpy(&ilabel, record, 4);
      std::memcpy(&olabel, record + 4, 4);
      std::memcpy(&weight, record + 8, 4);
      std::memcpy(&next, record + 12, 4);
      if (!isByteLabel(ilabel) || !isByteLabel(olabel)) {
        binaryFailure("state " + std::to_string(s) + " has a label outside the bytes");
      }
      if (next < 0 || next >= stateCount) binaryFailure("state " + std::to_string(s) + " has an arc to no state");
      if (!std::isfinite(weight)) binaryFailure("state " + std::to_string(s) + " has an arc weight that is not finite");
      arcs.emplace_back(ilabel, olabel, weight, next);
    }
    const auto byInput = [](const auto& a, const auto& b) { return a.ilabel < b.ilabel; };
    // The sort must be stable: between paths of equal cost the order of one label's arcs can
    // decide the winner.
    if (!std::is_sorted(arcs.begin(), arcs.end(), byInput)) std::stable_sort(arcs.begin(), arcs.end(), byInput);
    const auto state = static_cast<int>(s);
    if (finalWeight != std::numeric_limits<float>::infinity()) grammar->SetFinal(state, finalWeight);
    grammar->ReserveArcs(state, arcs.size());
    for (const auto& arc : arcs) grammar->AddArc(state, arc);
  }
  // Has to run before the grammar is moved from below.
  auto cycles = epsilon_cycles(*grammar);
  if (cycles.negative) binaryFailure("a cycle of input-epsilon arcs may have a negative weight");
  return std::make_unique<const LoadedGrammar>(std::move(*grammar), std::move(cycles.onCycle));
}

std::unique_ptr<const Grammar> load_embedded_fst(std::string_view member) {
  auto bytes = inflate_member(member);
  // The grammar holds copies of its labels and weights, so the inflated bytes may go when this
  // returns.
  auto grammar = read_fst_binary(bytes);
  return grammar;
}

EpsilonCycles epsilon_cycles(const Grammar& grammar) {
  // Strongly connected components of the input-epsilon arcs (Tarjan, without recursion). A state
  // lies on a cycle when such an arc leads from it into its own component (in a component of more
  // than one state every state has one); a negative arc whose ends share a component lies on a
  // cycle. The arcs are read again in the order of the states, as they lie in memory.
  const int n = grammar.NumStates();
  constexpr int kUnseen = -1;
  // index is the order of discovery, low the smallest index known to be reachable within the open
  // component, component the number given once that is closed.
  std::vector<int> index(n, kUnseen), low(n, 0), component(n, kUnseen);
  std::vector<bool> onStack(n, false);
  std::vector<int> stack;
  std::vector<std::pair<int, std::size_t>> frames;  // state, next arc to look at
  int counter = 0, components = 0;
  for (int root = 0; root < n; ++root) {
    if (index[root] != kUnseen) continue;
    frames.emplace_back(root, 0);
    index[root] = low[root] = counter++;
    stack.push_back(root);
    onStack[root] = true;
    while (!frames.empty()) {
      // Both names refer into frames, and emplace_back below may move its storage. So next is
      // advanced before the push, and neither is touched after it.
      auto& [s, next] = frames.back();
      const auto arcCount = grammar.NumArcs(s);
      bool descended = false;
      ::fst::ArcIterator<Grammar> arcs(grammar, s);
      // Resumes behind the arc that led down to the state just finished.
      arcs.Seek(next);
      for (; next < arcCount; ++next, arcs.Next()) {
        const auto& arc = arcs.Value();
        if (arc.ilabel != 0) continue;
        const int t = arc.nextstate;
        if (index[t] == kUnseen) {
          index[t] = low[t] = counter++;
          stack.push_back(t);
          onStack[t] = true;
          ++next;
          frames.emplace_back(t, 0);
          descended = true;
          break;
        }
        // A state off the stack belongs to a closed component that cannot lead back here, so its
        // index must not lower this one.
        if (onStack[t]) low[s] = std::min(low[s], index[t]);
      }
      if (descended) continue;
      const int done = s;
      frames.pop_back();
      // The arc down to the finished state is not looked at again, so its low is passed to the
      // parent here.
      if (!frames.empty()) low[frames.back().first] = std::min(low[frames.back().first], low[done]);
      // Nothing earlier is reachable, so the states stacked since this one are its component. With
      // arcs 0 to 1, 1 to 2 and 2 to 1, low[2] becomes 1 and 2 stays stacked; 1 then closes {2, 1}
      // as component 0, and 0 becomes component 1.
      if (low[done] == index[done]) {
        int member;
        do {
          member = stack.back();
          stack.pop_back();
          onStack[member] = false;
          component[member] = components;
        } while (member != done);
        ++components;
      }
    }
  }
  EpsilonCycles cycles;
  std::vector<bool> onCycle(n, false);
  bool anyCycle = false;
  for (int s = 0; s < n; ++s) {
    for (::fst::ArcIterator<Grammar> arcs(grammar, s); !arcs.Done(); arcs.Next()) {
      const auto& arc = arcs.Value();
      // An arc from a state to itself passes this test too, so a loop on a single state counts as
      // a cycle.
      if (arc.ilabel != 0 || component[s] != component[arc.nextstate]) continue;
      onCycle[s] = anyCycle = true;
      // One negative arc is enough, whatever the rest of its cycle costs: arcs of -5 and 10 that
      // form a loop are reported although they sum to 5.
      if (arc.weight.Value() < 0) cycles.negative = true;
    }
  }
  // Left empty when no state is on a cycle, the form LoadedGrammar expects for that case.
  if (anyCycle) cycles.onCycle = std::move(onCycle);
  return cycles;
}

}  // namespace textnorm::fst
