#pragma once
// The pop-up of one alert: a small frameless window that slides up at the
// bottom right of its screen, with a band coloured by the alert (green
// good, red down, amber any other), the alert's title and text, its help
// page behind "Learn more about this alert..." and the link "Stop pop-ups
// until arrival of new ones.", which ends the series it belongs to. After
// the slide-in its sound plays and its time-out starts; at the time-out it
// slides down and closes. The close button and the stop link close it at
// once. While its help page is open the time-out waits and the help
// window stands above the pop-up. Device texts are
// shown as plain text, never as markup.
#include "viewer/core/hub/AlertRows.h"

#include <QAbstractButton>
#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>

class CAlertSound;
class CDataHub;
class CInformationDlg;
class CLinkLabel;
class QLabel;
class QPlainTextEdit;

// The 21 x 21 close button of the band: its image, and the lighter one
// while the mouse is over it.
class CPopupCloseButton : public QAbstractButton {
public:
    explicit CPopupCloseButton(QWidget* pParent);
    QSize sizeHint() const override { return {21, 21}; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void enterEvent(QEnterEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
};

class CAlertPopupDlg : public QDialog {
    Q_OBJECT
public:
    struct Options {
        int nTimeoutSeconds = 10;      // 0 or less: open until closed
        QString strSound;              // empty: silent
        CAlertSound* pSound = nullptr; // the player of strSound
    };
    // The alert is looked up in the hub once; when it is gone the pop-up
    // is not to be shown (IsFound false).
    CAlertPopupDlg(const std::string& strAlertKey, const CDataHub& hub, const Options& options,
                   QWidget* pParent = nullptr);

    const std::string& AlertKey() const { return m_strAlertKey; }
    bool IsFound() const { return m_bFound; }
    // The user asked for no more pop-ups of this series.
    bool StopRequested() const { return m_bStopRequested; }
    CLinkLabel* StopLink() const { return m_pStopLink; }
    CLinkLabel* LearnMoreLink() const { return m_pLearnMore; }
    CPopupCloseButton* CloseButton() const { return m_pClose; }
    QString Title() const;
    QString Text() const { return m_strText; }
    AlertTone Tone() const { return m_tone; }
    // The state icon of a tone, 32 x 32.
    static QPixmap StateIcon(AlertTone tone);
    // True once the slide-in has ended (and until the slide-out starts).
    bool IsSettled() const { return m_bSettled; }

    // The screen's rectangle and its free area; unset: those of the
    // pop-up's own screen. Tests give a screen of their own.
    std::function<std::pair<QRect, QRect>()> m_fnScreen;
    // The help page, modally; unset: the information window, modal to the
    // pop-up alone.
    std::function<void(const QString& strTitle, const std::string& strHtml)> m_fnShowPage;
    // The slides' step time.
    int m_nStepMs = 10;

    void OnLearnMore();
    void OnStopPopups();

protected:
    void showEvent(QShowEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    std::pair<QRect, QRect> ScreenAreas() const;
    void PlaceAt(int nTop);
    void SlideInStep();
    void SlideOutStep();
    void OnTimeOut();
    void StartTimeOut(int nMs);
    void OnHelpClosed();
    // Keeps the pop-up above every other window, or lets it step back.
    void SetStaysOnTop(bool bOnTop);

    std::string m_strAlertKey;
    const CDataHub& m_hub;
    Options m_options;
    bool m_bFound = false;
    bool m_bStopRequested = false;
    bool m_bSettled = false;
    AlertTone m_tone = AlertTone::Warning;
    QColor m_crBand;
    QString m_strText;
    int m_nRise = 0;                   // how far the top stands above the screen's bottom
    QPointer<CInformationDlg> m_pHelp; // the help window while it is open
    int m_nTimeLeftMs = -1;            // the time-out held while it is open
    QTimer m_slide;
    QTimer m_timeOut;
    QLabel* m_pCaption;
    QLabel* m_pIcon;
    QLabel* m_pTitle;
    QPlainTextEdit* m_pText;
    CLinkLabel* m_pLearnMore;
    CLinkLabel* m_pStopLink;
    CPopupCloseButton* m_pClose;
};
