/*
 * Runs an HTTP exchange with libcurl on the calling thread, so that another thread can interrupt
 * it. send() sets up an easy handle of its own and drives it through a multi handle, because a
 * multi handle's poll can be woken from outside. The body gathers in the response as it arrives,
 * and the status is read only once the transfer has succeeded. Owning wrappers free the curl
 * objects on every way out, exceptions included, so the order in which send() declares them
 * matters.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <memory>

#include "platform/system/Cancelled.h"

namespace tarvi {

HttpRequest HttpRequest::postJson(std::string url, std::string json, std::string key,
                                  std::chrono::milliseconds timeout) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.headers = {{"Content-Type", "application/json"}};
    request.body = std::move(json);
    request.key = std::move(key);
    request.timeout = timeout;
    return request;
}

HttpRequest HttpRequest::get(std::string url, std::string key, std::chrono::milliseconds timeout) {
    HttpRequest request;
    request.url = std::move(url);
    request.key = std::move(key);
    request.timeout = timeout;
    return request;
}

namespace HttpClient {

namespace {

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct MultiDeleter {
    void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Multi = std::unique_ptr<CURLM, MultiDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

// Keeps an easy handle in a multi handle for one transfer; curl wants it out before either is
// cleaned up.
class Attachment {
public:
    // When adding fails the constructor throws, the destructor does not run, and nothing is
    // removed that was never added.
    Attachment(CURLM* multi, CURL* easy) : multi_(multi), easy_(easy) {
        if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) throw NetworkError("The request could not be prepared.");
    }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;
    ~Attachment() { curl_multi_remove_handle(multi_, easy_); }

private:
    CURLM* multi_;
    CURL* easy_;
};

void initialiseOnce() {
    // The static is set once even when several threads arrive together. It keeps a failure too, so
    // every later call throws as well.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK) throw NetworkError("The network library could not start.");
}

// curl hands over the body in pieces of any size; returning a count other than the bytes given
// would abort the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// On failure curl returns null and the old list stays owned by `list`. On success the head is
// usually the same pointer as before, so it is released first: a plain reset would free the list
// just grown.
void append(HeaderList& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (grown == nullptr) throw NetworkError("The request could not be prepared.");
    (void)list.release();
    list.reset(grown);
}

HeaderList headersOf(const HttpRequest& request) {
    HeaderList list;
    for (const auto& [name, value] : request.headers) append(list, name + ": " + value);
    if (!request.key.empty()) append(list, "Authorization: Bearer " + request.key);
    // Large bodies go out at once instead of waiting for a "100 Continue".
    append(list, "Expect:");
    return list;
}

// `detail` is the buffer curl fills during the transfer; while it is empty, curl's general text
// for the code stands in.
std::string failureText(CURLcode code, const char* detail) {
    if (code == CURLE_OPERATION_TIMEDOUT) return "The request timed out.";
    const std::string text = detail[0] != '\0' ? detail : curl_easy_strerror(code);
    return "The server could not be reached: " + text + ".";
}

}  // namespace

HttpResponse send(const HttpRequest& request, std::stop_token stop) {
    initialiseOnce();
    if (stop.stop_requested()) throw Cancelled();
    // Destruction runs backwards: the stop callback ends first, then the attachment takes the easy
    // handle out, and only then are the headers, the multi handle and the easy handle freed.
    const Easy easy(curl_easy_init());
    const Multi multi(curl_multi_init());
    if (!easy || !multi) throw NetworkError("The request could not be prepared.");

    HttpResponse response;
    char detail[CURL_ERROR_SIZE] = {};
    const HeaderList headers = headersOf(request);
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    if (request.method == "POST") {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        // curl keeps this pointer without copying, so the request's body must stay unchanged until
        // the transfer ends. The explicit size lets it hold zero bytes.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    } else if (request.method != "GET") {
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);
    // To curl 0 means no limit at all, not an immediate time-out.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    // Keeps curl from using signals for its time-outs, which would not suit a process with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "Tarvi/" TARVI_VERSION);

    const Attachment attachment(multi.get(), handle);
    // Wakes the poll below the moment a stop is asked for, from whichever thread asks.
    const std::stop_callback onStop(stop, [&multi] { curl_multi_wakeup(multi.get()); });
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) throw NetworkError("The request failed.");
        if (running == 0) break;
        // A stop that comes between this check and the poll is not lost, since the wakeup makes
        // the next poll return at once. A transfer already finished has left the loop above and
        // still gives its response.
        if (stop.stop_requested()) throw Cancelled();
        if (curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr) != CURLM_OK) throw NetworkError("The request failed.");
    }
    int queued = 0;
    CURLcode result = CURLE_OK;
    // curl_multi_perform returns OK even when the transfer itself failed; that outcome comes only
    // through this queue.
    while (const CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
        if (message->msg == CURLMSG_DONE) result = message->data.result;
    }
    if (result != CURLE_OK) throw NetworkError(failureText(result, detail));
    // Statuses such as 404 also arrive here as normal responses; after redirects it is the last
    // answer's status.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    return response;
}

}  // namespace HttpClient

}  // namespace tarvi
