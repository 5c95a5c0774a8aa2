#pragma once
// What the settings pages and panels build alike: texts in the pages' grey,
// the pages' blue links ("Check all", "Set default"), and a check box that
// owns a number: the number is available, in its range, only while the box
// is ticked, and empty otherwise.
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QSpinBox>
#include <QString>

#include <functional>

class CLinkLabel;
class QBoxLayout;
class QWidget;

namespace settings_kit {

// A plain text (never markup) in look::kText, nPixels high.
QLabel* Text(const QString& strText, QWidget* pParent, int nPixels = 13, bool bBold = false);
// The colour of the pages' links.
inline const QColor kPageLink {0, 70, 213};
// A link of a page, Tahoma 13 underlined in kPageLink.
CLinkLabel* PageLink(const QString& strText, QWidget* pParent);
// A live link is clickable and drawn as a link in crLive; a dead one is
// plain grey text that does nothing (an unavailable button to screen
// readers).
void SetLinkLive(CLinkLabel& link, bool bLive, const QColor& crLive);
// "Check all" and "Uncheck all" side by side on a row of their own at the
// end of layout; a click calls fnCheck with true or false.
struct CheckAllLinks {
    CLinkLabel* pCheckAll;
    CLinkLabel* pUncheckAll;
};
CheckAllLinks AddCheckAllLinks(QBoxLayout& layout, QWidget* pPage, const std::function<void(bool)>& fnCheck);
// A box whose label is shown in the pages' grey.
QCheckBox* Check(const QString& strText, QWidget* pParent);

// Ticked: the number is enabled with the range nMin to nMax and shows
// nValue. Clear: it is disabled, its range 0 to 0, its text empty.
void SetCheckedNumber(QCheckBox& box, QSpinBox& number, bool bTicked, int nValue, int nMin, int nMax);
// The number a checked-number pair stands for: its value while ticked,
// else nOff.
int CheckedNumberValue(const QCheckBox& box, const QSpinBox& number, int nOff);

} // namespace settings_kit
