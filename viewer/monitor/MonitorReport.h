#pragma once
// The list reports of the monitor's toolbars: every row of a list as shown
// (its filter and sort included) in a report window of its own.
class CCustomDrawListCtrl;
class CReportDlg;

// The devices report: columns 0 to 2 as text, the usage and errors level
// numbers of columns 3 and 4 as level words. Not shown yet; it deletes
// itself when closed.
CReportDlg* MakeDevicesReport(const CCustomDrawListCtrl& list);
// The nodes report: columns 0 to 3 as text.
CReportDlg* MakeNodesReport(const CCustomDrawListCtrl& list);
