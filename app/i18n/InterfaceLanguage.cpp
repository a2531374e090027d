/*
 * Chooses the interface language and keeps the matching Qt translator installed. The language code
 * and the translations directory form one shared state behind a mutex. Changing either one
 * releases the mutex and calls reinstall, which looks for a file and swaps the translator. Readers
 * work on a copy of the state, so the file search runs without the lock.
 */
#include "app/i18n/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>
#include <memory>
#include <mutex>

namespace quillory {
namespace {

std::mutex& lock() {
  static std::mutex mutex;
  return mutex;
}

struct State {
  std::string code = "system";
  QString directory = QStringLiteral(":/i18n");
};

State& state() {
  static State s;
  return s;
}

// Owns the translator in use. installTranslator does not take ownership, so the object has to live
// here for as long as it is installed.
std::unique_ptr<QTranslator>& installed() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

State copy() {
  std::lock_guard guard(lock());
  return state();
}

QString translationFile(const QString& directory, const QString& language) {
  if (language.isEmpty()) return {};
  const QString path = directory + QStringLiteral("/quillory_") + language + QStringLiteral(".qm");
  return QFileInfo::exists(path) ? path : QString();
}

QString bundleFor(const State& s) {
  if (s.code == "system") {
    // The desktop's preferred languages, most wanted first ("de-CH" also tries "de").
    for (const QString& language : QLocale::system().uiLanguages()) {
      // Replaced in a copy, as language is const. For "de-CH" this tries quillory_de_CH.qm, then
      // quillory_de.qm, before moving on to the next language.
      QString found = translationFile(s.directory, QString(language).replace('-', '_'));
      if (found.isEmpty()) found = translationFile(s.directory, language.section('-', 0, 0));
      if (!found.isEmpty()) return found;
    }
    return {};
  }
  return translationFile(s.directory, QString::fromStdString(s.code));
}

// The old translator is removed before the new one is tried. If no file is found or loading fails,
// none stays installed and the texts appear as written in the source.
void reinstall() {
  const QString bundle = localizationBundle();
  auto& current = installed();
  if (current) {
    QCoreApplication::removeTranslator(current.get());
    current.reset();
  }
  if (bundle.isEmpty()) return;
  auto translator = std::make_unique<QTranslator>();
  if (translator->load(bundle) && QCoreApplication::installTranslator(translator.get())) {
    current = std::move(translator);
  }
}

}  // namespace

// The inner block ends the lock before reinstall, which locks the same mutex again through copy();
// holding it would deadlock. An empty code means "system".
void setInterfaceLanguageOverride(const std::string& code) {
  {
    std::lock_guard guard(lock());
    state().code = code.empty() ? std::string("system") : code;
  }
  reinstall();
}

std::string interfaceLanguageOverride() { return copy().code; }

QString localizationBundle() { return bundleFor(copy()); }

QLocale localizationLocale() {
  const State s = copy();
  if (s.code == "system") return QLocale::system();
  return QLocale(QString::fromStdString(s.code));
}

void setTranslationsDirectory(const QString& directory) {
  {
    std::lock_guard guard(lock());
    state().directory = directory;
  }
  reinstall();
}

}  // namespace quillory
