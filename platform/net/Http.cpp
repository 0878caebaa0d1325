/*
 * Sends HTTP requests through libcurl's multi interface without blocking the caller. Send checks
 * the address, sets up a transfer and returns an operation; Poll moves the transfers along and
 * completes the operations of those that ended. A transfer stays in the map of Impl from Send
 * until Finish or Remove takes it out, and its operation ends at most once, as done or as
 * cancelled. Failed requests are reported in the response and not thrown.
 */
#include "platform/net/Http.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/core/Errors.h"

namespace platform::net {

void HttpOperation::Cancel() {
  if (_done || _cancelled) return;
  _cancelled = true;
  // The hook is moved to a local first, so it stays alive while it runs, even if removing the
  // transfer drops an owner of this operation.
  if (auto hook = std::move(_cancelHook)) hook();
}

float HttpOperation::Progress() const {
  if (_done) return 1.0f;
  // With no announced length this stays 0 until the operation is done; 512 of 2048 bytes give
  // 0.25.
  if (_expected <= 0) return 0.0f;
  return std::min(1.0f, static_cast<float>(static_cast<double>(_received) / static_cast<double>(_expected)));
}

void HttpOperation::Complete(HttpResponse response) {
  // The first outcome wins: a reply that comes after Cancel is dropped.
  if (_done || _cancelled) return;
  _response = std::move(response);
  _done = true;
  _cancelHook = nullptr;
}

namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlUrl {
  CURLU* handle = curl_url();
  ~CurlUrl() { curl_url_cleanup(handle); }
  std::string Part(CURLUPart part) const {
    char* text = nullptr;
    // libcurl allocates the text, so it is copied and given back with curl_free. A missing part
    // comes out as an empty string.
    if (curl_url_get(handle, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string out(text);
    curl_free(text);
    return out;
  }
};

std::string Lower(std::string text) {
  // Changes ASCII letters only, whatever the locale.
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

}  // namespace

bool IsLoopbackHost(std::string_view host) {
  const std::string lowered = Lower(std::string(host));
  if (lowered == "localhost" || lowered == "[::1]" || lowered == "::1") return true;
  in_addr address{};
  if (inet_pton(AF_INET, lowered.c_str(), &address) == 1) return (ntohl(address.s_addr) >> 24) == 127;
  return false;
}

bool IsAllowedUrl(std::string_view url, std::string* why) {
  auto refuse = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  // Parsed by libcurl itself, so the check reads the address by the rules of the library that will
  // send it.
  CurlUrl parsed;
  if (!parsed.handle || curl_url_set(parsed.handle, CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK)
    return refuse("malformed address");
  const std::string scheme = Lower(parsed.Part(CURLUPART_SCHEME));
  if (scheme == "https") return true;
  if (scheme != "http") return refuse("only http and https are spoken");
  if (!IsLoopbackHost(parsed.Part(CURLUPART_HOST))) return refuse("plain http is allowed only to this machine");
  return true;
}

std::string UrlEncode(std::string_view text) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (char c : text) {
    // Unsigned, because a negative char would index DIGITS out of range; byte 0xE9 becomes %E9,
    // and a space %20.
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
        b == '_' || b == '~') {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(DIGITS[b >> 4]);
      out.push_back(DIGITS[b & 0x0f]);
    }
  }
  return out;
}

std::string EncodeForm(std::initializer_list<std::pair<std::string_view, std::string_view>> fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    // An earlier field leaves at least its '=' in out, so this test is right even for empty names.
    // {a, "b c"} and {d, ""} give a=b%20c&d=.
    if (!out.empty()) out.push_back('&');
    out += UrlEncode(name);
    out.push_back('=');
    out += UrlEncode(value);
  }
  return out;
}

struct HttpClient::Impl {
  // libcurl holds raw pointers to this object, its error buffer and its request body. It therefore
  // lives on the heap, where a rehash of the map cannot move it, and must outlast the easy handle.
  struct Transfer {
    std::shared_ptr<HttpOperation> operation;
    std::string requestBody;  // libcurl reads it in place
    std::string responseBody;
    curl_slist* headers = nullptr;
    CURL* easy = nullptr;
    std::size_t maxBody = 0;
    bool bodyTooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
    ~Transfer() { curl_slist_free_all(headers); }
  };

  static size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    // The body never exceeds maxBody, so the subtraction cannot wrap, whereas adding the sizes
    // could. With a limit of 10 and 8 bytes held, 2 more fit and 3 end the transfer.
    if (size * count > transfer->maxBody - transfer->responseBody.size()) {
      transfer->bodyTooLarge = true;
      return CURL_WRITEFUNC_ERROR;  // libcurl stops the transfer
    }
    transfer->responseBody.append(data, size * count);
    curl_off_t length = -1;
    if (curl_easy_getinfo(transfer->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK) length = -1;
    transfer->operation->NoteReceived(transfer->responseBody.size(), static_cast<int64_t>(length));
    return size * count;
  }

  CURLM* multi = nullptr;
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;

