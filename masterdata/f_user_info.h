#pragma once

#include "masterdata/listwindow.h"

class QPushButton;
class QWidget;

// The staff list (userinfo_mode 2) and the staff picker of the whole system (a StaffPickRequest; the windows
// outside the document family ask for the list without the upkeep): the department tree with its filter and
// editing panel, the staff and their contacts, a search, and the doors to the staff editors and the rights
// window. Grid and pick work on the shared query qryuserinfo, the contacts on qryuserfz.
class Tt_user_info : public ContactsListWindow {
    Q_OBJECT
public:
    explicit Tt_user_info(QWidget* parent = nullptr);
    static ListDescription Description();

    QWidget* pnlLeft;
    QPushButton* btn1;
    QPushButton* btn2;

    void btn2Click();

protected:
    std::optional<Pick> choice() override;
    void shown() override;
    bool mayChange(ListAction action) override;
};
