#pragma once
// The viewer's toolbar: flat buttons drawn by the viewer itself, with a text
// colour of the owner's choice, a hot colour, underline and hand cursor
// under the mouse, bold text for a selected button, and a column of beads
// on every button without a command (the spacers). Owners set the public
// members right after construction.
//
// Buttons send their command when clicked (commandSent); a drop-down button
// tells its owner on the press (dropDown), with its rectangle, so the owner
// opens its menu there.
//
// Keyboard: Tab reaches the toolbar and goes from button to button (then
// on to the next control), the arrow keys move between buttons, Enter and
// Space press the focused one, which shows a focus frame. Screen readers
// and UI tests see every button as a push button (a drop-down one as a
// menu item) with its text, state and press action (FlatToolBarAccessible).
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <vector>

class CFlatToolBarCtrl : public QWidget {
    Q_OBJECT
public:
    // Button states for DrawButton.
    enum State : unsigned {
        kHot = 1,
        kSelected = 2,
        kDisabled = 4
    };
    enum class Style {
        TextBelow, // image above its text
        List,      // image left of its text
    };
    struct Button {
        unsigned nCommand = 0; // 0: a spacer
        int nImage = -2;       // -2: no image
        QString strText;
        bool bEnabled = true;
        bool bAutoSize = false; // as wide as its text, else the fixed width
        bool bDropDown = false;
        bool bChecked = false;
        bool bHidden = false; // takes no room and gets no clicks
    };

    explicit CFlatToolBarCtrl(Style style, QWidget* pParent = nullptr);

    QColor m_crText;
    bool m_bHotText = false;
    bool m_bHotUnderline = false;
    bool m_bBoldSelected = false;

    void AddButtons(const std::vector<Button>& arrButtons);
    void SetImageList(QList<QPixmap> arrImages) { m_arrImages = std::move(arrImages); }
    void SetHotImageList(QList<QPixmap> arrImages) { m_arrHotImages = std::move(arrImages); }
    void SetButtonWidth(int nMin, int nMax);
    // One button per row (a wrapping list), else all in one row.
    void SetOneButtonPerRow(bool bOn);
    void SetChecked(unsigned nCommand, bool bChecked);
    // Replaces button i (by index).
    void SetButton(int i, const Button& button);
    void SetHidden(unsigned nCommand, bool bHidden);

    int ButtonCount() const { return static_cast<int>(m_arrButtons.size()); }
    const Button& ButtonAt(int i) const { return m_arrButtons[size_t(i)]; }
    QRect ButtonRect(int i) const;
    int ButtonAtPoint(QPoint point) const;
    int HotButton() const { return m_nHot; }
    // Whether button i is one a user can see and press (not a spacer, not
    // hidden): what the keyboard and the accessibility tree reach.
    bool IsPressable(int i) const;
    // Does what a click on button i does (nothing when it is disabled).
    void PressButton(int i);
    // The button with the keyboard focus, or -1.
    int FocusButton() const { return m_nFocus; }

    // Draws what the toolbar adds to a button (the beads of a spacer) and
    // returns the font its text is drawn in: Tahoma of the small height,
    // underlined when hot with m_bHotUnderline, bold when selected with
    // m_bBoldSelected.
    QFont DrawButton(QPainter& painter, const QRect& rcButton, unsigned nItemState, unsigned nCommand,
                     const QColor& crText);
    // The colour of a button's text in a state.
    QColor TextColour(unsigned nItemState) const;

    QSize sizeHint() const override;

signals:
    void commandSent(unsigned nCommand);
    void dropDown(unsigned nCommand, QRect rcButton);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    bool event(QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;

private:
    int ButtonWidth(const Button& button) const;
    int RowHeight() const;
    unsigned StateOf(int i) const;
    void SetHot(int i);
    // The next pressable button from i in direction nStep (+1, -1), or -1.
    int NextPressable(int i, int nStep) const;
    void SetFocusButton(int i);
    // Tells screen readers that the focus button has the focus (when the
    // toolbar has it).
    void TellFocusButton();

    Style m_style;
    std::vector<Button> m_arrButtons;
    QList<QPixmap> m_arrImages;
    QList<QPixmap> m_arrHotImages;
    int m_nMinWidth = 0;
    int m_nMaxWidth = 0;
    bool m_bOneButtonPerRow = false;
    int m_nHot = -1;
    int m_nPressed = -1;
    int m_nFocus = -1;
};
