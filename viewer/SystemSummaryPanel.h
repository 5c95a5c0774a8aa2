#pragma once
// The left part of the summary page, "System Summary:": the selected
// server's state and a line for each of its data files that could not be
// read whole (a damaged database must not pass for an empty network),
// refreshed every 10 seconds while shown, and the favourites that lead to
// the other pages (sent through the router).
#include "viewer/widgets/FlatToolBarCtrl.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

class CCommandRouter;
class CDataHub;

class CSystemSummaryPanel : public QWidget {
    Q_OBJECT
public:
    // fnServiceState: the service state (1, 0, -1); fnDocTitle: the settings
    // document's title ("Not Connected" when no server is connected).
    CSystemSummaryPanel(CDataHub& hub, CCommandRouter& router, std::function<int()> fnServiceState,
                        std::function<std::string()> fnDocTitle, QWidget* pParent = nullptr);

    QString StateText() const { return m_stcState.text(); }
    // What the panel says of the data files that could not be read whole;
    // empty while every file reads.
    QString FilesText() const { return m_stcFiles.text(); }
    CFlatToolBarCtrl& Favourites() { return m_wndFavourites; }
    const QTimer& StateTimer() const { return m_timer; }
    // The timer's work: the state text now, then again in 10 seconds.
    void OnTimer();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;

private:
    void PlaceFiles();

    CDataHub& m_hub;
    std::function<int()> m_fnServiceState;
    std::function<std::string()> m_fnDocTitle;
    QLabel m_stcTitle;
    QFrame m_wndLine;
    QLabel m_stcPicture;
    QLabel m_stcState;
    QLabel m_stcFiles;
    QLabel m_stcHint;
    CFlatToolBarCtrl m_wndFavourites;
    QTimer m_timer;
};
