#pragma once

#include <QByteArray>
#include <QString>

// GBK bytes for devices (receipt printer, customer display) and for the pinyin-initials algorithm.
// Neither direction throws: what GBK cannot hold, or bytes that are no GBK, become "?".
QByteArray ToGbk(const QString& text);
QString FromGbk(const QByteArray& gbk);

// GB18030, the superset of GBK that holds every character: the encoding of a Chinese Windows text file
// another program wrote (the settings file). Bytes that are no GB18030 become "?".
QByteArray ToGb18030(const QString& text);
QString FromGb18030(const QByteArray& bytes);
