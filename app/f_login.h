#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The log-in dialog: chooses the database file, opens con1 on it, brings its schema up to date, checks the
// user number and password and hands the logged-in user to Login(). Closed before the first log-in, it ends
// the program; closed later without a new log-in, the previous user stays logged in on the previous database.
class Tt_login : public QDialog {
    Q_OBJECT
public:
    explicit Tt_login(QWidget* parent = nullptr);

    QLabel* img1;
    QLabel* lbl4;
    QLineEdit* cxtxtdt1; // user number
    QPushButton* btn4;
    QLabel* lbl11;
    QLabel* lbl3;
    QLineEdit* cxtxtdt2; // password
    QPushButton* btn1;
    QPushButton* btn2;
    QPushButton* rzbtbtn1;
    QLineEdit* cxtxtdt3; // database file
    QPushButton* RzBitBtn1;
    QLineEdit* cxtxtdt5; // program folder
    QPushButton* rzbtbtn2;
    QLineEdit* cxtxtdt4; // clock
    QLabel* lbl5;
    QLabel* lbl6;
    QPushButton* btn3;
    QTimer* tmr1;

    void FormShow();
    void btn1Click();
    void btn2Click();
    void btn3Click();
    void btn4Click();
    void rzbtbtn1Click();
    void rzbtbtn2Click();
    void RzBitBtn1Click();
    void tmr1Timer();
    void cxtxtdt1PropertiesChange();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString databasePath() const;
};

// Opens con1 on path unless it is already open on that file.
void ConnectDatabase(const QString& path);
// What the log-in shows when opening a database failed: "连接失败", followed by why the file was refused when
// it was (not a database of this program, damaged, read-only, an invalid version); or that another program
// has it open, or that it is busy.
class AppError;
QString ConnectionFailedText(const AppError& e);
