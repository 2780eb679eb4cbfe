#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include "ui/f_base_1.h"

class DataSet;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// A box of the contacts form: its control, caption and column. A department box is an editable combo that
// takes no typing; its "..." button btn8 and its arrow pick a department (flwh_mode 4). A combo without items
// is free text, drawn without an arrow; one with items drops them down.
struct ContactBox {
    enum class Kind { Text, Combo, Department };
    ContactBox(const char* name_, QString caption_, QString column_, Kind kind_ = Kind::Text,
               QStringList items_ = {}, bool required_ = false)
        : name(name_), caption(std::move(caption_)), column(std::move(column_)), kind(kind_),
          items(std::move(items_)), required(required_) {}
    const char* name;
    QString caption;
    QString column;
    Kind kind;
    QStringList items;
    bool required;
};

// The description of a contacts editor: whose contacts (the owner list's shared query, its key and name),
// where they are kept, and the form.
struct ContactEditorDescription {
    QString objectName;
    QSize size;
    QString group; // the caption around the form
    QString ownerQuery;
    QString ownerKey;
    QString ownerName;
    QString query; // the contacts' shared query
    QString table;
    QString nameColumn; // the contact row's copy of the owner's name
    int* mode = nullptr;
    QString nameCaption;
    bool nameRequired = false;
    QList<ContactBox> boxes; // in the order of the form and of the tab chain
};

// The contact editor of partners and staff: adds a contact for the current row of the owner list (mode 1)
// or changes the current contact (mode 2), through the contacts' shared query, and stays open after each
// save. The owner's name (cxtxtdt8) shows only; its id (cxtxtdt9) is hidden.
class ContactEditor : public Tt_base_1 {
    Q_OBJECT
public:
    explicit ContactEditor(ContactEditorDescription description, QWidget* parent = nullptr);

    void FormShow();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void btn1Click();
    void btn8Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString caption() const;
    void save();
    void writeContact(DataSet& q);
    QString boxText(const ContactBox& box) const;
    void setBoxText(const ContactBox& box, const QString& text);

    ContactEditorDescription m_d;
    QLineEdit* m_id;
    QLineEdit* m_name;
    QComboBox* m_department = nullptr;
    DataSet* m_contacts;
};
