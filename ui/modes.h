#pragma once

// Mode values: one program-wide integer per window that serves several callers, set by the opener
// before it opens the window; 0 at start, kept until the next opener sets it.

inline int billdetail_mode = 0;
inline int buydetail_mode = 0;
inline int buytjdetail_mode = 0;
inline int checkckdetail_mode = 0;
inline int checkrkdetail_mode = 0;
inline int companyfz_mode = 0;
inline int companyinfo_mode = 0;
inline int companyjsdetail_mode = 0;
inline int companywh_mode = 0;
inline int flwh_mode = 0;
inline int goodsinfo_mode = 0;
inline int goodsprice_mode = 0;
inline int goodspricewh_mode = 0;
inline int goodswh_mode = 0;
inline int kcfb_mode = 0;
inline int member_mode = 0;
inline int membercz_mode = 0;
inline int memberdj_mode = 0;
inline int memberdjwh_mode = 0;
inline int membergz_mode = 0;
inline int memberwh_mode = 0;
inline int memberxsdetail_mode = 0;
inline int memberxshz_mode = 0;
inline int memberzp_mode = 0;
inline int pricecl_mode = 0;
inline int rc_mode = 0;
inline int rcwh_mode = 0;
inline int saledetail_mode = 0;
inline int salelsdetail_mode = 0;
inline int storefb_mode = 0;
inline int storeinfo_mode = 0;
inline int storeyddetail_mode = 0;
inline int szdetail_mode = 0;
inline int userfz_mode = 0;
inline int userinfo_mode = 0;
inline int userwh_mode = 0;
inline int xg_mode = 0;
inline int ydckdetail_mode = 0;
inline int ydrkdetail_mode = 0;
inline int yfdetail_mode = 0;
inline int yhdetail_mode = 0;
inline int yhwh_mode = 0;
inline int ysdetail_mode = 0;
inline int zpdetail_mode = 0;
inline int zpwh_mode = 0;
