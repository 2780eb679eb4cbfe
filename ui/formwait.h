#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The wait box: one instance for the whole run, reached only through ShowWait.
class TFrmWait : public QWidget {
    Q_OBJECT
public:
    explicit TFrmWait(QWidget* parent = nullptr);
    QLabel* lbl1;
    QProgressBar* ani1;
};

// Shows the wait box with the text (repainted at once, so it is visible before the work blocks), or hides it
// for the empty text. Callers hide it on every way out: use WaitBox where a scope fits.
void ShowWait(const QString& text);
TFrmWait* WaitBoxInstance(); // nullptr until the first ShowWait

class WaitBox {
public:
    explicit WaitBox(const QString& text) { ShowWait(text); }
    ~WaitBox() { ShowWait(QString()); }
    WaitBox(const WaitBox&) = delete;
    WaitBox& operator=(const WaitBox&) = delete;
};
