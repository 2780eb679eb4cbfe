#pragma once

#include <QString>

class Connection;

// The plain-text retail receipt of 32 columns (bytes of GBK text), written to output.txt in the program
// folder and sent as the settings row t_jbsz says: copied to the receipt printer's port (BINGKOU), printed on
// the default printer (USBKOU), both, or neither. No settings row: nothing at all. The lines come from
// t_detail, the settings row (header, footer, feed, shop name DANWEIMINGCHEN) and t_member; the rest is the
// window's.
//
// Every function throws AppError when the file, a port, the printer or the feed setting ZOUZHI fails. They
// run after their posting has committed, so the caller shows the error and the document stays posted.

enum class ReceiptKind { Sale, Return };

// What the posting window shows when its receipt prints, texts exactly as shown.
struct ReceiptInput {
    ReceiptKind kind = ReceiptKind::Sale;
    qint64 bseqid = 0; // the posted document
    // The checkout window's 合计, 整单折扣, 应收, 实收 and 找零 (a sale only).
    QString total, discount, due, received, change;
    // The member boxes 会员 and 卡号 of the counter or the return window, and the return window's 积分,
    // which the printer layout of a return shows when no member has the card.
    QString member, card, points;
    QString operatorCaption; // "操作员:" + the name of who prints
};

// The receipt of a sale or return just posted, dated now.
void PrintReceipt(Connection& con, const ReceiptInput& in);

// The receipt of a posted retail document again, from its header in t_header ("零售出库" or "零售退回"),
// dated with its business date; any other document, or one without lines, prints nothing.
void ReprintReceipt(Connection& con, qint64 bseqid, const QString& operatorCaption);

// Copies a text file to the receipt port: USBKOUJIEKOU when USBKOU is on, else BINGKOUJIEKOU when BINGKOU is.
void CopyFileToPort(Connection& con, const QString& fileName);
