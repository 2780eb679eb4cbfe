#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// A shop's database for the benchmarks: a year of a busy shop, generated once per size into a folder that
// every benchmark program shares.
//
//     QGuiApplication app(argc, argv);         // the generator draws the goods photos
//     const shopdata::Shop shop = shopdata::GenerateShop();
//     shopdata::ShopCopy copy(shop);           // this run's own file
//     t_dm = new Tt_dm();
//     t_dm->con1.open(copy.path());
//     ... look up shop.barcode(goodsid), post for shop.suppliers[0] into shop.warehouses[0] ...
//
// The program's own code makes the file (CreateDeliveredDatabase, then UpgradeDatabase), so it is what a
// customer's file looks like; bare sqlite3 then fills it with typed values:
// - goods: Chinese names with their pinyin initials (PinyinInitials), makers, specs, EAN-13 barcodes,
// purchase
//   and retail prices, 96 classes under 12 top classes (t_goods_class), 48 units, a small JPEG photo
//   (jpg, jpgbs "0") on photoPercent of them, member and wholesale prices (t_price_cl, t_goods_price);
// - warehouses (t_store_info), suppliers and customers with the walk-in "散客" and a contact each
//   (t_company_info, t_company_fz, t_kh_class), staff in departments (t_user_info, t_bmfl), members with
//   levels (t_member, t_member_dj);
// - the ledger: `lines` rows of t_bill_detail under their t_bill_header rows, of every business type that
//   moves goods ("期初入库", "购进入库", "购进退货", "购进调价", "采购订单", "销售出库", "销售退回",
//   "销售订单", "零售出库", "零售退回", "盘点盈亏", "库存报溢", "异动入库", "异动出库", "异动移出",
//   "异动移入"), retail tickets most, over every day of one year in the order they were entered, with the
//   signs the postings use; popular goods move far more often than the rest;
// - what the postings leave beside it: stock per goods and per warehouse (t_stock, t_store), running totals
//   (t_jxc), posting counters (t_packno, t_packthno), the journal, open items and cash book of the partner
//   documents (t_js_detail, t_yfjs_detail, t_ysjs_detail, t_sz_detail), money accounts (t_yh_detail),
//   partner balances, member points and wallets with their ledger (t_member_gz) and the daily cash-drawer
//   settlements (t_qxjb).
// One size gives the same rows every time.
namespace shopdata {

struct Size {
    int goods = 100000;
    int members = 5000;
    int lines = 1000000;   // ledger lines of the year
    int warehouses = 4;    // 1 to 8; the first is "总仓", the others sell at the counter
    int photoPercent = 10; // goods with a photo
    quint32 seed = 20240601;
};

// What a benchmark needs to name the rows of a file without asking it.
struct Shop {
    QString path; // the generated file: work on a ShopCopy of it, never on it
    Size size;
    QDate firstDay; // the ledger's year, both days included
    QDate lastDay;
    QStringList warehouses; // t_store_info.store below "全部", "总仓" first
    QStringList suppliers;  // t_company_info.companyinfo of class "供应商"
    QStringList customers;  // t_company_info.companyinfo of class "销售商", besides "散客"
    QStringList staff;      // t_user_info.name of the staff besides "系统管理员"

    // t_goods_info.tm of goods 1..size.goods (goodsid): an EAN-13 beginning with 69.
    static QString barcode(int goodsid);
    // The goods of the i-th scan at a till (i from 0): popular goods far more often than the rest, as in the
    // ledger's retail lines.
    int scannedGoods(int i) const;
    // t_member.card of member 1..size.members (memberid).
    static QString memberCard(int memberid);
};

// The shop of this size in `folder` (default: "ygt-bench" in the system's temporary folder), generated on
// first use, which takes a minute or two for the default size. A run generates under a name of its own and
// moves the finished file into place in one step that never replaces a file, so runs at the same time each
// see no file or a whole one; files left by runs that died are removed. Needs a QGuiApplication; runs the
// upgrade on a data module of its own, so t_dm may be null or open on another file. Throws AppError when the
// file cannot be made.
Shop GenerateShop(const Size& size = {}, const QString& folder = {});

// A copy of a shop's file in a folder of its own, removed with the object: a run that writes, or that runs
// beside another, works on its own file.
class ShopCopy {
public:
    explicit ShopCopy(const Shop& shop);
    ~ShopCopy();
    ShopCopy(const ShopCopy&) = delete;
    ShopCopy& operator=(const ShopCopy&) = delete;
    const QString& path() const { return m_path; }

private:
    QString m_dir;
    QString m_path;
};

} // namespace shopdata
