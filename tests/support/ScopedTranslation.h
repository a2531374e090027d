#pragma once
// Installs translations of English texts for the lifetime of the object, as choosing an
// interface language does, so tests can tell which texts go through the lookup and when.
#include <QCoreApplication>
#include <QString>
#include <QTranslator>
#include <map>
#include <string>
#include <utility>

namespace quillory::testing {

class ScopedTranslation {
 public:
  explicit ScopedTranslation(std::map<std::string, std::string> table) : translator_(std::move(table)) {
    ensureApplication();
    QCoreApplication::installTranslator(&translator_);
  }
  ~ScopedTranslation() { QCoreApplication::removeTranslator(&translator_); }
  ScopedTranslation(const ScopedTranslation&) = delete;
  ScopedTranslation& operator=(const ScopedTranslation&) = delete;

 private:
  class Table : public QTranslator {
   public:
    explicit Table(std::map<std::string, std::string> table) : table_(std::move(table)) {}
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* source, const char*, int) const override {
      auto found = table_.find(source);
      return found == table_.end() ? QString() : QString::fromStdString(found->second);
    }

   private:
    std::map<std::string, std::string> table_;
  };

  static void ensureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
  }

  Table translator_;
};

}  // namespace quillory::testing
