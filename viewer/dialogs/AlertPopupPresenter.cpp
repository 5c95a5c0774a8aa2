#include "viewer/dialogs/AlertPopupPresenter.h"

#include "viewer/dialogs/AlertPopupDlg.h"

CAlertPopupPresenter::CAlertPopupPresenter(const CDataHub& hub, std::function<Options()> fnOptions, QObject* pParent)
    : QObject(pParent),
      m_hub(hub),
      m_fnOptions(std::move(fnOptions)),
      m_pSound(MakeAlertSound())
{
    connect(&m_timer, &QTimer::timeout, this, &CAlertPopupPresenter::Tick);
}

CAlertPopupPresenter::~CAlertPopupPresenter()
{
    if (m_pPopup)
        delete m_pPopup.data();
}

void CAlertPopupPresenter::Start(std::chrono::milliseconds period)
{
    m_timer.start(period);
}

void CAlertPopupPresenter::Stop()
{
    m_timer.stop();
}

void CAlertPopupPresenter::Tick()
{
    if (m_pPopup || !m_queue.empty())
        return;
    const Options options = m_fnOptions ? m_fnOptions() : Options {};
    m_shown = options;
    for (std::string& strKey :
         m_selection.SelectNewAlerts(*m_hub.CopyAlerts(), options.bViewAdvanced, options.bViewPopupAlerts))
        m_queue.push_back(std::move(strKey));
    ShowNext();
}

void CAlertPopupPresenter::ShowNext()
{
    if (m_pPopup)
        return;
    CAlertPopupDlg* pPopup = nullptr;
    std::string strKey;
    while (!pPopup && !m_queue.empty()) {
        strKey = m_queue.front();
        m_queue.pop_front();
        pPopup = new CAlertPopupDlg(
            strKey, m_hub, {m_shown.nTimeoutSeconds, QString::fromStdString(m_shown.strSound), m_pSound.get()});
        if (!pPopup->IsFound()) {
            // Gone before its turn: nothing shows, the next one at once.
            delete pPopup;
            pPopup = nullptr;
        }
    }
    if (!pPopup)
        return;
    pPopup->setAttribute(Qt::WA_DeleteOnClose);
    m_pPopup = pPopup;
    connect(pPopup, &QDialog::finished, this, &CAlertPopupPresenter::OnClosed);
    pPopup->show();
    emit popupShown(QString::fromStdString(strKey));
}

void CAlertPopupPresenter::OnClosed()
{
    auto* pPopup = qobject_cast<CAlertPopupDlg*>(sender());
    if (pPopup != nullptr && pPopup->StopRequested())
        m_queue.clear();
    m_pPopup = nullptr;
    // The next one once this one is gone.
    QTimer::singleShot(0, this, &CAlertPopupPresenter::ShowNext);
}
