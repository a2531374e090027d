// The states a model declares, as the model runtime reads them: input and output names, element
// types and shapes as a model file may give them, held to the size of that file (the input's
// length), then zeroed, stepped once through a model that passes them on, copied and reset.
//
// The input is a run of records: a byte whose low bits choose the side (input or output), the
// element type and whether the name is a state's ("in_"/"out_" and a one-letter name) or another
// feature's, then a byte of rank (up to 4) and per dimension eight bytes, little-endian.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzAttempt.h"
#include "platform/ml/FakeModel.h"
#include "platform/ml/ModelState.h"

namespace ml = quillory::ml;

namespace {

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::int64_t dimension() {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= std::uint64_t{byte()} << (8 * i);
    std::int64_t signedValue;
    std::memcpy(&signedValue, &value, sizeof value);
    return signedValue;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

constexpr ml::ElementType types[] = {ml::ElementType::float16, ml::ElementType::float32, ml::ElementType::float64,
                                     ml::ElementType::int32};

ml::ModelDescription describe(Reader& reader) {
  ml::ModelDescription description;
  for (int features = 0; reader.more() && features < 16; ++features) {
    const std::uint8_t kind = reader.byte();
    ml::FeatureDescription feature;
    const bool output = kind & 1;
    feature.elementType = types[(kind >> 1) & 3];
    const std::string name(1, static_cast<char>('a' + ((kind >> 3) & 3)));
    feature.name = (kind & 0x20) ? name : (output ? "out_" : "in_") + name;
    const int rank = reader.byte() % 5;
    for (int i = 0; i < rank; ++i) feature.shape.push_back(reader.dimension());
    (output ? description.outputs : description.inputs).push_back(std::move(feature));
  }
  return description;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader reader(data, size);
  auto passOn = [](const ml::FakeModel::Features& inputs) {
    ml::FakeModel::Features outputs;
    for (const auto& [name, value] : inputs) {
      if (name.starts_with("in_")) outputs.emplace("out_" + name.substr(3), value.copy());
    }
    return outputs;
  };
  auto model = std::make_shared<ml::FakeModel>(describe(reader), passOn);
  model->setFileBytes(static_cast<std::int64_t>(size));
  fuzzing::attempt([&] {
    ml::ModelState state(model);
    (void)model->predict(ml::DictionaryFeatureProvider(), state);
    ml::ModelState copy = state;
    copy.reset();
    for (const auto& s : state.states()) (void)state.value(s.name).toFloats();
  });
  return 0;
}
