#include "viewer/settings/kit/SettingsNumberBox.h"

#include <QLineEdit>
#include <QToolTip>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr int kMaxDigits = 9; // any number of this many digits fits an int

// The typed digits as a number; nothing when the text is not one.
std::optional<long long> TypedNumber(const QString& strText)
{
    const QString str = strText.trimmed();
    if (str.isEmpty() || str.size() > kMaxDigits)
        return std::nullopt;
    for (const QChar c : str) {
        if (!c.isDigit())
            return std::nullopt;
    }
    return str.toLongLong();
}

} // namespace

CSettingsNumberBox::CSettingsNumberBox(QWidget* pParent)
    : QSpinBox(pParent)
{
    setGroupSeparatorShown(false);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& strText) { m_strTyped = strText; });
    connect(this, &QAbstractSpinBox::editingFinished, this, &CSettingsNumberBox::OnEditingFinished);
}

QValidator::State CSettingsNumberBox::validate(QString& strInput, int& /*nPos*/) const
{
    // A special text (a field switched off) stands as it is.
    if (!specialValueText().isEmpty() && strInput == specialValueText())
        return QValidator::Acceptable;
    if (strInput.trimmed().isEmpty())
        return QValidator::Intermediate;
    const std::optional<long long> nTyped = TypedNumber(strInput);
    if (!nTyped)
        return QValidator::Invalid;
    // Outside the range it may still be typed; the end of the edit brings
    // it in.
    return *nTyped >= minimum() && *nTyped <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

void CSettingsNumberBox::fixup(QString& strInput) const
{
    if (const std::optional<long long> nTyped = TypedNumber(strInput))
        strInput = QString::number(std::clamp<long long>(*nTyped, minimum(), maximum()));
}

void CSettingsNumberBox::OnEditingFinished()
{
    const QString strTyped = std::exchange(m_strTyped, QString());
    const std::optional<long long> nTyped = TypedNumber(strTyped);
    if (!nTyped || *nTyped == value()) {
        if (!strTyped.isEmpty()) {
            m_strNote.clear();
            setAccessibleDescription(QString());
        }
        return;
    }
    m_strNote = QString("%1 is outside %2 to %3: the number was set to %4.")
                    .arg(*nTyped)
                    .arg(minimum())
                    .arg(maximum())
                    .arg(value());
    setAccessibleDescription(m_strNote);
    // Shown once the event that ended the edit is over: a Tab ends it as
    // the focus leaves, and the focus's arrival at the next control would
    // take a tip raised meanwhile down again.
    QMetaObject::invokeMethod(
        this,
        [this, strNote = m_strNote] {
            if (isVisible() && m_strNote == strNote)
                QToolTip::showText(mapToGlobal(QPoint(0, height())), m_strNote, this, QRect(), 10000);
        },
        Qt::QueuedConnection);
    emit numberAdjusted(m_strNote);
}
