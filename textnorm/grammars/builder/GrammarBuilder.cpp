/*
 * Builds weighted byte transducers from smaller ones and packs them as gzip members. Label 0 reads
 * or writes nothing, labels 1 to 255 are bytes, and weights add up along a path. The combining
 * functions work on copies, because the library's algorithms change their argument in place. A
 * finished grammar goes through gzip_member, which checks it before packing, to write_member,
 * which puts it on disk; failures are thrown.
 */
#include "textnorm/grammars/builder/GrammarBuilder.h"

#include "textnorm/fst/GrammarArchive.h"
#include "textnorm/grammars/builder/OpenFstAlgorithms.h"

#include <zlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace textnorm::grammars {
namespace {

using ::fst::StdArc;
using Weight = StdArc::Weight;

Fst singleByteArcs(const std::vector<int>& labels) {
  Fst out;
  const int start = out.AddState();
  const int end = out.AddState();
  out.SetStart(start);
  out.SetFinal(end, Weight::One());
  for (const int label : labels) out.AddArc(start, StdArc(label, label, Weight::One(), end));
  return out;
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

Fst bytes(std::string_view text) {
  Fst out;
  ::fst::StringCompiler<StdArc> compile(::fst::TokenType::BYTE);
  if (!compile(std::string(text), &out)) throw std::invalid_argument("the text cannot be compiled as bytes");
  return out;
}

Fst byte_of(std::string_view set) {
  std::vector<int> labels;
  // A byte above 127 may be a negative char; the cast keeps its label in 128 to 255, so 0xC3
  // becomes 195 and not -61.
  for (const char c : set) labels.push_back(static_cast<unsigned char>(c));
  return singleByteArcs(labels);
}

Fst byte_except(std::string_view excluded) {
  std::vector<int> labels;
  // Counting starts at 1 because label 0 means reading nothing; a zero byte therefore cannot be
  // matched.
  for (int b = 1; b <= 255; ++b) {
    if (excluded.find(static_cast<char>(b)) == std::string_view::npos) labels.push_back(b);
  }
  return singleByteArcs(labels);
}

Fst cross(const Fst& input, const Fst& output) {
  // Input side reads, output side writes: the input projected to an input-only path followed by
  // the output with its input erased.
  Fst reading = input;
  ::fst::Project(&reading, ::fst::ProjectType::INPUT);
  Fst writing = output;
  ::fst::Project(&writing, ::fst::ProjectType::OUTPUT);
  for (::fst::StateIterator<Fst> s(reading); !s.Done(); s.Next()) {
    for (::fst::MutableArcIterator<Fst> arcs(&reading, s.Value()); !arcs.Done(); arcs.Next()) {
      auto arc = arcs.Value();
      arc.olabel = 0;
      arcs.SetValue(arc);
    }
  }
  for (::fst::StateIterator<Fst> s(writing); !s.Done(); s.Next()) {
    for (::fst::MutableArcIterator<Fst> arcs(&writing, s.Value()); !arcs.Done(); arcs.Next()) {
      auto arc = arcs.Value();
      arc.ilabel = 0;
      arcs.SetValue(arc);
    }
  }
  ::fst::Concat(&reading, writing);
  return reading;
}

Fst cross(std::string_view input, std::string_view output) {
  // Letters paired while both strings last: a shorter transducer than reading then writing.
  Fst out;
  int state = out.AddState();
  out.SetStart(state);
  const std::size_t length = std::max(input.size(), output.size());
  for (std::size_t i = 0; i < length; ++i) {
    const int next = out.AddState();
    const int in = i < input.size() ? static_cast<unsigned char>(input[i]) : 0;
    const int written = i < output.size() ? static_cast<unsigned char>(output[i]) : 0;
    // For "abc" and "x" the arcs are a:x, b:0 and c:0. With an empty input every arc has input 0,
    // which is how insert writes without reading.
    out.AddArc(state, StdArc(in, written, Weight::One(), next));
    state = next;
  }
  out.SetFinal(state, Weight::One());
  return out;
}

Fst insert(std::string_view text) { return cross("", text); }
Fst remove(std::string_view text) { return cross(text, ""); }
Fst remove(const Fst& accepted) { return cross(accepted, bytes("")); }

Fst unite(const std::vector<Fst>& choices) {
  Fst out;
  // No choices give a transducer without states, which accepts nothing, not even the empty text; a
  // string map of blank lines ends up here.
  if (choices.empty()) return out;
  out = choices.front();
  for (std::size_t i = 1; i < choices.size(); ++i) ::fst::Union(&out, choices[i]);
  return out;
}

Fst unite(std::initializer_list<Fst> choices) { return unite(std::vector<Fst>(choices)); }

Fst sequence(std::initializer_list<Fst> parts) {
  Fst out = bytes("");
  for (const auto& part : parts) ::fst::Concat(&out, part);
  return out;
}

Fst star(const Fst& fst) {
  Fst out = fst;
  ::fst::Closure(&out, ::fst::CLOSURE_STAR);
  return out;
}

Fst plus(const Fst& fst) {
  Fst out = fst;
  ::fst::Closure(&out, ::fst::CLOSURE_PLUS);
  return out;
}

Fst optional(const Fst& fst) { return unite({fst, bytes("")}); }

// The cost sits in an extra state at the end, so it is paid once per complete reading, however
// long; a star around the result pays it on each round.
Fst weighted(const Fst& fst, float weight) {
  Fst out = fst;
  Fst cost;
  const int s = cost.AddState();
  cost.SetStart(s);
  cost.SetFinal(s, Weight(weight));
  ::fst::Concat(&out, cost);
  return out;
}

Fst weighted_per_byte(const Fst& fst, float weight) {
  Fst out = fst;
  for (::fst::StateIterator<Fst> s(out); !s.Done(); s.Next()) {
    for (::fst::MutableArcIterator<Fst> arcs(&out, s.Value()); !arcs.Done(); arcs.Next()) {
      auto arc = arcs.Value();
      // Arcs that read nothing stay free: reading "25" at 0.5 per byte costs 1, however much is
      // written.
      if (arc.ilabel == 0) continue;
      arc.weight = ::fst::Times(arc.weight, Weight(weight));
      arcs.SetValue(arc);
    }
  }
  return out;
}

// What `first` writes is what `second` reads. Matching needs sorted labels, so both copies are
// sorted here and callers may pass any arc order. If no text fits both, the result has no states.
Fst compose(const Fst& first, const Fst& second) {
  Fst left = first;
  ::fst::ArcSort(&left, ::fst::OLabelCompare<StdArc>());
  Fst right = second;
  ::fst::ArcSort(&right, ::fst::ILabelCompare<StdArc>());
  Fst out;
  ::fst::Compose(left, right, &out);
  ::fst::Connect(&out);
  return out;
}

Fst project_input(const Fst& fst) {
  Fst out = fst;
  ::fst::Project(&out, ::fst::ProjectType::INPUT);
  return out;
}

Fst project_output(const Fst& fst) {
  Fst out = fst;
  ::fst::Project(&out, ::fst::ProjectType::OUTPUT);
  return out;
}

Fst invert(const Fst& fst) {
  Fst out = fst;
  ::fst::Invert(&out);
  return out;
}

Fst string_map(std::string_view tsv) {
  std::vector<Fst> pairs;
  for (auto line : splitLines(tsv)) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const auto tab = line.find('\t');
    if (tab == std::string_view::npos) {
      pairs.push_back(bytes(line));
      continue;
    }
    const auto written = line.substr(0, tab);
    const auto spoken = line.substr(tab + 1);
    if (spoken.find('\t') != std::string_view::npos) {
      throw std::invalid_argument("string map line with more than two columns: " + std::string(line));
    }
    pairs.push_back(cross(written, spoken));
  }
  return optimize(unite(pairs));
}

// Each label pair is packed with its weight into one symbol, so determinisation sees a plain
// acceptor and one input may keep several outputs: a:1 and a:2 are different symbols and both
// stay. Empty arcs go first, since packing would make symbols of them too. The result is
// deterministic over the packed symbols, not necessarily over input labels.
Fst optimize(const Fst& fst) {
  Fst out = fst;
  ::fst::RmEpsilon(&out);
  ::fst::EncodeMapper<StdArc> encoder(::fst::kEncodeLabels | ::fst::kEncodeWeights, ::fst::ENCODE);
  ::fst::Encode(&out, &encoder);
  Fst determinized;
  ::fst::Determinize(out, &determinized);
  ::fst::Minimize(&determinized);
  ::fst::Decode(&determinized, encoder);
  ::fst::ArcSort(&determinized, ::fst::ILabelCompare<StdArc>());
  return determinized;
}

std::string fst_binary(const Fst& grammar) {
  Fst sorted = grammar;
  ::fst::ArcSort(&sorted, ::fst::ILabelCompare<StdArc>());
  std::ostringstream stream;
  if (!sorted.Write(stream, ::fst::FstWriteOptions("grammar"))) throw std::runtime_error("cannot write the grammar");
  return stream.str();
}

std::string gzip(std::string_view data, const std::string& name) {
  z_stream stream{};
  if (deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("cannot start the compressor");
  }
  gz_header header{};
  // zlib keeps a pointer to the header, and the header one to this copy, so both must live until
  // deflate has written them. The header's time stays zero, so the clock does not enter the
  // output.
  std::string fileName = name;
  if (!fileName.empty()) header.name = reinterpret_cast<Bytef*>(fileName.data());
  header.os = 3;
  deflateSetHeader(&stream, &header);
  // A single deflate call follows, so the buffer must hold the whole output, header and name
  // included; anything short of Z_STREAM_END is an error below.
  std::string out(deflateBound(&stream, data.size()) + 64 + name.size(), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  // Frees the compressor before the status is judged, so the throw below does not leak it.
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("cannot compress the grammar");
  return out;
}

std::string gzip_member(const Fst& grammar, const std::string& name) {
  // A loop that reads nothing and costs less than zero makes a path cheaper with every round, so
  // no cheapest path exists; star(weighted(insert("a"), -1)) is such a grammar.
  if (fst::epsilon_cycles(grammar).negative) {
    throw std::invalid_argument("grammar \"" + name + "\" has a cycle of input-epsilon arcs that may weigh less than nothing");
  }
  return gzip(fst_binary(grammar), name);
}

void write_member(const std::string& folder, const std::string& name, const Fst& grammar) {
  // Made before the file is opened, so a refused grammar leaves an existing file untouched.
  const auto member = gzip_member(grammar, name);
  const std::string path = folder + "/" + name + ".gz";
  std::ofstream out(path, std::ios::binary);
  out.write(member.data(), static_cast<std::streamsize>(member.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace textnorm::grammars
