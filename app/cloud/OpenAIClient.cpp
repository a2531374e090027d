/*
 * Holds the parts that the client's calls share: building a checked request, reading error
 * replies, waiting before a retry, reporting usage and tidying a reply. A target is checked in
 * full before a request exists, so a bad key, model or address comes back as an error without
 * network traffic. Usage reporting runs the same checks again to leave out calls that were never
 * sent. Work that runs later holds a token of its operation's guard, which is revoked when the
 * operation is cancelled or destroyed.
 */
#include "app/cloud/OpenAIClient.h"

#include <QFile>
#include <cmath>
#include <QUrl>

#include "app/i18n/Localized.h"
#include "platform/json/Uuid.h"
#include "platform/text/Unicode.h"

namespace quillory {
namespace {

std::string trimSpacesAndTabs(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

std::string trimSlashes(std::string s) {
  const auto first = s.find_first_not_of('/');
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of('/');
  return s.substr(first, last - first + 1);
}

}  // namespace

// Members are destroyed only after this body, with `guard_` last of the three, so revoking here
// means that work set off while the wait and the call are torn down already finds a dead token.
CloudOperation::~CloudOperation() { guard_.revoke(); }

void CloudOperation::cancel() {
  // Revoked first, so nothing triggered by dropping the wait or the call can still run a handler.
  guard_.revoke();
  wait_.reset();
  call_.reset();
}

void CloudOperation::later(std::function<void()> work) {
  // Queued even on the same thread, so the caller holds its handle before the work runs. Qt drops
  // the event if this object is destroyed; the token covers a cancel that leaves the object in
  // place.
  QMetaObject::invokeMethod(
      this, [alive = guard_.token(), work = std::move(work)] {
        if (alive) work();
      },
      Qt::QueuedConnection);
}

Outcome<QByteArray> readRecording(const std::filesystem::path& path) {
  QFile file(QString::fromStdString(path.string()));
  if (!file.open(QIODevice::ReadOnly)) {
    return ServiceError::file(localizedQ("The recording could not be read: %1")
                                  .arg(file.errorString())
                                  .toStdString());
  }
  return file.readAll();
}

Outcome<HttpRequest> OpenAIClient::makeRequest(std::string_view path,
                                               const APITarget& target) const {
  if (target.apiKey.empty()) return ServiceError::noAPIKey(target.provider);
  if (trimSpacesAndTabs(target.model).empty()) return ServiceError::noModel(target.provider);
  if (!isSafeHeaderValue(target.apiKey)) {
    return ServiceError::server(
        localized("The API key holds a line break. Enter it again in Settings."));
  }
  // Slashes are trimmed because `path` brings its own: a base ending in "/v1/" plus
  // "/chat/completions" gives "/v1/chat/completions", with no double slash. An empty path leaves
  // just the base.
  const std::string address = trimSlashes(hosts_.openAIBaseURL(text::trimmed(target.baseURL))) + std::string(path);
  const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  // The scheme must be written exactly "https": keys never travel in the clear.
  if (address.rfind("https://", 0) != 0 || !url.isValid() || url.host().isEmpty()) {
    return ServiceError::server(localized("Enter a valid HTTPS API base URL."));
  }
  HttpRequest request;
  request.url = url;
  request.method = "POST";
  request.timeoutSeconds = target.provider == AIProvider::openRouter ? 120 : 45;
  request.headers.emplace_back("Authorization", QByteArray("Bearer ") + QByteArray::fromStdString(target.apiKey));
  return request;
}

std::string OpenAIClient::errorMessage(int status, const QByteArray& body, AIProvider provider) {
  const std::string_view text(body.constData(), body.size());
  // The service's own message wins; the general text with the status is for bodies that do not
  // decode as an API error.
  if (auto error = wire::APIError::decode(text)) return error->message;
  return localizedQ("%1 request failed (%2).")
      .arg(QString::fromStdString(title(provider)))
      .arg(status)
      .toStdString();
}

bool OpenAIClient::refusesTemperature(const HttpResponse& response) {
  if (response.status != 400) return false;
  const auto error = wire::APIError::decode(std::string_view(response.body.constData(), response.body.size()));
  if (!error) return false;
  return error->param == "temperature" || error->message.find("temperature") != std::string::npos;
}

bool OpenAIClient::afterRequestedWait(CloudOperation& op, const ServiceError& error,
                                      std::function<void()> next) const {
  const auto seconds = error.retryAfterSeconds();
  // False leaves the next step to the caller, which must then go on or fail by itself.
  if (!seconds || error.asksToWaitLongerThan(kMaxRetryWaitSeconds)) return false;
  if (reportWait) reportWait(*seconds);
  // Kept in the operation, so cancelling or destroying it also drops the wait.
  op.wait_ = ScheduledTask(session_->scheduler(), Seconds(*seconds), [alive = op.guard_.token(), next = std::move(next)] {
    if (alive) next();
  });
  return true;
}

bool OpenAIClient::isOpenAIEndpoint(const APITarget& target) const {
  if (target.provider != AIProvider::openAI) return false;
  const QUrl url(QString::fromStdString(hosts_.openAIBaseURL(text::trimmed(target.baseURL))));
  if (!url.isValid() || url.host().isEmpty()) return false;
  // The provider alone is not enough, since its base URL can be set to another server. Only the
  // URL's side is lowercased, so the configured host name has to be lowercase.
  return url.host().toLower().toStdString() == hosts_.openAIHostName();
}

void OpenAIClient::recordUsage(const APITarget& target, bool succeeded, bool transcription) const {
  // A request refused before it was sent (no key, no model, no valid address) cost nothing and
  // reached no service: it is no request to count.
  if (!makeRequest({}, target)) return;
  std::optional<double> price;
  // The price is looked up only for OpenAI's own host; another server may offer a model of the
  // same name, and its report then carries no estimate.
  if (isOpenAIEndpoint(target)) {
    if (auto model = fromRawValue<TranscriptionModel>(target.model)) price = pricePerMinute(*model);
  }
  if (!reportUsage) return;
  APIRequestReport report;
  report.provider = title(target.provider);
  report.model = target.model;
  report.succeeded = succeeded;
  report.transcription = transcription;
  report.seconds = transcription ? target.audioDuration : 0;
  // The price is per minute and the duration in seconds: 90 seconds at 0.01 a minute gives 0.015.
  if (transcription && price) report.estimatedUSD = *price * report.seconds / 60;
  reportUsage(report);
}

std::optional<double> OpenAIClient::averageLogprob(
    const std::optional<wire::TokenConfidences>& values) {
  if (!values) return std::nullopt;
  double sum = 0;
  int count = 0;
  for (const auto& value : *values) {
    // Missing and non-finite values are left out of both sum and count: -0.2, none and -0.4 give
    // -0.6 / 2 = -0.3.
    if (value && std::isfinite(*value)) {
      sum += *value;
      ++count;
    }
  }
  // Avoids dividing by zero, and a mean of 0 would read as full certainty.
  if (count == 0) return std::nullopt;
  return sum / count;
}

std::string OpenAIClient::cleanReply(std::string_view reply) {
  std::string text = text::trimmed(reply);
  // Only a reply that opens with a fence is unwrapped; fences further down belong to the text and
  // stay.
  if (text.rfind("```", 0) != 0) return text;
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const auto end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // The whole opening line goes, with any language tag: "```json", "Hello", "```" becomes "Hello".
  // A missing closing fence is accepted, and the remaining lines are all kept.
  lines.erase(lines.begin());
  if (!lines.empty() && trimSpacesAndTabs(lines.back()) == "```") lines.pop_back();
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += lines[i];
  }
  return text::trimmed(joined);
}

}  // namespace quillory
