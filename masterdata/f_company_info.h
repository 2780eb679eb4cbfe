#pragma once

#include "masterdata/listwindow.h"

class QPushButton;
class QWidget;

// The partner list (companyinfo_mode 2) and the partner picker of the document, money and goods windows (a
// PartnerPickRequest): the class tree with its filter and editing panel, the partners and their contacts, and
// a search. Grid and pick work on the shared query qrycompanyinfo, the contacts on companyfz, so the editors
// opened from here see their current rows.
class Tt_company_info : public ContactsListWindow {
    Q_OBJECT
public:
    explicit Tt_company_info(QWidget* parent = nullptr);
    static ListDescription Description();

    QPushButton* btn20;
    QPushButton* btn1;
    QPushButton* btn2;
    QPushButton* btn22;

protected:
    std::optional<Pick> choice() override;
};
