#pragma once

#include <QString>

class Connection;

// Rows the postings create when they first need them.

// A partner the system keeps for itself, with its class in the partner tree.
struct BuiltInPartner {
    QString name;
    QString partnerClass;
    QString remark; // bz; empty: not written
};
const BuiltInPartner& WalkInCustomer();    // "散客" of the counter, class "销售商"
const BuiltInPartner& TemporarySupplier(); // "临时供应商" of the new-goods stock-in, class "供应商"
const BuiltInPartner& TemporaryPartner();  // "临时往来单位" of the transfer, class "期初新增"
const BuiltInPartner& AccountPartner();    // "账户往来" of deposits and withdrawals, class "期初新增"

// The partner's companyid. A missing partner is created with NextCompanyId and its pinyin initials, after
// its class (and the tree root "全部") when those are missing too.
int EnsurePartner(Connection& con, const BuiltInPartner& partner);
// The partner class under the root "全部", created with the root when missing.
void EnsurePartnerClass(Connection& con, const QString& khmc);

// The built-in money account that books whatever names no account.
inline const QString kCashAccount = QStringLiteral("现金");
