#pragma once
// The view model of the API keys page: the OpenAI key, the OpenRouter key and the base address of
// the OpenAI-compatible service, each written at once into the settings (the keys go to the
// keyring away from the main thread), the reset of the base address, and what the keyring says:
// that it has not answered yet, or why a key could not be kept, with the unlock of a locked keyring
// (which the page asks for when shown: the user came to see the keys). The first-run window's
// route step shows the base address through it too.
#include <QObject>
#include <QString>

namespace quillory {

class SettingsModel;

class APISettingsModel final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString apiKey READ apiKey WRITE setApiKey NOTIFY changed)
  Q_PROPERTY(QString openRouterKey READ openRouterKey WRITE setOpenRouterKey NOTIFY changed)
  Q_PROPERTY(QString baseURL READ baseURL WRITE setBaseURL NOTIFY changed)
  Q_PROPERTY(QString defaultBaseURL READ defaultBaseURL CONSTANT)
  Q_PROPERTY(bool showsReset READ showsReset NOTIFY changed)
  Q_PROPERTY(QString keyringMessage READ keyringMessage NOTIFY changed)
  Q_PROPERTY(bool locked READ locked NOTIFY changed)

 public:
  explicit APISettingsModel(SettingsModel& settings, QObject* parent = nullptr);

  QString apiKey() const;
  void setApiKey(const QString& value);
  QString openRouterKey() const;
  void setOpenRouterKey(const QString& value);
  QString baseURL() const;
  void setBaseURL(const QString& value);
  QString defaultBaseURL() const;
  // Whether the stored address differs, character for character, from the default.
  bool showsReset() const;
  // Why a key could not be kept, or that the keyring has not answered yet; empty otherwise.
  QString keyringMessage() const;
  // Whether a key reads as locked in the keyring.
  bool locked() const;

  // Asks a locked keyring to unlock, with its own prompt; nothing when no key reads as locked.
  Q_INVOKABLE void unlock();

  Q_INVOKABLE void resetBaseURL();
  // The page has gone: blanks around the keys are dropped.
  Q_INVOKABLE void leave();

 signals:
  void changed();

 private:
  SettingsModel& settings_;
};

}  // namespace quillory
