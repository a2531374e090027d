#pragma once
// Picks the reading of a polyphonic character from its context with the g2pW classifier
// ("g2pw.mlmodelc"): a character encoder whose "probs" give, for one target character, a score
// for every label of the polyphone catalog. The model runs once per target; the text's three
// token arrays are built once per call. Holds no state between calls: calls from several threads
// need no lock (the runtime's sessions run concurrently).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/tts/frontend/mandarin/MandarinBertTokenizer.h"
#include "speech/tts/frontend/mandarin/MandarinPinyinNormalizer.h"
#include "speech/tts/frontend/mandarin/MandarinPolyphoneCatalog.h"

namespace sonwick {

class MandarinG2pwModel {
 public:
  class InferenceError : public std::runtime_error {
   public:
    enum class Kind { missingOutput, shapeMismatch, signatureMismatch };
    static InferenceError missingOutput(const std::string& name);  // "g2pW model output '<name>' is missing"
    static InferenceError shapeMismatch(const std::string& message);
    static InferenceError signatureMismatch(const std::string& message);
    Kind kind() const { return kind_; }

   private:
    InferenceError(Kind kind, const std::string& description) : std::runtime_error(description), kind_(kind) {}
    Kind kind_;
  };

  // The tensors, in declaration order; every one but "probs" is an input.
  static const std::vector<std::string>& requiredInputs();
  static constexpr const char* probsName = "probs";

  // How the labels of one target relate to its dictionary readings; syllables are encoded in the
  // voice's alphabet without erhua.
  struct ReadingMap {
    std::map<int, std::string> labelToSyllable;
    std::map<std::string, std::string> syllableToLabel;
    std::string dictPick;
  };

  using DictReadings = std::map<int, std::vector<MandarinPinyinNormalizer::Syllable>>;

  // Throws InferenceError::signatureMismatch. `maxLength` is used unless the model declares the
  // length of "input_ids".
  MandarinG2pwModel(std::shared_ptr<quillory::ml::Model> model, MandarinBertTokenizer tokenizer,
                    MandarinPolyphoneCatalog catalog, int maxLength);
  // "g2pw.mlmodelc", "vocab.txt" and "POLYPHONIC_CHARS.txt" of a Mandarin asset folder, the model
  // on the CPU. Throws what the loaders throw, or signatureMismatch.
  static std::unique_ptr<MandarinG2pwModel> load(const std::filesystem::path& directory,
                                                 const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader(),
                                                 int maxLength = MandarinBertTokenizer::defaultMaxLength);

  // Checks the inputs, the output and its label count; returns the declared "input_ids" length.
  static std::optional<int> validateSignature(const quillory::ml::Model& model, int labelCount);

  // `chars`: the whole text's characters; `targets`: positions to resolve. Gives a label (as the
  // catalog writes it) for each target whose reading the model changes. Throws InferenceError or
  // quillory::ml::ModelError; the first failure ends the call.
  std::map<int, std::string> disambiguate(const std::vector<std::string>& chars, const std::vector<int>& targets,
                                          const DictReadings& dictReadings) const;

  std::optional<ReadingMap> readingMap(const std::string& character,
                                       const std::vector<MandarinPinyinNormalizer::Syllable>& readings) const;
  // The summed score of each syllable over its labels; the best one's label when it is not the
  // dictionary's pick.
  static std::optional<std::string> chooseLabel(const std::vector<float>& probs, const ReadingMap& map);
  // Throws shapeMismatch when the shape's size is not the number of values.
  static quillory::ml::MultiArray makeMultiArray(const std::vector<std::int32_t>& values, const quillory::ml::Shape& shape);
  static quillory::ml::MultiArray makeMultiArray(const std::vector<float>& values, const quillory::ml::Shape& shape);

  int maxLength() const { return maxLength_; }
  const MandarinPolyphoneCatalog& catalog() const { return catalog_; }
  const MandarinBertTokenizer& tokenizer() const { return tokenizer_; }

 private:
  std::shared_ptr<quillory::ml::Model> model_;
  MandarinBertTokenizer tokenizer_;
  MandarinPolyphoneCatalog catalog_;
  int maxLength_;
};

}  // namespace sonwick
