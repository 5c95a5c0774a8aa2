#pragma once
// From a chosen report to its window: a built-in report's options asked
// in its dialog, the engine run on a worker thread over snapshots taken
// here, and the result put into a new report window on the GUI thread.
#include "viewer/core/reporting/ReportEngines.h"

#include <QObject>

#include <functional>
#include <optional>
#include <thread>

class CDataHub;
class CReportDlg;
class QWidget;

// The options of a built-in report from its dialog, modal over pParent;
// nothing when cancelled or for an id that is no built-in report.
std::optional<BuiltinReportOptions> AskBuiltinOptions(int nReport, const CDataHub& hub, QWidget* pParent);

// A new report window holding the result, not shown yet: per-cent widths
// go to the window's list, pixel widths to its columns.
CReportDlg* MakeReportWindow(const ReportResult& result);

// Runs fnRun on a worker thread; fnDone gets its result on pContext's
// thread, unless pContext is gone by then. The thread is joined by the
// returned object's destruction, which the caller keeps.
class CReportRun {
public:
    CReportRun(std::function<ReportResult()> fnRun, QObject* pContext, std::function<void(ReportResult)> fnDone);
    ~CReportRun();
    CReportRun(const CReportRun&) = delete;
    CReportRun& operator=(const CReportRun&) = delete;

private:
    std::thread m_worker;
};
