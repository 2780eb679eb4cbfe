/*
 * Runs single blocking libcurl transfers: an HTTP(S) GET whose body is collected in memory under a
 * size cap, and an SMTP send whose message is streamed from a byte array. Each call takes a fresh
 * easy handle from NewTransfer, configures it, performs it, reads the server's reply code and
 * frees the handle before returning a CurlOutcome. The write and read callbacks reach their state
 * through Sink and Source objects that live on the caller's stack for the length of
 * curl_easy_perform.
 */
#include <cstring>
#include <curl/curl.h>
#include <mutex>

#include "platform/module/module.h"

namespace {

// A transfer handle, after libcurl's global set-up done once for the program; nullptr when none can be had.
CURL* NewTransfer() {
    // libcurl's global initialisation runs on the first call only, even when several threads start
    // transfers at once.
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return curl_easy_init();
}

struct Sink {
    QByteArray* body;
    qint64 maxBytes;
    bool tooLarge = false;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    // A chunk that would take the body past maxBytes is refused whole. For example, with 900 bytes
    // held, 200 arriving and a cap of 1000, the total is 1100, so the transfer stops; the flag
    // tells this case apart from other write errors.
    if (sink->body->size() + qint64(n) > sink->maxBytes) {
        sink->tooLarge = true;
        return 0; // makes curl stop with a write error
    }
    sink->body->append(data, qsizetype(n));
    return n;
}

struct Source {
    const QByteArray& data;
    qsizetype sent = 0;
};

size_t readMessage(char* buffer, size_t size, size_t count, void* user) {
    auto* source = static_cast<Source*>(user);
    // Copies as much of the unsent message as the buffer holds. Once sent reaches the message
    // size, n is 0, which ends the upload.
    const qsizetype n = qMin(qsizetype(size * count), source->data.size() - source->sent);
    memcpy(buffer, source->data.constData() + source->sent, size_t(n));
    source->sent += n;
    return size_t(n);
}

} // namespace

CurlOutcome ModuleHttpGet(const QByteArray& url, int timeoutSeconds, qint64 maxBytes) {
    CURL* curl = NewTransfer();
    if (!curl) return {CURLE_FAILED_INIT, 0, {}};
    CurlOutcome r;
    Sink sink{&r.body, maxBytes};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // Only HTTP and HTTPS are allowed, both for the first request and for every redirect, and at
    // most five redirects are followed.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.reply);
    curl_easy_cleanup(curl);
    // An overflow is reported as CURLE_WRITE_ERROR whatever curl returned. On any failure the
    // partial body is dropped, so callers never get a truncated reply.
    r.code = sink.tooLarge ? CURLE_WRITE_ERROR : rc;
    if (r.code != CURLE_OK) r.body.clear();
    return r;
}

CurlOutcome ModuleSendMail(const SmtpTransfer& t) {
    CURL* curl = NewTransfer();
    if (!curl) return {CURLE_FAILED_INIT, 0, {}};
    CurlOutcome r;
    // The list holds a single recipient. It is freed only after the handle is done with it.
    curl_slist* recipients = curl_slist_append(nullptr, t.to.constData());
    Source source{t.message};
    curl_easy_setopt(curl, CURLOPT_URL, t.url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // The account's password goes to no server that cannot take it encrypted.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_blob certificates{const_cast<char*>(t.trustedCertificates.constData()),
                           size_t(t.trustedCertificates.size()), CURL_BLOB_COPY};
    // An empty certificate set leaves libcurl's default trust store in place. CURL_BLOB_COPY makes
    // libcurl keep its own copy of the bytes.
    if (!t.trustedCertificates.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &certificates);
    curl_easy_setopt(curl, CURLOPT_USERNAME, t.user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, t.password.constData());
    curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, t.from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(curl, CURLOPT_READDATA, &source);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(t.timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(t.timeoutSeconds));
    r.code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.reply);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    return r;
}
