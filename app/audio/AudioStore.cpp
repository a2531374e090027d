/*
 * Keeps recorded audio on disk in two folders under one base: takes waiting to be finished, each
 * described by a JSON record, and recordings kept for notes. A take enters through adoptTake, is
 * described by savePending and ends in finishPending, which may first copy it to the kept audio.
 * Records are written and deleted on a worker queue in call order, while audio files are handled
 * on the calling thread; known_ holds the newest state, so lookups need not wait. The methods that
 * load, recover or empty the pending folder flush the queue first. After an interrupted run,
 * recoverInterruptedTakes turns leftover journals and undescribed takes into new records.
 */
#include "app/audio/AudioStore.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <set>

#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioFileWriter.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileLock.h"
#include "platform/files/Paths.h"
#include "platform/files/SafePath.h"
#include "platform/json/Json.h"
#include "platform/log/Logger.h"

namespace quillory {

namespace fs = std::filesystem;

namespace {

const Logger& log() {
  static const Logger logger("com.brindle", "audio-store");
  return logger;
}

// Dates are stored to the microsecond, so that a record reads back equal to what was written.
double secondsSince1970(Date date) {
  // The cast cuts off anything finer, without rounding: 1.2345678 s is stored as 1.234567.
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(date.time_since_epoch());
  return double(micros.count()) / 1e6;
}

// Optional members may also be null.
std::optional<std::string> optionalText(const json::Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  return json::optionalString(object, key);
}

// An absent or null member gives no id, but text that does not parse throws, so decode rejects the
// whole record instead of silently losing its target.
std::optional<Uuid> optionalUuid(const json::Json& object, const char* key) {
  auto text = optionalText(object, key);
  if (!text) return std::nullopt;
  auto id = Uuid::parse(*text);
  if (!id) throw json::DecodeError(std::string("bad UUID in ") + key);
  return id;
}

constexpr std::string_view kTakePrefix = "brindle-";
// This also begins with kTakePrefix, so a practice take passes a test for either prefix; only the
// longer one tells the two apart.
constexpr std::string_view kPracticePrefix = "brindle-practice-";

// A real folder, not a link to one elsewhere: emptying it never reaches outside the
// application's folder. Links inside it are removed as links.
bool isOwnFolder(const fs::path& folder) {
  std::error_code error;
  // symlink_status looks at the link itself, where is_directory on the path would follow it. A
  // missing folder gives false too.
  return fs::is_directory(fs::symlink_status(folder, error));
}

}  // namespace

// Unset members are left out, and practice is written only when true; decode reads their absence
// as unset or false.
std::string AudioStore::Pending::encode() const {
  json::Json object = json::Json::object();
  object["id"] = id.string();
  object["file"] = file;
  object["duration"] = duration;
  if (target) object["target"] = target->string();
  object["recordedAt"] = secondsSince1970(recordedAt);
  if (transcript) object["transcript"] = *transcript;
  if (transcriptionModel) object["transcriptionModel"] = *transcriptionModel;
  // Whatever purpose is set is written as this one text, the only one decode accepts. A further
  // purpose needs a change in both places.
  if (purpose) object["purpose"] = "planCorrection";
  if (practice) object["practice"] = true;
  return object.dump();
}

// Gives nothing for text that is not a JSON object, lacks a required member or holds a bad value.
// loadAllPending then leaves the file on disk.
std::optional<AudioStore::Pending> AudioStore::Pending::decode(const std::string& text) {
  auto parsed = json::parse(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  try {
    Pending record;
    record.id = json::requireUuid(*parsed, "id");
    record.file = json::requireString(*parsed, "file");
    // The name is later joined to a folder path and the file there may be deleted, so it is
    // checked before the record is accepted.
    if (!files::isPlainFileName(record.file)) return std::nullopt;
    record.duration = json::requireNumber(*parsed, "duration");
    record.target = optionalUuid(*parsed, "target");
    const auto recordedAt = fromUnixSeconds(json::requireNumber(*parsed, "recordedAt"));
    if (!recordedAt) return std::nullopt;
    record.recordedAt = *recordedAt;
    record.transcript = optionalText(*parsed, "transcript");
    record.transcriptionModel = optionalText(*parsed, "transcriptionModel");
    if (auto purpose = optionalText(*parsed, "purpose")) {
      // An unknown purpose rejects the record, so it is not mistaken for an ordinary take.
      if (*purpose != "planCorrection") return std::nullopt;
      record.purpose = Purpose::PlanCorrection;
    }
    record.practice = json::optionalBool(*parsed, "practice").value_or(false);
    return record;
  } catch (const json::DecodeError&) {
    return std::nullopt;
  }
}

// The extension comes without its dot: "wav" for a practice take gives "brindle-practice-", a
// random UUID and ".wav". The prefix lets recovery restore the practice flag when no record was
// saved.
std::string AudioStore::newTakeName(std::string_view extension, bool practice) {
  return std::string(practice ? kPracticePrefix : kTakePrefix) + Uuid::random().string() + "." + std::string(extension);
}

AudioStore::AudioStore(std::optional<fs::path> root, WriteFunction write) : write_(std::move(write)) {
  fs::path base = root ? *root : paths::appDataDir();
  pendingFolder_ = base / "Pending";
  audioFolder_ = base / "Audio";
  std::error_code ignored;
  files::createPrivateFolders(pendingFolder_, ignored);
  files::createPrivateFolders(audioFolder_, ignored);
  restrictRecordings();
  files::removeStaleTemporaries(pendingFolder_);
  // The writer runs on the worker. A replacement must report failure by an exception derived from
  // std::exception, since savePending's job catches no other.
  if (!write_) {
    write_ = [](const fs::path& path, std::string_view bytes) { files::writeAtomically(path, bytes); };
  }
}

// The wait comes before the members are destroyed, because an ending worker may drop jobs still
// queued.
AudioStore::~AudioStore() { flush(); }

void AudioStore::restrictRecordings() const {
  // Recordings written before they were kept private, or copied in by hand, are tightened too.
  for (const fs::path& folder : {pendingFolder_, audioFolder_}) {
    // A linked folder is passed over, so permissions elsewhere stay as they are.
    if (!isOwnFolder(folder)) continue;
    files::restrictToOwner(folder);
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) files::restrictToOwner(entry.path());
  }
}

fs::path AudioStore::recordFile(const Uuid& id) const { return pendingFolder_ / (id.string() + ".json"); }

// Queues a job that fulfils a promise and waits for it; the jobs queued earlier have run by then.
// Called from a job on the worker, it would wait for itself.
void AudioStore::flush() {
  auto done = std::make_shared<std::promise<void>>();
  auto written = done->get_future();
  // A job that does not run (the worker ending) breaks the promise, which ends the wait too.
  worker_.submit([done](std::stop_token) { done->set_value(); });
  // wait() returns quietly on a broken promise, where get() would throw.
  written.wait();
}

// Moves a finished take into Pending and returns the name to put in Pending::file, or nothing if
// it could not be stored. The record is not written here; that is left to savePending.
std::optional<std::string> AudioStore::adoptTake(const fs::path& take) {
  std::string name = take.filename().string();
  if (!files::isPlainFileName(name)) return std::nullopt;
  fs::path destination = pendingFolder_ / name;
  std::error_code error;
  fs::rename(take, destination, error);
  if (!error) {
    files::restrictToOwner(destination);
    return name;
  }
  // Another file system: copy beside, then move into place, then drop the original.
  fs::path partial = pendingFolder_ / ("." + name + ".partial");
  // The leading dot and ".partial" let recoverInterruptedTakes recognise and delete a copy that
  // was cut short.
  fs::copy_file(take, partial, fs::copy_options::overwrite_existing, error);
  // Tightened before the rename, so the copy does not appear under its final name with wider
  // access.
  files::restrictToOwner(partial);
  if (!error) fs::rename(partial, destination, error);
  if (error) {
    // The text is taken first, because the remove below reuses the same error object.
    const std::string reason = error.message();
    fs::remove(partial, error);
    log().error("cannot store a take in Pending: " + reason);
    // Kept where it is for this run (a take held in memory while the disk is full), by its name.
    if (!fs::is_regular_file(take, error) || fs::exists(destination, error)) return std::nullopt;
    // No file in Pending has this name at this point, so it stands for this file alone; fileOf
    // looks here first.
    outside_[name] = take;
    return name;
  }
  fs::remove(take, error);
  return name;
}

fs::path AudioStore::fileOf(const Pending& record) const {
  if (const auto found = outside_.find(record.file); found != outside_.end()) return found->second;
  return pendingFolder_ / record.file;
}

// The memory entry changes at once, so savedTranscript sees the record before it is on disk. The
// job holds its own copy of the encoded bytes, and a failed write is only logged, not reported to
// the caller.
void AudioStore::savePending(const Pending& record) {
  known_[record.id] = record;
  // The write ignores stop requests: a record, once queued, is written.
  worker_.submit([write = write_, file = recordFile(record.id), bytes = record.encode()](std::stop_token) {
    try {
      write(file, bytes);
    } catch (const std::exception& error) {
      log().error(std::string("cannot save a pending take: ") + error.what());
    }
  });
}

// Returns the readable records, oldest first, and deletes a record whose audio is not found in the
// folder.
std::vector<AudioStore::Pending> AudioStore::loadAllPending() {
  flush();
  std::vector<Pending> records;
  std::error_code error;
  fs::directory_iterator it(pendingFolder_, error);
  if (error) return records;
  for (const fs::directory_entry& entry : it) {
    if (entry.path().extension() != ".json") continue;
    std::error_code readError;
    auto text = files::readFile(entry.path(), readError);
    if (!text) continue;
    auto record = Pending::decode(*text);
    if (!record) continue;  // unreadable: stays on disk
    std::error_code existsError;
    if (fs::exists(pendingFolder_ / record->file, existsError)) {
      records.push_back(std::move(*record));
    } else {
      fs::remove(entry.path(), existsError);
    }
  }
  std::stable_sort(records.begin(), records.end(),
                   [](const Pending& a, const Pending& b) { return a.recordedAt < b.recordedAt; });
  for (const auto& record : records) known_[record.id] = record;
  return records;
}

// known_ has three states: a record, an empty entry for one removed in this run, and no entry for
// one not seen yet. Only the last goes to disk, since the file of a removed record may still await
// its deletion.
std::optional<std::pair<std::string, std::string>> AudioStore::savedTranscript(const Uuid& id) {
  std::optional<Pending> record;
  if (auto it = known_.find(id); it != known_.end()) {
    record = it->second;
  } else {
    // A record of an earlier run that was never loaded: nothing of it is queued.
    std::error_code error;
    auto text = files::readFile(recordFile(id), error);
    if (!text) return std::nullopt;
    record = Pending::decode(*text);
  }
  // Text and model count only together, and an empty transcript counts as none.
  if (!record || !record->transcript || record->transcript->empty() || !record->transcriptionModel) {
    return std::nullopt;
  }
  return std::make_pair(*record->transcript, *record->transcriptionModel);
}

// The audio goes at once, the record later on the queue. If the run ends in between, the record
// without audio is deleted by the next loadAllPending; the other order would leave audio that
// recovery brings back as a new take.
void AudioStore::removePending(const Pending& record) {
  std::error_code ignored;
  if (files::isPlainFileName(record.file)) {
    // Looked up before the erase below, which forgets where an outside take lies.
    const fs::path file = fileOf(record);
    fs::remove(file, ignored);
    // A take kept in memory had a folder of its own there.
    if (outside_.erase(record.file) > 0) fs::remove(file.parent_path(), ignored);
  } else {
    log().error("refused to delete a pending file whose name is not a plain file name");
  }
  // Emptied, not erased: a missing entry would send savedTranscript to the file.
  known_[record.id] = std::nullopt;
  // After any write of the same record still queued.
  worker_.submit([file = recordFile(record.id)](std::stop_token) {
    std::error_code ignored;
    fs::remove(file, ignored);
  });
}

// Lists the folder, completes journals into playable files, then saves a record for each readable
// take that no record names. Only the new records are returned.
std::vector<AudioStore::Pending> AudioStore::recoverInterruptedTakes() {
  // A record still queued would not be found in the folder, and its take would be recovered a
  // second time.
  flush();
  if (!isOwnFolder(pendingFolder_)) return {};
  std::set<std::string> named;
  std::vector<fs::path> sampleJournals, journals, takes, partials;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(pendingFolder_, error)) {
    const fs::path& path = entry.path();
    const std::string name = path.filename().string();
    const std::string extension = path.extension().string();
    if (name.starts_with(".")) {
      if (name.find(".partial") != std::string::npos) partials.push_back(path);
      continue;
    }
    if (extension == ".json") {
      // Also a record this version cannot read keeps its file.
      std::error_code readError;
      auto parsed = json::parse(files::readFile(path, readError).value_or(""));
      if (parsed && parsed->is_object() && parsed->contains("file") && (*parsed)["file"].is_string()) {
        named.insert((*parsed)["file"].get<std::string>());
      }
    } else if (!fs::is_regular_file(entry.symlink_status(error)) || files::FileLock::isLocked(path)) {
      continue;  // a link, or a take still being recorded
    } else if (extension == ".pcm") {
      sampleJournals.push_back(path);
    } else if (extension == ".aac") {
      journals.push_back(path);
    } else if (extension == ".m4a" || extension == ".wav") {
      takes.push_back(path);
    }
  }
  // Deleted after the walk, so the folder does not change under the iterator, and before complete
  // makes partial files of its own.
  for (const fs::path& partial : partials) fs::remove(partial, error);

