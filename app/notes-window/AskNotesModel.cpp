/*
 * Takes a question from the window to a streamed answer and tells the view about every step
 * through the one changed signal. ask chooses the notes, keeps them in sources_ and starts the
 * request, whose handlers then update answer_, error_ and isAsking_. The cited rows aren't stored:
 * they are worked out from answer_ and sources_ at each read, so they appear while the answer is
 * still arriving.
 */
#include "app/notes-window/AskNotesModel.h"

#include <QTimeZone>

#include "app/i18n/Localized.h"
#include "app/notes-window/AskNotes.h"
#include "app/notes-model/ShownApplication.h"
#include "platform/text/Unicode.h"

namespace quillory {

AskNotesModel::AskNotesModel(NotesWorkspace& workspace, HistoryStore& notes, NotesWindowHost* host, const Clock& clock,
                             std::function<Calendar()> english, QObject* parent)
    : QObject(parent), workspace_(workspace), notes_(notes), host_(host), clock_(clock), english_(std::move(english)) {
  if (!english_) {
    // Called anew for each question, so the time zone isn't fixed when the model is created.
    english_ = [] { return Calendar(QTimeZone::systemTimeZoneId().toStdString(), "en_US_POSIX"); };
  }
}

AskNotesModel::~AskNotesModel() = default;

QString AskNotesModel::readingText() const {
  return localizedN("Reading %n note…", "Reading %n notes…", int(sources_.size()));
}

void AskNotesModel::ask(const QString& question) {
  if (isAsking_) return;
  question_ = question.trimmed();
  answer_.clear();
  error_.clear();
  // host_ is a QPointer and becomes null when the host is destroyed, so it is tested on each
  // question.
  if (!host_ || !host_->canAsk()) {
    error_ = localizedQ("Asking needs a cloud model, and processing is set to On device.");
    emit changed();
    return;
  }
  std::vector<const Transcript*> all;
  for (const Transcript& note : notes_.items()) all.push_back(&note);
  const Date now = clock_.wallNow();
  const std::vector<const Transcript*> chosen =
      asknotes::selection(all, question_.toStdString(), asknotes::kMostNotes, asknotes::kCharacterBudget, now);
  sources_.clear();
  // Copies in the prompt's order: the answer's numbers keep leading to the same notes even if the
  // history changes meanwhile.
  for (const Transcript* note : chosen) sources_.push_back(*note);
  if (sources_.empty()) {
    error_ = localizedQ("There are no notes to ask about yet.");
    emit changed();
    return;
  }
  // Set before the request starts; setting it afterwards could overwrite the end reported by a
  // handler that had already run.
  isAsking_ = true;
  emit changed();
  const std::string user = asknotes::prompt(question_.toStdString(), chosen, now, english_());
  request_ = host_->streamAnswer(
      asknotes::kSystemPrompt, user,
      OpenAIClient::ChatStreamHandlers{
          .snapshot = guard_.guard([this](const std::string& reply) {
            // Each snapshot replaces the answer instead of being appended to it.
            answer_ = QString::fromStdString(text::trimmed(reply));
            emit changed();
          }),
          .finished = guard_.guard([this](Outcome<Done> outcome) {
            isAsking_ = false;
            // A failure leaves the part of the answer already received in place beside the error.
            if (!outcome) error_ = QString::fromStdString(outcome.error().description());
            emit changed();
          })});
}

void AskNotesModel::clearQuestion() {
  question_.clear();
  emit changed();
}

void AskNotesModel::cancel() {
  request_.reset();  // no handler runs after this
  // The finished handler won't run for a dropped request, so the state is ended here; the signal
  // is sent only if something was running.
  if (isAsking_) {
    isAsking_ = false;
    emit changed();
  }
}

QVariantList AskNotesModel::citedSources() const {
  QVariantList rows;
  const Calendar calendar = Calendar::system();
  for (int number : asknotes::citations(answer_.toStdString(), static_cast<int>(sources_.size()))) {
    // citations returns only 1 to the number of sources, so the index is in range.
    const Transcript& note = sources_[static_cast<std::size_t>(number - 1)];
    rows.append(QVariantMap{{"number", number},
                            {"id", QString::fromStdString(note.id.string())},
                            {"title", QString::fromStdString(note.title())},
                            {"date", QString::fromStdString(calendar.shortMonthDayYear(note.createdAt))},
                            {"appName", note.delivery ? QString::fromStdString(shownApplication(*note.delivery).name) : QString()},
                            {"bundleId", note.delivery ? QString::fromStdString(shownApplication(*note.delivery).identifier.value_or(""))
                                                       : QString()}});
  }
  return rows;
}

void AskNotesModel::openSource(const QString& id) {
  // Stops a running answer before the window moves on to the note; the text received so far is
  // kept.
  cancel();
  workspace_.openNote(id);
}

}  // namespace quillory
