#include "viewer/settings/access/ExportMinutesBox.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

CExportMinutesBox::CExportMinutesBox(QWidget* pParent)
    : QSpinBox(pParent)
{
    // 0 may be typed so that it can be turned into 1.
    setRange(0, 9999);
    setGroupSeparatorShown(false);
    setAccessibleName("Minutes");
    lineEdit()->setMaxLength(4);
    connect(this, &QSpinBox::textChanged, this, [this](const QString& strText) {
        if (strText.startsWith('0')) {
            setValue(1);
            lineEdit()->setText("1");
        }
        emit edited();
    });
}

void CExportMinutesBox::SetMinutes(int nMinutes)
{
    const QSignalBlocker block(this);
    // The period as the up-down control held it: its low 16 bits, in range.
    setValue(std::clamp(nMinutes & 0xFFFF, 1, 9999));
}

int CExportMinutesBox::Minutes() const
{
    return std::clamp(value(), 1, 9999);
}
