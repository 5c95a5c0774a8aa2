#pragma once
// A white panel of a summary page (views, alerts). A refreshing panel
// updates its numbers at each show the program makes (not the window
// system's) and then every interval while shown; at each such show a
// panel also applies the user's rights to its links. The face is the
// ground, the header frame and the beads beside the numbers, as asked.
#include "viewer/widgets/summarykit/SummaryPanelLook.h"

#include <QTimer>
#include <QWidget>

#include <chrono>

class CDataHub;

class CSummaryPanel : public QWidget {
public:
    // The timer's work: the numbers, then the next refresh after the interval.
    void Refresh();
    const QTimer& RefreshTimer() const { return m_timer; }

    std::chrono::milliseconds m_interval {10000};

protected:
    struct Face {
        bool bRefreshing;
        bool bHeaderFrame;
        const look::BeadColours* pBeads;
    };
    CSummaryPanel(const CDataHub& hub, Face face, QWidget* pParent);

    // The numbers of a refreshing panel.
    virtual void Update() { }
    // At each show the program makes, after the refresh.
    virtual void ApplyPermissions() { }

    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

    const CDataHub& m_hub;

private:
    const Face m_face;
    QTimer m_timer;
};
