/*
 * Builds the engine's errors. The constructor is private, so these factories are where an error
 * gets its kind, its finished sentence and its separate values. They share one order: the sentence
 * is composed from the arguments first, and only then are the text arguments moved into the
 * fields, because a moved-from string no longer has dependable content. Fields that a kind does
 * not use stay empty or 0.
 */
#include "speech/tts/shared/KokoroAneError.h"

namespace sonwick {

// The sentence quotes the name, while message() gives the bare name for callers that need to act
// on it.
KokoroAneError KokoroAneError::modelNotLoaded(std::string name) {
  KokoroAneError error(Kind::modelNotLoaded, "KokoroAne model '" + name + "' not loaded. Call initialize() first.");
  error.message_ = std::move(name);
  return error;
}

KokoroAneError KokoroAneError::downloadFailed(std::string reason) {
  KokoroAneError error(Kind::downloadFailed, "KokoroAne download failed: " + reason);
  error.message_ = std::move(reason);
  return error;
}

KokoroAneError KokoroAneError::vocabMissing(std::string path) {
  KokoroAneError error(Kind::vocabMissing, "KokoroAne vocab.json not found at " + path + ".");
  error.message_ = std::move(path);
  return error;
}

// Here message() is the path and the parse reason sits in detail(), unlike the kinds made from a
// reason alone, where message() is the reason.
KokoroAneError KokoroAneError::vocabParseFailed(std::string path, std::string reason) {
  KokoroAneError error(Kind::vocabParseFailed, "KokoroAne vocab.json at " + path + " is malformed: " + reason);
  error.message_ = std::move(path);
  error.detail_ = std::move(reason);
  return error;
}

KokoroAneError KokoroAneError::voicePackMissing(std::string path) {
  KokoroAneError error(Kind::voicePackMissing, "KokoroAne voice pack not found at " + path + ".");
  error.message_ = std::move(path);
  return error;
}

KokoroAneError KokoroAneError::voiceNotFound(std::string voice, std::string variant,
                                             std::vector<std::string> available) {
  std::string joined;
  // The separator goes before each voice but the first, so "a" and "b" give "a, b". The order is
  // the caller's, and an empty list leaves nothing after "Available: ".
  for (std::size_t i = 0; i < available.size(); ++i) joined += (i ? ", " : "") + available[i];
  KokoroAneError error(Kind::voiceNotFound, "KokoroAne voice '" + voice + "' is not available for the " + variant +
                                                " variant. Available: " + joined);
  error.message_ = std::move(voice);
  error.detail_ = std::move(variant);
  // Moved only now, since the joined text above was read from this list.
  error.available_ = std::move(available);
  return error;
}

KokoroAneError KokoroAneError::invalidVoicePack(std::string reason) {
  KokoroAneError error(Kind::invalidVoicePack, "KokoroAne voice pack is invalid: " + reason);
  error.message_ = std::move(reason);
  return error;
}

// No length is checked here; the caller decides that it is too long. cap() stays 0 for this kind,
// as the limit appears only in the text.
KokoroAneError KokoroAneError::phonemeSequenceTooLong(long long length) {
  // The limit is the model's, whatever length is reported.
  KokoroAneError error(Kind::phonemeSequenceTooLong,
                       "KokoroAne phoneme sequence has " + std::to_string(length) + " characters (max 510).");
  error.have_ = length;
  return error;
}

KokoroAneError KokoroAneError::inputProcessingFailed(std::string reason) {
  KokoroAneError error(Kind::inputProcessingFailed, "KokoroAne input processing failed: " + reason);
  error.message_ = std::move(reason);
  return error;
}

// Both numbers are kept apart from the text, so a handler can work out how far to split the input
// without parsing it. With 2400 and 2000 the sentence reads "T_a=2400 frames > MAX_FRAMES=2000".
KokoroAneError KokoroAneError::acousticFramesExceedCap(long long have, long long cap) {
  KokoroAneError error(Kind::acousticFramesExceedCap, "KokoroAne PostAlbert produced T_a=" + std::to_string(have) +
                                                          " frames > MAX_FRAMES=" + std::to_string(cap) +
                                                          ". Chunk the input.");
  error.have_ = have;
  error.cap_ = cap;
  return error;
}

// The stage goes into message(), as in the two stage errors below, so a handler can read it the
// same way for all three.
KokoroAneError KokoroAneError::predictionFailed(std::string stage, std::string underlying) {
  KokoroAneError error(Kind::predictionFailed, "KokoroAne stage '" + stage + "' failed: " + underlying);
  error.message_ = std::move(stage);
  error.detail_ = std::move(underlying);
  return error;
}

// The one kind that fills extra(): the stage and the expected shape already take the first two
// places, leaving the third for the shape received.
KokoroAneError KokoroAneError::unexpectedOutputShape(std::string stage, std::string expected, std::string got) {
  KokoroAneError error(Kind::unexpectedOutputShape, "KokoroAne stage '" + stage +
                                                        "' returned unexpected shape (expected " + expected +
                                                        ", got " + got + ").");
  error.message_ = std::move(stage);
  error.detail_ = std::move(expected);
  error.extra_ = std::move(got);
  return error;
}

// detail() holds the name of the output with the bad values, not a reason; the explanation is part
// of the fixed text.
KokoroAneError KokoroAneError::nonFiniteModelOutput(std::string stage, std::string output) {
  KokoroAneError error(Kind::nonFiniteModelOutput,
                       "KokoroAne stage '" + stage + "' returned non-finite values in '" + output +
                           "'. The CoreML runtime mis-executed the model on this OS (seen on iOS 27 betas, "
                           "see Sonwick issue #738).");
  error.message_ = std::move(stage);
  error.detail_ = std::move(output);
  return error;
}

KokoroAneError KokoroAneError::audioConversionFailed(std::string reason) {
  KokoroAneError error(Kind::audioConversionFailed, "KokoroAne audio conversion failed: " + reason);
  error.message_ = std::move(reason);
  return error;
}

}  // namespace sonwick
