#pragma once

#include <QByteArray>
#include <QString>

// Quick-search code (pym) of a GBK name: blanks removed, each GB2312 character replaced by the first
// letter of its pinyin, single-byte characters kept as typed.
QByteArray PinyinInitials(const QByteArray& gbk);

// One lower-case letter for a GB2312 character given as its two GBK bytes, or empty.
QByteArray PinyinInitialOfChar(const QByteArray& twoBytes);

// The same code for a name held as text, as the editors store it.
QString PinyinInitials(const QString& text);
