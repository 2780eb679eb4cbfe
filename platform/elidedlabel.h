#pragma once

#include <QLabel>

// A one-line label for texts that come from the data (a node, a goods name, a status): it takes the width
// its layout gives it and never asks for more, and a text too long for it ends in "…" with the whole text
// as its tooltip. text() is always the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& name, QWidget* parent = nullptr, const QString& text = {});

    QSize minimumSizeHint() const override;
    bool isElided() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};
