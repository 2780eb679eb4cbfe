#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "ui/modes.h"
#include "ui/openers.h"

// Windows that need a value of the window that opens them take it as a typed request, handed over before
// they show, as the pickers do (ui/picks.h); they never read their opener's boxes:
//
//     OpenWithRequest(GiftRedemptionRequest{2, cxtxtdt7->text()}, this);
//
// Each request names its window and the mode value it sets; OpenWithRequest sets the mode as every opener
// does. A window opened with its mode value alone has no request and works from its mode.
template <class R> class RequestedWindow {
public:
    virtual ~RequestedWindow() = default;
    void setRequest(R request) { m_request = std::move(request); }

protected:
    const std::optional<R>& openerRequest() const { return m_request; }

private:
    std::optional<R> m_request;
};

// Opens the request's window modally as the opener's child with that request; false when it did not open.
// While the tests record openings (SetTargetOpener), the opening is recorded.
template <class R> bool OpenWithRequest(const R& request, QWidget* opener) {
    R::modeValue() = request.mode;
    return OpenTargetWith(R::window(), opener, [&request](QDialog& window) {
        if (auto* w = dynamic_cast<RequestedWindow<R>*>(&window)) w->setRequest(request);
    });
}

// Tt_member_zp, the gift redemption, from the counter (memberzp_mode 2): the card of the ticket's member as
// its box holds it.
struct GiftRedemptionRequest {
    static QString window() { return QStringLiteral("Tt_member_zp"); }
    static int& modeValue() { return memberzp_mode; }

    int mode = 0;
    QString card = {};
};

// Tt_goods_price_wh, the price editor, from the price list (goodspricewh_mode 1 add, 2 change): the goods
// whose price it adds or changes.
struct PriceEditRequest {
    static QString window() { return QStringLiteral("Tt_goods_price_wh"); }
    static int& modeValue() { return goodspricewh_mode; }

    int mode = 0;
    qint64 goodsid = 0;
    QString goods = {};
};

// Tt_sz_detail, the income and expense journal, from the cash operations (szdetail_mode 3 to 7): the partner
// whose rows it lists, as the operation's partner box holds it, trimmed.
struct CashJournalRequest {
    static QString window() { return QStringLiteral("Tt_sz_detail"); }
    static int& modeValue() { return szdetail_mode; }

    int mode = 0;
    QString partner = {};
};