  // A stream is rewritten beside and moved into place, so that a second interruption here loses
  // nothing.
  auto complete = [this](const fs::path& from, const fs::path& to) {
    // Named for its container, which follows the extension.
    const fs::path partial = pendingFolder_ / ("." + to.stem().string() + ".partial" + to.extension().string());
    std::error_code ignored;
    try {
      if (audio::remuxAudioFile(from, partial) > 0) {
        // This overload throws, so a failed move ends in the same handler as a failed rewrite.
        fs::rename(partial, to);
        return true;
      }
    } catch (const std::exception& failure) {
      log().error(std::string("cannot complete an interrupted take: ") + failure.what());
    }
    fs::remove(partial, ignored);
    return false;
  };
  // A take's sample journal holds every buffer it captured, its encoded journal only those the
  // encoder had reached: the samples become the take (a ".wav"), and what the encoder made of
  // them goes. Without readable samples, the encoded journal is completed.
  auto inTakes = [&takes](const fs::path& take) { return std::find(takes.begin(), takes.end(), take) != takes.end(); };
  // The ".m4a" names whose samples already became a ".wav"; the next loop does not complete their
  // encoded journals.
  std::set<fs::path> fromSamples;
  for (const fs::path& samples : sampleJournals) {
    const fs::path take = fs::path(samples).replace_extension(".m4a");
    const fs::path wave = fs::path(samples).replace_extension(".wav");
    // For "x.pcm", a record naming "x.m4a" or "x.wav" means the take is already described, so the
    // journal is only deleted.
    if (named.count(take.filename().string()) == 0 && named.count(wave.filename().string()) == 0 &&
        complete(samples, wave)) {
      fromSamples.insert(take);
      if (!inTakes(wave)) takes.push_back(wave);
      // The encoded twin leaves both the list and the disk, or one recording would be recovered
      // twice.
      std::erase(takes, take);
      fs::remove(take, error);
    }
    fs::remove(samples, error);  // completed, or holding nothing readable
  }
  for (const fs::path& journal : journals) {
    const fs::path take = fs::path(journal).replace_extension(".m4a");
    // complete runs before the last test, so an ".m4a" already listed is still rewritten from its
    // journal, but not listed twice.
    if (named.count(take.filename().string()) == 0 && fromSamples.count(take) == 0 && complete(journal, take) &&
        !inTakes(take)) {
      takes.push_back(take);
    }
    fs::remove(journal, error);  // completed, superseded by its samples, or holding nothing readable
  }

