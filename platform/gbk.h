#pragma once

#include <QByteArray>
#include <QString>

// GBK bytes for devices (receipt printer, customer display) and for the pinyin-initials algorithm.
// Neither direction throws: what GBK cannot hold, or bytes that are no GBK, become "?".
QByteArray ToGbk(const QString& text);
QString FromGbk(const QByteArray& gbk);
