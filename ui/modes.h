#pragma once

// Mode values: one program-wide integer per window that serves several callers, set by the opener
// before it opens the window; 0 at start, kept until the next opener sets it. Pickers and the line editor go
// by the request their opener hands them (ui/picks.h, ui/lineeditor.h); opened with a mode value alone they
// take the default request of that mode (ui/defaultrequests.cpp).
#define PROGRAM_MODES(X) \
    X(billdetail_mode) \
    X(buydetail_mode) \
    X(buytjdetail_mode) \
    X(checkckdetail_mode) \
    X(checkrkdetail_mode) \
    X(companyfz_mode) \
    X(companyinfo_mode) \
    X(companyjsdetail_mode) \
    X(companywh_mode) \
    X(flwh_mode) \
    X(goodsinfo_mode) \
    X(goodsprice_mode) \
    X(goodspricewh_mode) \
    X(goodswh_mode) \
    X(kcfb_mode) \
    X(member_mode) \
    X(membercz_mode) \
    X(memberdj_mode) \
    X(memberdjwh_mode) \
    X(membergz_mode) \
    X(memberwh_mode) \
    X(memberxsdetail_mode) \
    X(memberxshz_mode) \
    X(memberzp_mode) \
    X(pricecl_mode) \
    X(rc_mode) \
    X(rcwh_mode) \
    X(saledetail_mode) \
    X(salelsdetail_mode) \
    X(storefb_mode) \
    X(storeinfo_mode) \
    X(storeyddetail_mode) \
    X(szdetail_mode) \
    X(userfz_mode) \
    X(userinfo_mode) \
    X(userwh_mode) \
    X(xg_mode) \
    X(ydckdetail_mode) \
    X(ydrkdetail_mode) \
    X(yfdetail_mode) \
    X(yhdetail_mode) \
    X(yhwh_mode) \
    X(ysdetail_mode) \
    X(zpdetail_mode) \
    X(zpwh_mode)

#define DECLARE_MODE(name) inline int name = 0;
PROGRAM_MODES(DECLARE_MODE)
#undef DECLARE_MODE

// Every mode back to 0, as at program start (the tests begin each case so).
inline void ResetModes() {
#define RESET_MODE(name) name = 0;
    PROGRAM_MODES(RESET_MODE)
#undef RESET_MODE
}
