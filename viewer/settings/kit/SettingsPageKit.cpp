/*
 * Builds the small controls the settings pages share and keeps their look and their enabled state
 * in step. New widgets belong to the parent passed in. A check box and its number are set as a
 * pair by SetCheckedNumber and read back by CheckedNumberValue.
 */
#include "viewer/settings/kit/SettingsPageKit.h"

#include "viewer/utils/LookKit.h"
#include "viewer/widgets/LinkLabel.h"

#include <QHBoxLayout>

namespace settings_kit {

QLabel* Text(const QString& strText, QWidget* pParent, int nPixels, bool bBold)
{
    auto* pLabel = new QLabel(strText, pParent);
    pLabel->setTextFormat(Qt::PlainText);
    look::SetPanelText(*pLabel, nPixels, bBold);
    return pLabel;
}

CLinkLabel* PageLink(const QString& strText, QWidget* pParent)
{
    return new CLinkLabel(strText, pParent, 13, kPageLink);
}

void SetLinkLive(CLinkLabel& link, bool bLive, const QColor& crLive)
{
    link.setEnabled(bLive);
    link.setCursor(bLive ? Qt::PointingHandCursor : Qt::ArrowCursor);
    look::SetLinkText(link, bLive ? crLive : look::kText, bLive);
    link.update();
}

CheckAllLinks AddCheckAllLinks(QBoxLayout& layout, QWidget* pPage, const std::function<void(bool)>& fnCheck)
{
    auto* pLinks = new QHBoxLayout;
    const CheckAllLinks links {PageLink("Check all", pPage), PageLink("Uncheck all", pPage)};
    pLinks->addWidget(links.pCheckAll);
    pLinks->addWidget(links.pUncheckAll);
    pLinks->addStretch();
    layout.addLayout(pLinks);
    // With pPage as the context object, the connection ends when the page is destroyed; each
    // lambda holds its own copy of fnCheck.
    QObject::connect(links.pCheckAll, &QPushButton::clicked, pPage, [fnCheck] { fnCheck(true); });
    QObject::connect(links.pUncheckAll, &QPushButton::clicked, pPage, [fnCheck] { fnCheck(false); });
    return links;
}

QCheckBox* Check(const QString& strText, QWidget* pParent)
{
    auto* pBox = new QCheckBox(strText, pParent);
    pBox->setFont(look::LookFont("Tahoma", 13));
    QPalette palette = pBox->palette();
    palette.setColor(QPalette::WindowText, look::kText);
    pBox->setPalette(palette);
    return pBox;
}

// The number's own signals are blocked throughout, but the box's are not: its toggled handlers run
// before the number is updated.
void SetCheckedNumber(QCheckBox& box, QSpinBox& number, bool bTicked, int nValue, int nMin, int nMax)
{
    box.setChecked(bTicked);
    const QSignalBlocker block(number);
    if (bTicked) {
        number.setSpecialValueText(QString());
        // The range goes before the value: after an unticked state of 0 to 0, setting 20 first
        // would be cut to 0.
        number.setRange(nMin, nMax);
        number.setValue(nValue);
    } else {
        number.setRange(0, 0);
        // A spin box shows its special text while its value is its minimum, which the range 0 to 0
        // forces. The text is one space because an empty one means no special text.
        number.setSpecialValueText(" ");
    }
    number.setEnabled(bTicked);
}

int CheckedNumberValue(const QCheckBox& box, const QSpinBox& number, int nOff)
{
    return box.isChecked() ? number.value() : nOff;
}

} // namespace settings_kit
