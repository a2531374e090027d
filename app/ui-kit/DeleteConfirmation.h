#pragma once
// A destructive action that waits for the user's word: what to ask (`DeleteRequest`) and the
// slot that holds the one request being asked (`DeleteConfirmation`). Confirming empties the slot
// first and then runs the request's action, once; cancelling only empties it. The QML view
// `ConfirmDelete` shows the slot as a card over the menu-bar panel, or as a dialog elsewhere.
#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

namespace quillory {

struct DeleteRequest {
  QUuid id = QUuid::createUuid();
  QString title;         // the question, localised
  QString message;       // what the deletion costs, localised
  QString confirmLabel;  // the destructive button, localised
  std::function<void()> perform;
};

// The request for deleting a downloaded on-device model, from its title and download size text.
DeleteRequest modelDeleteRequest(const QString& modelTitle, const QString& sizeText, std::function<void()> perform);

class DeleteConfirmation final : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool presented READ presented NOTIFY requestChanged)
  Q_PROPERTY(QString requestId READ requestId NOTIFY requestChanged)
  Q_PROPERTY(QString title READ title NOTIFY requestChanged)
  Q_PROPERTY(QString message READ message NOTIFY requestChanged)
  Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY requestChanged)

 public:
  using QObject::QObject;

  // Presents a request, replacing the one shown (whose action can then no longer run).
  void ask(DeleteRequest request);
  const std::optional<DeleteRequest>& request() const { return request_; }

  bool presented() const { return request_.has_value(); }
  QString requestId() const { return request_ ? request_->id.toString(QUuid::WithoutBraces) : QString(); }
  QString title() const { return request_ ? request_->title : QString(); }
  QString message() const { return request_ ? request_->message : QString(); }
  QString confirmLabel() const { return request_ ? request_->confirmLabel : QString(); }

  Q_INVOKABLE void confirm();
  Q_INVOKABLE void cancel();

 signals:
  void requestChanged();

 private:
  std::optional<DeleteRequest> request_;
};

}  // namespace quillory
