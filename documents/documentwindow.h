#pragma once

#include <QList>
#include <functional>
#include <optional>

#include "documents/documentkind.h"
#include "ui/f_base.h"
#include "ui/lineeditor.h"

// The one document-entry window. Each of the twelve stock documents is this window with the description of
// its kind, under a class of its own (Tt_buy_rk, Tt_yd_rk, …) so that it is registered and opened by name:
//
//     class Tt_buy_rk : public DocumentWindow { … static DocumentKind Kind(); };
//     Tt_buy_rk::Tt_buy_rk(QWidget* parent) : DocumentWindow(Kind(), parent) {}
//     REGISTER_WINDOW(Tt_buy_rk)
//
// The lines live in the kind's work table, shown through its shared query; the posting is the kind's
// PostingKind on the engine's frame.
class DocumentWindow : public Tt_base, public LineEditorCaller {
    Q_OBJECT
public:
    explicit DocumentWindow(DocumentKind kind, QWidget* parent = nullptr);

    const DocumentKind& kind() const { return m_kind; }
    DataSet& lines() const;
    // The box of a role, or nullptr when the kind has none.
    QWidget* headerBox(HeaderRole role) const;
    // The header as its boxes hold it, texts trimmed; the money boxes are not read.
    DocumentHeader headerTexts() const;

    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void lineSaved() override { refreshSettlement(); }

public slots:
    void FormShow();
    void btn4Click();  // goods lookup
    void btn5Click();  // edit the current line
    void btn6Click();  // delete the current line
    void btn7Click();  // void the document
    void btn8Click();  // post
    void btn11Click(); // add a line
    void btn12Click(); // report design
    void cxchckbx1Click();
    void cbb3Change();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Box {
        HeaderBox header;
        QWidget* widget = nullptr;
    };

    void buildHeader();
    QWidget* makeBox(const HeaderBox& box);
    const Box* boxOf(const QWidget* focus) const;
    const Box* boxOf(HeaderRole role) const;
    QString boxText(const Box& box) const;
    QLineEdit* moneyBox(HeaderRole role) const;
    void fillList(QComboBox* combo, const QString& sql);
    void remember(const QString& key, const QString& text);

    bool open(const DocumentOpening& opening);
    void openPicker(const Box& box);
    // The goods picker's request: the kind's rules with the search and the boxes its price rule reads.
    GoodsPickRequest goodsRequest();
    void pickGoods();
    void pickPurchaseLine();
    void openHistory(const HistoryButton& history);
    void focusControl(const QString& name);
    void focusRole(std::optional<HeaderRole> role);

    // An operation on the lines: a failure is shown and the grid shows the work table as it is.
    void lineOperation(const std::function<void()>& operation);
    void reloadLines(bool keepRow = false);
    bool hasLines() const;
    void refreshSettlement();
    void discountChanged();
    // The header with the money boxes read as numbers; nothing when a box holds none.
    std::optional<DocumentHeader> readHeader();

    DocumentKind m_kind;
    QLabel* m_lineStore = nullptr; // lbl3, the picked line's warehouse
    QList<Box> m_boxes;
    bool m_restoring = false;
};
