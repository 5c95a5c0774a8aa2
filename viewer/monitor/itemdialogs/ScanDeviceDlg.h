#pragma once
// "Scan Device": asks the service to check one address now (SNMP,
// Bridge-MIB, exclude list, discovery options, database) and shows its
// progress, read every second from the device-scan file, as five rows of
// icons and an outcome text. The request is an entry of the settings'
// scan-address list; it is withdrawn when the check ends, on Stop and on
// Close.
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/scan/DeviceScanRequest.h"

#include <QDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CScanDeviceDlg : public QDialog {
public:
    explicit CScanDeviceDlg(CDataHub& hub, QWidget* pParent = nullptr);

    using State = CScanRequestFlow::State;

    void OnStart();
    void OnStop();
    void OnTimer();
    void reject() override; // Close and Escape

    QString Summary() const;
    int RowImage(int nRow) const { return m_arrImages[size_t(nRow)]; }

    // Shows a message box; tests replace it.
    std::function<void(QMessageBox::Icon, unsigned nStringId)> m_fnMessage;

    CScanRequestFlow m_flow;
    State& m_state = m_flow.m_state;
    std::string& m_strAddress = m_flow.m_strKey; // the requested address
    QLineEdit* m_pAddress;
    QPushButton* m_pStart;
    QPushButton* m_pStop;
    QPushButton* m_pClose;
    QTimer m_timer; // 1 s while a request is out

    // The four images of a step row: idle, current, passed, failed.
    static std::vector<QPixmap> StepImages();

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void Withdraw();
    void EndScan();
    void SetImages(const ScanStepImages& arrImages);
    void Message(QMessageBox::Icon icon, unsigned nStringId);

    CDataHub& m_hub;
    ScanStepImages m_arrImages {};
    std::vector<QPixmap> m_ilSteps;
    std::array<QLabel*, kScanSteps> m_arrRowIcons {};
    QLabel* m_pTitle;
    QPlainTextEdit* m_pSummary;
};
