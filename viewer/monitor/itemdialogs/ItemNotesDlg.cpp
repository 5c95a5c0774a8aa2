/*
 * Shows and edits the free note of one device or node, keyed by its MAC. The constructor fills the
 * edit box from the viewer's copy of the settings, and accept writes the text back through the
 * hub. m_item selects the notes list at both ends, while TypedText and StoredText convert the line
 * breaks on the way in and out. The dialog closes on OK unless the hub reports a failure.
 */
#include "viewer/monitor/itemdialogs/ItemNotesDlg.h"

#include "common/settings/SettingsEntries.h"
#include "viewer/utils/LookKit.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/resources/StringTable.h"

#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Returns a reference into the document, so the caller edits the list in place. The constructor
// makes the same choice on its read-only copy; a new kind of item has to be added in both places.
std::vector<std::string>& NotesOf(CZandrelDoc& doc, CItemNotesDlg::Item item)
{
    return item == CItemNotesDlg::Item::Device ? doc.m_arrDeviceNotes : doc.m_arrNodeNotes;
}

QLabel* NewLabel(const QString& strText, bool bBold, QWidget* pParent)
{
    auto* pLabel = new QLabel(strText, pParent);
    // Device and name-service texts are shown as they are, never as markup.
    pLabel->setTextFormat(Qt::PlainText);
    look::SetBodyText(*pLabel, bBold);
    return pLabel;
}

} // namespace

CItemNotesDlg::CItemNotesDlg(Item item, CDataHub& hub, std::string strMac, std::string strAddress, std::string strName,
                             QWidget* pParent)
    : QDialog(pParent),
      m_item(item),
      m_hub(hub),
      m_strMac(std::move(strMac)),
      m_strAddress(std::move(strAddress)),
      m_strName(std::move(strName))
{
    const bool bDevice = item == Item::Device;
    setWindowTitle(bDevice ? "Device Information" : "Node Information");
    // Dialog units of the template: 1.5 pixels across, 1.625 down.
    auto X = [](int n) { return n * 3 / 2; };
    auto Y = [](int n) { return n * 13 / 8; };
    // The size is fixed, so the geometry set below holds for good and no resize handling is
    // needed. X(370) is 555 and Y(275) is 3575 / 8, rounded down to 446.
    setFixedSize(X(370), Y(275));

    auto* pHeader =
        new QLabel(bDevice ? "Set additional device information." : "Set additional node information.", this);
    look::SetCaptionTitle(*pHeader);
    pHeader->setGeometry(X(7), 3, X(356), 16);
    // The values refer to the members: the constructor's string parameters have been moved from by
    // now.
    const struct {
        QString strLabel;
        const std::string& strValue;
        int y;
    } kRows[] = {
        {"Mac Address:", m_strMac, 30},
        {"IP Address:", m_strAddress, 45},
        {bDevice ? "Device Name:" : "Node Name:", m_strName, 60},
    };
    for (const auto& row : kRows) {
        NewLabel(row.strLabel, true, this)->setGeometry(X(13), Y(row.y) - 2, X(60), 18);
        NewLabel(QString::fromStdString(row.strValue), false, this)->setGeometry(X(77), Y(row.y) - 2, X(275), 18);
    }

    m_pNote = new QPlainTextEdit(this);
    m_pNote->setGeometry(X(13), Y(80), X(343), Y(155));
    m_pNote->setStyleSheet(
        QString("QPlainTextEdit{color:%1;font-family:Tahoma;font-size:13px;}").arg(look::kText.name()));
    m_pNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leads on to the next control instead of being typed into the note.
    m_pNote->setTabChangesFocus(true);
    const std::shared_ptr<const CZandrelDoc> pSettings = m_hub.CopySettings();
    // Without an entry for this MAC the box stays empty.
    if (const auto strNote = FindKeyValue(bDevice ? pSettings->m_arrDeviceNotes : pSettings->m_arrNodeNotes, m_strMac))
        m_pNote->setPlainText(TypedText(*strNote));

    m_pOk = new QPushButton("OK", this);
    m_pOk->setDefault(true);
    m_pOk->setGeometry(X(257), Y(254), X(50), Y(14));
    m_btnCancel = new QPushButton("Cancel", this);
    m_btnCancel->setGeometry(X(313), Y(254), X(50), Y(14));
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_pNote->setFocus();
}

// Goes to bare "\n" first, so that a break already stored as CR LF does not get a second CR:
// "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
std::string CItemNotesDlg::StoredText(const QString& strTyped)
{
    QString strText = strTyped;
    strText.replace("\r\n", "\n");
    strText.replace('\n', "\r\n");
    return strText.toStdString();
}

// The reverse of StoredText; a lone "\n" passes unchanged.
QString CItemNotesDlg::TypedText(const std::string& strStored)
{
    QString strText = QString::fromStdString(strStored);
    strText.replace("\r\n", "\n");
    return strText;
}

void CItemNotesDlg::accept()
{
    const std::string strText = StoredText(m_pNote->toPlainText());
    // Read afresh, so that notes stored meanwhile by another viewer stay;
    // after a failed read nothing is saved over them.
    const CDataHub::SettingsChange change =
        m_hub.ChangeSettingsIf([&](CZandrelDoc& doc) { return SetKeyValue(NotesOf(doc, m_item), m_strMac, strText); });
    // Only Failed keeps the dialog open; any other outcome goes on to close it.
    if (change == CDataHub::SettingsChange::Failed) {
        // A handler that is set replaces the message box, so no modal window waits for an answer.
        if (m_fnError)
            m_fnError(IDS_SETTINGS_SAVE_FAILED);
        else
            QMessageBox::critical(this, "Zandrel", QString::fromStdString(LoadString(IDS_SETTINGS_SAVE_FAILED)));
        return; // the text stays for another try
    }
    QDialog::accept();
}

void CItemNotesDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    look::PaintDialogLook(painter, *this, *m_btnCancel);
}
