#pragma once
// A settings number that takes typed digits as well as its arrows. Digits
// outside the range may be typed; when the edit ends (Enter, Tab, a click
// elsewhere) the number is brought to the nearest end of its range, and the
// user is told at the field what was typed and what it became. The arrows
// step by the single step as before.
#include <QSpinBox>
#include <QString>

class CSettingsNumberBox : public QSpinBox {
    Q_OBJECT
public:
    explicit CSettingsNumberBox(QWidget* pParent = nullptr);

    // The note the last edit left ("" when the typed number was kept).
    const QString& Note() const { return m_strNote; }

signals:
    // A typed number was changed to fit the range; strNote says how.
    void numberAdjusted(const QString& strNote);

protected:
    QValidator::State validate(QString& strInput, int& nPos) const override;
    void fixup(QString& strInput) const override;

private:
    void OnEditingFinished();

    QString m_strTyped; // the digits as last typed, until the edit ends
    QString m_strNote;
};
