/*
 * Names the partners the postings keep for themselves and creates them on first need.
 * EnsurePartner looks a partner up by name; when it is absent, it takes a new companyid, makes
 * sure the partner's class exists under the tree root through EnsurePartnerClass, and then inserts
 * the partner row.
 */
#include "rules/builtins.h"

#include "data/numbering.h"
#include "rules/pinyin.h"
#include "rules/tablerow.h"
#include "rules/trees.h"

const BuiltInPartner& WalkInCustomer() {
    // Built once, on the first call. The empty remark leaves bz unwritten.
    static const BuiltInPartner p{QStringLiteral("散客"), QStringLiteral("销售商"), {}};
    return p;
}

const BuiltInPartner& TemporarySupplier() {
    static const BuiltInPartner p{QStringLiteral("临时供应商"), QStringLiteral("供应商"),
                                  QStringLiteral("系统默认临时账号")};
    return p;
}

const BuiltInPartner& TemporaryPartner() {
    static const BuiltInPartner p{QStringLiteral("临时往来单位"), QStringLiteral("期初新增"),
                                  QStringLiteral("临时往来单位")};
    return p;
}

const BuiltInPartner& AccountPartner() {
    static const BuiltInPartner p{QStringLiteral("账户往来"), QStringLiteral("期初新增"),
                                  QStringLiteral("财务临时账号,勿删")};
    return p;
}

void EnsurePartnerClass(Connection& con, const QString& khmc) {
    // A class of that name anywhere in t_kh_class counts as present, whatever its parent.
    if (con.scalar(QStringLiteral("select 1 from t_kh_class where khmc=:b limit 1"),
                   {{QStringLiteral("b"), khmc}})
            .isValid())
        return;
    // The root is made first, so that the new class has a parent row.
    if (!con.scalar(QStringLiteral("select 1 from t_kh_class where khmc=:a and IsBase=1 limit 1"),
                    {{QStringLiteral("a"), kTreeRoot}})
             .isValid())
        InsertRow(con, QStringLiteral("t_kh_class"),
                  {{QStringLiteral("khmc"), kTreeRoot},
                   {QStringLiteral("IsBase"), 1},
                   {QStringLiteral("ParentName"), QString()}});
    InsertRow(con, QStringLiteral("t_kh_class"),
              {{QStringLiteral("khmc"), khmc},
               {QStringLiteral("IsBase"), 0},
               {QStringLiteral("ParentName"), kTreeRoot}});
}

int EnsurePartner(Connection& con, const BuiltInPartner& partner) {
    // Partners match on companyinfo only; one row is taken when names repeat.
    const QVariant id =
        con.scalar(QStringLiteral("select companyid from t_company_info where companyinfo=:a limit 1"),
                   {{QStringLiteral("a"), partner.name}});
    if (id.isValid()) return id.toInt();
    const int companyid = NextCompanyId(con);
    EnsurePartnerClass(con, partner.partnerClass);
    RowValues row{{QStringLiteral("companyid"), companyid},
                  {QStringLiteral("companyinfo"), partner.name},
                  {QStringLiteral("khmc"), partner.partnerClass},
                  {QStringLiteral("pym"), PinyinInitials(partner.name)}};
    // Only a non-empty remark is written, so 散客 gets no bz.
    if (!partner.remark.isEmpty()) row.set(QStringLiteral("bz"), partner.remark);
    InsertRow(con, QStringLiteral("t_company_info"), row);
    return companyid;
}
