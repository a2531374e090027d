/*
 * Builds the localised question for deleting a model and moves a request through a single slot:
 * ask fills it, confirm or cancel empties it, and both do nothing when it is already empty.
 */
#include "app/ui-kit/DeleteConfirmation.h"

#include "app/i18n/Localized.h"

namespace quillory {

DeleteRequest modelDeleteRequest(const QString& modelTitle, const QString& sizeText, std::function<void()> perform) {
  DeleteRequest request;
  request.title = localizedQ("Delete the %1 model?").arg(modelTitle);
  request.message = localizedQ("It frees %1. Using it again means downloading it again.").arg(sizeText);
  request.confirmLabel = localizedQ("Delete model");
  request.perform = std::move(perform);
  return request;
}

void DeleteConfirmation::ask(DeleteRequest request) {
  request_ = std::move(request);
  emit requestChanged();
}

void DeleteConfirmation::confirm() {
  if (!request_) return;
  // The card is gone before the deletion updates the view behind it.
  std::function<void()> perform = std::move(request_->perform);
  // Resetting destroys the request, so its action had to be moved out beforehand.
  request_.reset();
  emit requestChanged();
  // Calling an empty std::function would throw.
  if (perform) perform();
}

void DeleteConfirmation::cancel() {
  if (!request_) return;
  request_.reset();
  emit requestChanged();
}

}  // namespace quillory
