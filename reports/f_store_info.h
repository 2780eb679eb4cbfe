#pragma once

#include "ui/reportwindow.h"

class QPushButton;

// 单据目录: one row per posted document header, opened with storeinfo_mode by the main window, the counter,
// the retail return and the journals, histories and settlements on the document behind their row.
class Tt_store_info : public ReportWindow {
    Q_OBJECT
public:
    explicit Tt_store_info(QWidget* parent = nullptr);

    static ReportDescription Description();
    // The template a document of this business type reprints through; empty for none (a retail ticket
    // reprints as its receipt).
    static QString ReprintTemplate(const QString& kind);

    QPushButton* btn2;

public slots:
    void btn2Click();

protected:
    void firstQuery() override;
};
