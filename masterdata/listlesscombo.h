#pragma once

#include <QComboBox>
#include <functional>

// A combo box that never has a list to drop down: its arrow opens what fills the box (a picker), or, for a
// free text, there is no arrow and the box is drawn as a text box.
class ListlessCombo : public QComboBox {
public:
    ListlessCombo(const char* name, QWidget* parent, std::function<void()> arrow = {});
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The text takes the arrow's place too.
    void fillWithText();

    std::function<void()> m_arrow;
};