  Impl() {
    GlobalInit();
    multi = curl_multi_init();
    if (!multi) throw MisuseError("libcurl could not start");
  }
  ~Impl() {
    for (auto& [easy, transfer] : transfers) {
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
      // A caller may keep the operation longer than the client lives; its Cancel then has no
      // transfer left to remove.
      transfer->operation->SetCancelHook(nullptr);
    }
    curl_multi_cleanup(multi);
  }

  void Remove(CURL* easy) {
    auto it = transfers.find(easy);
    if (it == transfers.end()) return;
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    transfers.erase(it);
  }

  void Finish(CURL* easy, CURLcode code) {
    auto it = transfers.find(easy);
    if (it == transfers.end()) return;
    // Taken out of the map but kept alive here, since the error buffer and body are read after the
    // easy handle is gone.
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    transfers.erase(it);
    HttpResponse response;
    long status = 0;
    // Both values must be read before the cleanup below frees the handle.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    long requestBytes = 0;
    curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &requestBytes);
    response.requestSent = requestBytes > 0;
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    // Tested ahead of the general failure, because stopping in AppendBody also yields an error
    // code, whose text would hide the real cause. An announced length over the limit arrives as
    // CURLE_FILESIZE_EXCEEDED.
    if (transfer->bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      response.networkFailure = true;
      response.error = "the reply's body is larger than " + std::to_string(transfer->maxBody) + " bytes";
      transfer->responseBody.clear();
    } else if (code != CURLE_OK) {
      response.networkFailure = true;
      response.error = transfer->error[0] ? transfer->error : curl_easy_strerror(code);
    } else {
      // A 404 lands here too: libcurl is not told to treat HTTP error statuses as failures.
      response.status = static_cast<int>(status);
    }
    response.body = std::move(transfer->responseBody);
    transfer->operation->Complete(std::move(response));
  }
};

HttpClient::HttpClient() : _impl(std::make_shared<Impl>()) {}

HttpClient::HttpClient(Engine& engine) : HttpClient() {
  // The callback holds a plain this, so the client must stay alive and in place for as long as the
  // engine can call it.
  engine.AddFrameWork([this] { Poll(); });
}

HttpClient::~HttpClient() = default;

std::shared_ptr<HttpOperation> HttpClient::Send(HttpRequest request) {
  auto operation = std::make_shared<HttpOperation>();
  std::string why;
  if (!IsAllowedUrl(request.url, &why)) {
    // A refused request comes back already completed, so callers handle it like any other failure.
    operation->Complete({true, 0, {}, "refused address: " + why});
    return operation;
  }
  CURL* easy = curl_easy_init();
  if (!easy) {
    operation->Complete({true, 0, {}, "libcurl could not make a request"});
    return operation;
  }
  auto transfer = std::make_unique<Impl::Transfer>();
  transfer->operation = operation;
  transfer->easy = easy;
  // Moved into the transfer before its address goes to libcurl, which does not copy it.
  transfer->requestBody = std::move(request.body);
  transfer->maxBody = request.maxBodyBytes;
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect is returned as the reply, since IsAllowedUrl has checked only the first address.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::AppendBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  // An announced length past the limit ends the transfer before the body comes.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
  // Zero would mean no limit to libcurl, so a tiny limit is raised to 1 ms: 0.0004 seconds would
  // otherwise be cut to 0.
  if (request.timeLimitSeconds > 0)
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(request.timeLimitSeconds * 1000)));
  if (request.method == HttpMethod::Post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->requestBody.c_str());
    // The explicit size lets a body with zero bytes in it go out whole.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->requestBody.size()));
    if (!request.contentType.empty()) {
      // libcurl keeps the pointer: the list lives as long as the transfer.
      transfer->headers = curl_slist_append(nullptr, ("Content-Type: " + request.contentType).c_str());
      curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    }
  }
  if (curl_multi_add_handle(_impl->multi, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    operation->Complete({true, 0, {}, "libcurl could not queue the request"});
    return operation;
  }
  // A strong pointer would close a cycle: Impl owns the transfer, which owns the operation, which
  // owns the hook.
  std::weak_ptr<Impl> weak = _impl;
  operation->SetCancelHook([weak, easy] {
    if (auto impl = weak.lock()) impl->Remove(easy);
  });
  _impl->transfers.emplace(easy, std::move(transfer));
  return operation;
}

// Transfers progress only in here, so without regular calls no operation completes.
void HttpClient::Poll() {
  if (_impl->transfers.empty()) return;
  int running = 0;
  curl_multi_perform(_impl->multi, &running);
  int left = 0;
  // Finish gets the handle and result by value, because removing the handle makes the message
  // invalid.
  while (CURLMsg* message = curl_multi_info_read(_impl->multi, &left))
    if (message->msg == CURLMSG_DONE) _impl->Finish(message->easy_handle, message->data.result);
}

std::size_t HttpClient::InFlight() const { return _impl->transfers.size(); }

}  // namespace platform::net
