#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "support/harness.h"
#include "ui/reportwindow.h"

// What the tests of report windows share: a fresh window per case of a table, and the refused drill.
class ReportTest : public AppTest {
protected:
    using Make = std::function<std::unique_ptr<ReportWindow>()>;
    template <class T> static Make make() {
        return [] { return std::make_unique<T>(); };
    }

    struct Refusal {
        Make summary;
        QString refusal;
    };
    // Each window shown and its first row double-clicked: the refusal alone shows and nothing opens.
    void expectDrillsRefused(const QList<Refusal>& cases);
};
