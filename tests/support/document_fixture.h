#pragma once

#include <QMap>
#include <QStringList>

#include "platform/format.h"
#include "rules/posting.h"
#include "support/harness.h"

// A shop with two warehouses, a supplier, a handler and three goods, ready for documents.
class DocumentTest : public AppTest {
protected:
    void SetUp() override;

    void exec(const QString& sql, const SqlParams& params = {});
    // A work-table line as the add-line operation writes it.
    void addLine(const QString& table, int goodsid, double price, double quantity);
    void addLine(const QString& table, int goodsid, double price, double quantity, double amount);
    // Partner, handler and warehouse filled in, paid in full.
    DocumentHeader header(double paid = 0, double discount = 0) const;
    double num(const QString& sql, const SqlParams& params = {});
    QString text(const QString& sql, const SqlParams& params = {});

    // Every table's rows as text, to compare the whole database before and after.
    QMap<QString, QStringList> snapshot();

    int supplierId = 0;
    int handlerId = 0;
};