  std::vector<Pending> recovered;
  for (const fs::path& take : takes) {
    const std::string name = take.filename().string();
    if (named.count(name) > 0) continue;
    // Rewritten onto itself; if that fails, the file stays as it was and is still probed.
    if (take.extension() == ".wav") complete(take, take);
    const auto info = audio::probeAudioFile(take);
    if (!info) {
      log().error("an interrupted take cannot be read; it is left in Pending: " + name);
      continue;
    }
    // A take of exactly the minimum length is deleted too.
    if (info->duration <= kMinimumTake) {
      fs::remove(take, error);
      continue;
    }
    Pending record;
    record.id = Uuid::random();
    record.file = name;
    record.duration = info->duration;
    record.practice = name.starts_with(kPracticePrefix);
    // The last write marks the end of the recording, so the duration is subtracted: written at
    // 10:05:00 with 90 s of audio gives 10:03:30. Without a file time, the present is used.
    const auto written = fs::last_write_time(take, error);
    record.recordedAt = error ? Date::clock::now()
                              : std::chrono::time_point_cast<Date::duration>(
                                    std::chrono::file_clock::to_sys(written) -
                                    std::chrono::duration_cast<std::chrono::file_clock::duration>(
                                        std::chrono::duration<double>(info->duration)));
    savePending(record);
    recovered.push_back(std::move(record));
  }
  if (!recovered.empty()) {
    log().info("recovered " + std::to_string(recovered.size()) + " interrupted takes into Pending");
  }
  return recovered;
}

