// The programs link Xerces-C from its static library, whose network
// accessor calls libcurl. Nothing they parse may be fetched over a network
// (a configuration named "http://..." included), so the accessor gets these
// functions instead of libcurl: every transfer ends at once as one of an
// unsupported protocol, which Xerces-C reports as such, and no socket is
// opened. It also spares every process the start of libcurl and the TLS,
// Kerberos and LDAP libraries it would load, which was most of the time a
// short run took to start.
//
// The declarations follow libcurl's public interface (curl/curl.h and
// curl/multi.h), whose types are plain C: enumerations are ints, handles
// opaque pointers.
namespace {

// libcurl's CURLMsg: what curl_multi_info_read returns.
struct CurlMessage {
    int msg;
    void* easyHandle;
    union {
        void* whatever;
        int result;
    } data;
};

constexpr int kCurlMsgDone = 1;                 // CURLMSG_DONE
constexpr int kCurleUnsupportedProtocol = 1;    // CURLE_UNSUPPORTED_PROTOCOL
constexpr int kCurleFailedInit = 2;             // CURLE_FAILED_INIT
constexpr int kCurlmBadHandle = 1;              // CURLM_BAD_HANDLE
constexpr int kCurlmOk = 0;                     // CURLM_OK

// Any non-null handle: the caller only passes it back.
char gHandle;

}  // namespace

extern "C" {

int curl_global_init(long) { return 0; }
void curl_global_cleanup() {}

void* curl_easy_init() { return &gHandle; }
void curl_easy_cleanup(void*) {}
int curl_easy_setopt(void*, int, ...) { return kCurleFailedInit; }
int curl_easy_getinfo(void*, int, ...) { return kCurleFailedInit; }

void* curl_slist_append(void*, const char*) { return nullptr; }
void curl_slist_free_all(void*) {}

void* curl_multi_init() { return &gHandle; }
int curl_multi_cleanup(void*) { return kCurlmOk; }
int curl_multi_add_handle(void*, void*) { return kCurlmOk; }
int curl_multi_remove_handle(void*, void*) { return kCurlmOk; }

// The transfer has ended: nothing runs, and its one message says that the
// protocol is not supported.
int curl_multi_perform(void*, int* running) {
    if (running) *running = 0;
    return kCurlmOk;
}
void* curl_multi_info_read(void*, int* queued) {
    static CurlMessage done{kCurlMsgDone, &gHandle, {.result = kCurleUnsupportedProtocol}};
    if (queued) *queued = 0;
    return &done;
}
int curl_multi_fdset(void*, void*, void*, void*, int* maxFd) {
    if (maxFd) *maxFd = -1;
    return kCurlmOk;
}
int curl_multi_timeout(void*, long* timeout) {
    if (timeout) *timeout = -1;
    return kCurlmBadHandle;
}

}  // extern "C"
