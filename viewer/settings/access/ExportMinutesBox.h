#pragma once
// The export period box of the HTML and SQL options: 1 to 9999 minutes,
// four digits at most, no thousands separator, arrow keys step it. A text
// that begins with "0" becomes "1", so the period never starts with a zero.
#include <QSpinBox>

class CExportMinutesBox : public QSpinBox {
    Q_OBJECT
public:
    explicit CExportMinutesBox(QWidget* pParent = nullptr);

    void SetMinutes(int nMinutes);
    // The period to store: 1 to 9999.
    int Minutes() const;

signals:
    // The user changed the text.
    void edited();
};
