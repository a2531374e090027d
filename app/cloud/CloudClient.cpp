/*
 * Builds the requests to the cloud service and turns its replies into typed values or a
 * ServiceError. The public calls differ only in path, token and method; they all go through
 * `request`, which adds the headers, sends, and sorts out failed statuses. What remains is the
 * body of a 2xx reply, which the caller's wrapper passes to its decoder. The decoders keep no
 * state and refuse a reply as a whole when a needed field is wrong. The caller owns the returned
 * operation and holds it until `done` has run.
 */
#include "app/cloud/CloudClient.h"

#include <cmath>
#include <regex>

#include "app/i18n/Localized.h"
#include "platform/json/Json.h"

namespace quillory {
namespace {

using json::Json;

// Makes the base class's `call_` and `later` reachable for `request`, which fills in the operation
// from outside; it adds no behaviour.
class CloudRequestOperation final : public CloudOperation {
 public:
  using CloudOperation::call_;
  using CloudOperation::later;
};

// The sentence is translated for the user, while the detail in parentheses stays in English.
ServiceError unreadable(const std::string& detail) {
  return ServiceError::decoding(localized("Quillory Cloud sent a reply that could not be read.") +
                                " (" + detail + ")");
}

// Malformed text and valid JSON of another kind, such as an array, both give nullopt, so callers
// can look up keys without checking the type again.
std::optional<Json> parseObject(const QByteArray& body) {
  auto parsed = json::parse(std::string_view(body.constData(), body.size()));
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return parsed;
}

// Absent and null mean "no value" and are no fault. `bad` is set but never cleared, so one flag
// can gather the result of several fields.
std::optional<double> optionalNumber(const Json& o, const char* key, bool& bad) {
  const auto it = o.find(key);
  if (it == o.end() || it->is_null()) return std::nullopt;
  if (!it->is_number()) bad = true;
  return it->is_number() ? std::optional<double>(it->get<double>()) : std::nullopt;
}

// Has no flag because its counters are required: absent, null and 3.5 all give nullopt, which the
// caller refuses.
std::optional<std::int64_t> integer(const Json& o, const char* key) {
  const auto it = o.find(key);
  if (it == o.end()) return std::nullopt;
  if (it->is_number_integer()) return it->get<std::int64_t>();
  return std::nullopt;
}

}  // namespace

std::optional<CloudClient> CloudClient::create(NetworkSession& session, std::string_view baseURL) {
  const QString text = QString::fromUtf8(baseURL.data(), static_cast<int>(baseURL.size()));
  const QUrl url(text, QUrl::StrictMode);
  // The scheme is checked on the original text because QUrl turns it into lower case, which would
  // let "HTTPS:" through. The host is checked separately, as an address such as "https:/path" can
  // parse without one.
  if (!url.isValid() || !text.startsWith(QStringLiteral("https:")) || url.host().isEmpty()) {
    return std::nullopt;
  }
  return CloudClient(session, url);
}

std::string CloudClient::relayBaseURL() const {
  QUrl relay = baseURL_;
  QString path = relay.path();
  // An address without a path needs this slash too: after a host, the path has to begin with one.
  // "/base" and "/base/" both lead to "/base/api/ai/v1".
  if (!path.endsWith('/')) path += '/';
  relay.setPath(path + QStringLiteral("api/ai/v1"));
  return relay.toString().toStdString();
}

std::string CloudClient::transcriptionModelID(TranscriptionModel model) {
  const std::string id(rawValue(model));
  if (id == "gpt-4o-mini-transcribe" || id == "gpt-4o-transcribe") return id;
  // The relay takes two transcription models, so any other choice falls back to the mini one
  // instead of failing.
  return "gpt-4o-mini-transcribe";
}

ServiceError CloudClient::replyFailure(int status, const QByteArray& body) {
  // Checked before the body, so that an ended session is recognised whatever text comes with it;
  // the account relies on this error to drop its token.
  if (status == 401) return ServiceError::signedOut();
  if (auto object = parseObject(body)) {
    const auto it = object->find("error");
    if (it != object->end() && it->is_string()) return ServiceError::cloudServer(it->get<std::string>());
  }
  return ServiceError::cloudServer(
      localizedQ("Quillory Cloud didn't answer (%1). Try again in a moment.").arg(status).toStdString());
}

Outcome<Date> CloudClient::decodeDate(std::string_view text) {
  // Internet date and time, with or without a fraction of a second; "Z" or an offset with a colon.
  static const std::regex form(
      R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?(Z|[+-]\d{2}:\d{2}))");
  const std::string value(text);
  if (std::regex_match(value, form)) {
    // Text of the right shape may still give no date, for example when it lies outside the clock's
    // range; it then ends in the same error as text of the wrong shape.
    if (auto date = fromIso8601(value)) return *date;
  }
  return ServiceError::decoding("Not an ISO 8601 date: " + value);
}

Outcome<CloudClient::Status> CloudClient::decodeStatus(const QByteArray& body) {
  const auto object = parseObject(body);
  if (!object) return unreadable("not a JSON object");
  const auto it = object->find("cloud");
  // Strict about the type: neither 1 nor "true" counts as a Boolean.
  if (it == object->end() || !it->is_boolean()) return unreadable("\"cloud\" is not a Boolean");
  return Status{it->get<bool>()};
}

Outcome<std::string> CloudClient::decodeSession(const QByteArray& body) {
  const auto object = parseObject(body);
  if (!object) return unreadable("not a JSON object");
  const auto it = object->find("token");
  if (it == object->end() || !it->is_string()) return unreadable("\"token\" is not a string");
  return it->get<std::string>();
}

Outcome<CloudClient::Account> CloudClient::decodeAccount(const QByteArray& body) {
  const auto object = parseObject(body);
  if (!object) return unreadable("not a JSON object");
  const auto usage = object->find("usage");
  if (usage == object->end() || !usage->is_object()) return unreadable("\"usage\" is not an object");
  const Json& u = *usage;
  bool bad = false;
  const auto audio = optionalNumber(u, "audioSeconds", bad);
  const auto audioLimit = optionalNumber(u, "audioLimitSeconds", bad);
  const auto import = optionalNumber(u, "importSeconds", bad);
  const auto importLimit = optionalNumber(u, "importLimitSeconds", bad);
  const auto rewrites = integer(u, "rewrites");
  const auto rewriteLimit = integer(u, "rewriteLimit");
  const auto resets = u.find("resetsAt");
  // The import counters may be absent but not of a wrong type, which is why `bad` is tested next
  // to the required ones. A null importSeconds passes, "90" as a string is refused, and so is a
  // reply without rewrites.
  if (bad || !audio || !audioLimit || !rewrites || !rewriteLimit) {
    return unreadable("a usage counter is missing or not a number");
  }
  if (resets == u.end() || !resets->is_string()) return unreadable("\"resetsAt\" is not a string");
  auto date = decodeDate(resets->get<std::string>());
  if (!date) return date.error();
  // The values are matched by position and several share a type, so a swapped pair would still
  // compile.
  return Account{Usage{*audio, *audioLimit, import, importLimit, *rewrites, *rewriteLimit, date.value()}};
}

std::unique_ptr<CloudOperation> CloudClient::request(
    std::string_view path, std::optional<std::string> token, bool post,
    std::function<void(Outcome<QByteArray>)> done) const {
  auto op = std::make_unique<CloudRequestOperation>();
  HttpRequest http;
  QUrl url = baseURL_;
  QString basePath = url.path();
  if (!basePath.endsWith('/')) basePath += '/';
  url.setPath(basePath + QString::fromUtf8(path.data(), static_cast<int>(path.size())));
  http.url = url;
  http.timeoutSeconds = kTimeoutSeconds;
  if (token) {
    if (!isSafeHeaderValue(*token)) {
      // A token that cannot go into a header is reported like one the service refused. The report
      // is put off so that the caller holds the operation before `done` runs.
      op->later([done] { done(ServiceError::signedOut()); });
      return op;
    }
    http.headers.emplace_back("Authorization", QByteArray("Bearer ") + QByteArray::fromStdString(*token));
  }
  if (post) {
    http.method = "POST";
    http.headers.emplace_back("Content-Type", "application/json");
    http.body = "{}";
  }
  // Captures `done` but not the operation, so a pending call does not keep its own operation
  // alive.
  op->call_ = session_->fetch(std::move(http), [done](Outcome<HttpResponse> response) {
    if (!response) return done(response.error());
    const auto& r = response.value();
    // Redirect statuses count as failures too; only 200 to 299 reach the decoders.
    if (r.status < 200 || r.status > 299) return done(replyFailure(r.status, r.body));
    done(r.body);
  });
  return op;
}

std::unique_ptr<CloudOperation> CloudClient::fetchStatus(std::function<void(Outcome<Status>)> done) const {
  // Sent without a token even when one is held, so a dead session cannot make the status request
  // fail.
  return request("api/ai/status", std::nullopt, false, [done](Outcome<QByteArray> body) {
    if (!body) return done(body.error());
    done(decodeStatus(body.value()));
  });
}

std::unique_ptr<CloudOperation> CloudClient::signInAnonymously(
    std::function<void(Outcome<std::string>)> done) const {
  return request("api/auth/sign-in/anonymous", std::nullopt, true, [done](Outcome<QByteArray> body) {
    if (!body) return done(body.error());
    done(decodeSession(body.value()));
  });
}

std::unique_ptr<CloudOperation> CloudClient::fetchAccount(
    const std::string& token, std::function<void(Outcome<Account>)> done) const {
  return request("api/plans/me", token, false, [done](Outcome<QByteArray> body) {
    if (!body) return done(body.error());
    done(decodeAccount(body.value()));
  });
}

}  // namespace quillory
