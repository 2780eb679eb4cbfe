#pragma once

#include <QByteArray>
#include <QString>

// What one HTTP GET brought back. ok only for a 2xx answer that arrived in time; otherwise error says why, in
// Chinese ("服务器应答404（找不到该文件）", "服务器在规定时间内没有应答").
struct HttpResponse {
    bool ok = false;
    long status = 0;
    QByteArray body;
    QString error;
};

// A plain GET over http or https (libcurl). The whole exchange is cut off after timeoutSeconds, so a server
// that accepts and never answers cannot hang the caller; bodies beyond maxBytes are refused.
HttpResponse HttpGet(const QString& url, int timeoutSeconds = 5, qint64 maxBytes = 1 << 20);

// The time-out of the program's calls to the vendor's servers (version check, change log, feedback mail), in
// seconds; tests shorten it. A value of 0 or less restores the default.
int NetworkTimeout();
void SetNetworkTimeout(int seconds);
