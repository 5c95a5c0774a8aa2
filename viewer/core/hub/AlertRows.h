#pragma once
// How an alert reads in the viewer: its row of the alerts list (date, MAC,
// address, alert text and its key), the title and text of the alert from
// the viewer's own templates, the details of a selected row and the help
// page of its type. The pop-up reads the same texts. Every text from a
// device is kept as plain text; nothing here is markup.
#include "common/archive/ObMap.h"
#include "common/records/AlertItem.h"

#include <string>
#include <string_view>
#include <vector>

// The columns of an alerts list row; kAlertKeyColumn holds the alert's key
// and is never shown.
enum AlertColumn : int {
    kAlertDateColumn = 0,
    kAlertMacColumn = 1,
    kAlertIpColumn = 2,
    kAlertTextColumn = 3,
    kAlertKeyColumn = 4,
};

// The severity word of 0 to 5; empty for any other value.
std::string AlertSeverityWord(int nSeverity);
// The title and the description from the viewer's templates with the
// alert's values put in (one pass: a value is never searched for a token);
// both empty for a type without a template.
std::string AlertTitle(const CAlertItem& alert);
std::string AlertDescription(const CAlertItem& alert);
// Title + " (" + description + ")".
std::string AlertText(const CAlertItem& alert);
// The key's second as local date and time (the date alone at midnight).
std::string AlertDateText(std::string_view strKey);

// Whether a list page (ID_STATE_ALERTS or ID_THRESHOLD_ALERTS) lists the
// alert: its kind is exactly "State" or "Threshold", and it is not removed.
bool IsAlertOfPage(const CAlertItem& alert, unsigned nPageMode);
// The row of an alert: date, MAC, address, alert text, key.
std::vector<std::string> BuildAlertRow(std::string_view strKey, const CAlertItem& alert);
// The rows of the page's alerts, in the map's order.
std::vector<std::vector<std::string>> BuildAlertRows(const CObMap<CAlertItem>& alerts, unsigned nPageMode);

// The details of a row: the title (the alert text up to its first "("),
// "Occurred on", "Source mac", "Source ip" (when the address or the name
// is there), "Source name" (when the name is there) and "Description" (the
// text after the first "(" up to the last ")"). The title and the labels
// are bold.
struct AlertDetailPart {
    std::string strText;
    bool bBold;
};
std::vector<AlertDetailPart> AlertDetails(std::string_view strAlertText, std::string_view strDate,
                                          std::string_view strMac, std::string_view strIp, std::string_view strName);
// The same parts as one text.
std::string JoinDetails(const std::vector<AlertDetailPart>& arrParts);

// The text of an alert's pop-up, with CR LF line breaks: "Source mac",
// "Source ip" (when the address or the name is there), "Source name" (when
// the name is there), then "Occurred on" and "Description" (the expanded
// description alone), each after an empty line.
std::string AlertPopupText(std::string_view strKey, const CAlertItem& alert);
// How a pop-up shows an alert: good (current "up", or a threshold back to
// severity 0), down (current "down"), else a warning.
enum class AlertTone {
    Good = 0,
    Warning = 1,
    Down = 2,
};
AlertTone AlertPopupTone(const CAlertItem& alert);

// The string id of the alert's help page; 0 when it has none.
unsigned AlertHelpId(const CAlertItem& alert);