void AudioStore::removeAllPending() {
  // Takes may arrive while the worker runs: the folder is emptied here, once its queue is done.
  flush();
  // Entries are emptied and kept, so savedTranscript finds nothing for these ids.
  for (auto& [id, record] : known_) record.reset();
  std::error_code error;
  if (!isOwnFolder(pendingFolder_)) return;
  fs::directory_iterator it(pendingFolder_, error);
  if (error) return;
  for (const fs::directory_entry& entry : it) {
    std::error_code ignored;
    fs::remove_all(entry.path(), ignored);
  }
}

// Copies beside and renames, so an earlier recording of that name stays whole until the new one is
// complete. The source is left alone.
std::optional<std::string> AudioStore::copyInto(const fs::path& source, const std::string& name) {
  if (!files::isPlainFileName(name)) return std::nullopt;
  fs::path destination = audioFolder_ / name;
  fs::path partial = audioFolder_ / ("." + name + ".partial");
  std::error_code error;
  fs::copy_file(source, partial, fs::copy_options::overwrite_existing, error);
  files::restrictToOwner(partial);
  if (!error) fs::rename(partial, destination, error);  // replaces an earlier copy
  if (error) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    log().error("cannot keep a recording: " + error.message());
    return std::nullopt;
  }
  cachedBytes_.reset();
  return name;
}

// Named by note, suffix and the take's extension, so keeping again with the same three replaces
// the earlier copy.
std::optional<std::string> AudioStore::keepRecording(const Pending& record, const Uuid& noteId,
                                                     const std::string& suffix) {
  if (!files::isPlainFileName(record.file) || !files::isPlainFileName(suffix)) return std::nullopt;
  std::string extension = fs::path(record.file).extension().string();
  return copyInto(fileOf(record), noteId.string() + "-" + suffix + extension);
}

// The suffix is fixed: a second import for the same note with the same extension replaces the
// first.
std::optional<std::string> AudioStore::keepImportedMedia(const fs::path& source, const Uuid& noteId) {
  return copyInto(source, noteId.string() + "-import" + source.extension().string());
}

// The copy comes before the removal. Without a note the take is deleted uncopied; a failed copy
// returns with removed not set here and no kept name.
AudioStore::Finished AudioStore::finishPending(const Pending& record,
                                               const std::optional<Uuid>& keepForNote,
                                               const std::string& suffix) {
  Finished finished;
  if (keepForNote) {
    finished.keptName = keepRecording(record, *keepForNote, suffix);
    if (!finished.keptName) return finished;  // the take stays pending: no audio is lost
  }
  removePending(record);
  finished.removed = true;
  return finished;
}

// Only builds the path; the file need not exist.
std::optional<fs::path> AudioStore::keptFile(const std::string& name) const {
  if (!files::isPlainFileName(name)) return std::nullopt;
  return audioFolder_ / name;
}

void AudioStore::removeKeptRecording(const std::string& name) {
  if (files::isPlainFileName(name) && isOwnFolder(audioFolder_)) {
    std::error_code ignored;
    fs::remove_all(audioFolder_ / name, ignored);
  }
  // The cached total is dropped by each method here that changes the kept audio, so the next
  // keptAudioBytes counts again.
  cachedBytes_.reset();
}

void AudioStore::removeAllKeptAudio() {
  std::error_code error;
  if (!isOwnFolder(audioFolder_)) return;
  fs::directory_iterator it(audioFolder_, error);
  if (error) return;
  for (const fs::directory_entry& entry : it) {
    std::error_code ignored;
    fs::remove_all(entry.path(), ignored);
  }
  cachedBytes_.reset();
}

// Adds up the sizes of the folder's direct entries, so 1000 and 2500 bytes give 3500, and
// remembers the total. Entries whose size cannot be read are left out.
std::int64_t AudioStore::keptAudioBytes() {
  if (cachedBytes_) return *cachedBytes_;
  std::error_code error;
  fs::directory_iterator it(audioFolder_, error);
  // Not cached, so the next call tries the folder again.
  if (error) return 0;
  std::int64_t total = 0;
  for (const fs::directory_entry& entry : it) {
    std::error_code sizeError;
    auto size = entry.file_size(sizeError);
    if (!sizeError) total += static_cast<std::int64_t>(size);
  }
  cachedBytes_ = total;
  return total;
}

}  // namespace quillory
